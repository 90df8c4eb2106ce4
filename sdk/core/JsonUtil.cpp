/*
 * Writes JSON text, reads it back in two ways, and converts UTC times to and from text. Parse
 * yields ordinary values, while ParseKeepingDecimals feeds the library's parse events to a builder
 * that stores fractional numbers as strings. Text that cannot be parsed comes back as nullopt from
 * both. The date functions supply the text form that Encode and Decode use for UtcDateTime.
 */
#include "sdk/core/JsonUtil.h"

#include <fmt/format.h>

#include <cctype>
#include <cstdio>

#include "platform/JsonLimits.h"

namespace vantor {

std::string JsonUtil::Dump(const Json& json) {
  // Indent -1 keeps the text on one line. Invalid UTF-8 is written as U+FFFD; the library's
  // default handler would throw instead.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string JsonUtil::DumpAscii(const Json& json) {
  return json.dump(-1, ' ', true, Json::error_handler_t::replace);
}

std::optional<Json> JsonUtil::Parse(std::string_view text) {
  // Stored files and server replies come from outside: a deep text would
  // overflow the stack when the value is copied or written back.
  Json json = engine::ParseUntrustedJson<Json>(text);
  if (json.is_discarded()) return std::nullopt;
  return json;
}

namespace {

// Builds the document like the library's own parser, except for fractional numbers.
class DecimalKeepingBuilder final : public nlohmann::json_sax<Json> {
 public:
  Json root;

  bool null() override { return Add(nullptr) != nullptr; }
  bool boolean(bool value) override { return Add(value) != nullptr; }
  bool number_integer(number_integer_t value) override { return Add(value) != nullptr; }
  bool number_unsigned(number_unsigned_t value) override { return Add(value) != nullptr; }
  // Drops the parsed double and keeps the token: 120.50 is stored as the string "120.50", while
  // 120 arrives as an integer and stays a number.
  bool number_float(number_float_t, const string_t& text) override { return Add(text) != nullptr; }
  bool string(string_t& value) override { return Add(value) != nullptr; }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool key(string_t& name) override {
    // Held until the value arrives. In {"a":{"b":1}} Open has already placed the inner object
    // under "a" when "b" overwrites the key.
    key_ = name;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // Containers on the stack are only added to, never moved, while they are open.
  Json* Add(Json value) {
    if (open_.empty()) {
      root = std::move(value);
      return &root;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    // Creates the member or finds an existing one, so the last value of a repeated key wins.
    Json& slot = parent[key_];
    slot = std::move(value);
    return &slot;
  }
  bool Open(Json container) {
    open_.push_back(Add(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  std::vector<Json*> open_;
  std::string key_;
};

}  // namespace

std::optional<Json> JsonUtil::ParseKeepingDecimals(std::string_view text) {
  DecimalKeepingBuilder builder;
  try {
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return std::move(builder.root);
}

std::string JsonUtil::DateTimeToString(UtcDateTime time) {
  using namespace std::chrono;
  // Rounding down also suits times before 1970: one second before the epoch gives 1969-12-31 and
  // 23:59:59, not a negative time of day.
  const auto day = floor<days>(time);
  const year_month_day ymd{day};
  const hh_mm_ss hms{time - day};
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}+00:00", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                     hms.hours().count(), hms.minutes().count(), hms.seconds().count());
}

std::optional<UtcDateTime> JsonUtil::ParseDateTime(std::string_view text) {
  using namespace std::chrono;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, consumed = 0;
  const std::string str(text);
  // The separator is matched but not stored, and %n is not counted either, so a full match returns
  // 6. consumed then marks where a fraction or offset begins.
  if (std::sscanf(str.c_str(), "%4d-%2d-%2d%*[ T]%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6) {
    return std::nullopt;
  }
  std::string_view rest = text.substr(static_cast<std::size_t>(consumed));
  if (!rest.empty() && rest.front() == '.') {  // fraction of a second: ignored
    rest.remove_prefix(1);
    while (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
  }
  minutes offset{0};
  if (rest == "Z" || rest.empty()) {
  } else if (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && rest[3] == ':') {
    int oh = 0, om = 0;
    if (std::sscanf(std::string(rest.substr(1)).c_str(), "%2d:%2d", &oh, &om) != 2) return std::nullopt;
    offset = hours(oh) + minutes(om);
    if (rest[0] == '-') offset = -offset;
  } else {
    return std::nullopt;
  }
  const year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
  // Second 60, a leap second, is accepted and rolls over: 23:59:60 becomes 00:00:00 of the next
  // day.
  if (!ymd.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
  // The text holds local time, so the offset is subtracted: 09:05:00+02:00 is 07:05:00 UTC, and
  // 09:05:00-05:30 is 14:35:00.
  return sys_days(ymd) + hours(h) + minutes(mi) + seconds(s) - offset;
}

}  // namespace vantor
