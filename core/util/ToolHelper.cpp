/*
 * Converts between calendar date-times and seconds since the game's epoch, reads and writes dates
 * as text, and formats countdowns. The conversions share Epoch as their zero point, and the
 * current time comes from the local clock. Unusable input yields a fixed fallback date instead of
 * an exception.
 */
#include "core/util/ToolHelper.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/config/FirebaseServiceController.h"
#include "core/util/NumberText.h"
#include "platform/GameObject.h"

namespace mk {
namespace {

using namespace std::chrono;

// The last moment ConvertFromUnixTime accepts: one millisecond before year 10000 begins.
constexpr auto kLastMillisecond = local_days{year{9999} / December / 31} + days{1} - milliseconds{1};

std::string_view TrimBlanks(std::string_view text) {
  const auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

DateTime ToolHelper::Epoch() { return DateTime{local_days{year{2000} / January / 1}}; }

DateTime ToolHelper::MinDate() { return DateTime{local_days{year{1} / January / 1}}; }

double ToolHelper::ConvertToUnixTime(DateTime time) { return duration<double>(time - Epoch()).count(); }

DateTime ToolHelper::ConvertFromUnixTime(double timeStamp) {
  const double ms = std::round(timeStamp * 1000.0);
  const double lowest = static_cast<double>((MinDate() - Epoch()).count());
  const double highest = static_cast<double>((DateTime{kLastMillisecond} - Epoch()).count());
  // Written as a negated range test so that NaN, for which every comparison is false, also takes
  // the fallback. The test precedes the integer cast below, which is undefined for values that do
  // not fit.
  if (!(ms >= lowest && ms <= highest)) {
    if (auto* firebase = FirebaseServiceController::Existing())
      firebase->LogEvent("ErrorConvertFromUnixTime");
    return Epoch();
  }
  return Epoch() + milliseconds{static_cast<std::int64_t>(ms)};
}

double ToolHelper::ConvertToUnixTimeNow() { return ConvertToUnixTime(engine::LocalClock::Current().Now()); }

bool ToolHelper::IsPassNextDay(DateTime dateTime) {
  // Compares whole dates, not elapsed hours: 23:59 yesterday counts as passed at 00:01 today,
  // while a future date does not.
  return floor<days>(dateTime) < floor<days>(engine::LocalClock::Current().Now());
}

bool ToolHelper::IsPassNextDay(double dateTimeTimeStamp) {
  // A stamp outside the calendar becomes the epoch first, so it counts as passed on any date after
  // 2000-01-01.
  return IsPassNextDay(ConvertFromUnixTime(dateTimeTimeStamp));
}

std::string ToolHelper::DateTimeToString(DateTime dateTime) {
  const year_month_day date{floor<days>(dateTime)};
  return fmt::format("{:04}/{:02}/{:02}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()));
}

DateTime ToolHelper::ToDateTime(std::string_view datetime, char dateSpliter, char /*timeSpliter*/,
                                char /*millisecondSpliter*/) {
  auto text = TrimBlanks(datetime);
  // Cuts at the first space to drop the time; without a space, find returns npos and the whole
  // text stays.
  text = text.substr(0, text.find(' '));
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const auto split = text.find(dateSpliter, start);
    parts.push_back(
        text.substr(start, split == std::string_view::npos ? std::string_view::npos : split - start));
    if (split == std::string_view::npos) break;
    start = split + 1;
  }
  // Parts beyond the third are ignored.
  if (parts.size() < 3) return MinDate();
  int y = 0, m = 0, d = 0;
  if (!NumberText::TryParseInt(parts[0], y) || !NumberText::TryParseInt(parts[1], m) ||
      !NumberText::TryParseInt(parts[2], d))
    return MinDate();
  // Checked before the casts below, which would wrap a negative month or day into a large unsigned
  // value.
  if (y < 1 || y > 9999 || m < 1 || d < 1) return MinDate();
  const year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  // Catches days the month lacks, such as 2023/2/30.
  if (!date.ok()) return MinDate();
  return DateTime{local_days{date}};
}

std::string ToolHelper::GetTextTime(double sec, bool ignoreHour00) {
  // Countdowns never need more than this; it keeps the millisecond count in range.
  constexpr double kLimit = 1e12;
  if (!std::isfinite(sec)) sec = 0;
  sec = std::clamp(sec, -kLimit, kLimit);
  // Rounds to whole milliseconds, then divides downwards: 3725.5 gives 3725500, hence 1 hour, 2
  // minutes, 5 seconds and "01:02:05". Hours are not wrapped at 24, so 90000 seconds reads
  // "25:00:00".
  const auto totalMs = static_cast<std::int64_t>(std::llround(sec * 1000.0));
  const std::int64_t hours = totalMs / 3'600'000;
  const std::int64_t minutes = totalMs / 60'000 % 60;
  const std::int64_t seconds = totalMs / 1000 % 60;

  std::string text;
  if (hours <= 0) {
    if (!ignoreHour00) text = "00:";
  } else {
    text = fmt::format("{:02}:", hours);
  }
  // A negative time leaves negative or zero parts, and each of them prints as "00".
  text += minutes <= 0 ? std::string("00") : fmt::format("{:02}", minutes);
  text += seconds <= 0 ? std::string(":00") : fmt::format(":{:02}", seconds);
  return text;
}

void ToolHelper::SetDefaultTransform(engine::GameObject* gameObject) {
  if (!gameObject) return;
  gameObject->SetActive(true);
  gameObject->transform().SetLocalPosition({0.f, 0.f});
  gameObject->transform().SetLocalScale({1.f, 1.f});
}

}  // namespace mk
