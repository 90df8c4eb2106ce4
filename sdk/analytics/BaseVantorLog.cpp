/*
 * Fills an analytics record with a snapshot of player, session, purchase and ad state, and turns
 * it into its wire and stored forms. VisitFields is the single field table: WireWriter,
 * StoreWriter and StoreReader all walk it, so a field added there reaches upload, saving and
 * loading together. Send clones the record and queues the clone. Later the upload side asks for
 * the wire dictionary, where device and install data are added at that moment rather than at
 * creation, while the store side uses ToStored and ReadStored.
 */
#include "sdk/analytics/BaseVantorLog.h"

#include <fmt/format.h>

#include "platform/Crypto.h"
#include "sdk/analytics/AnalyticConfig.h"
#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/LogWrapper.h"
#include "sdk/analytics/MessageDecorator.h"
#include "sdk/analytics/PlayTimeCheckService.h"
#include "sdk/core/VDataPool.h"
#include "sdk/core/VDeviceInfoRepo.h"
#include "sdk/core/VPlayerInfoRepo.h"
#include "sdk/core/VTime.h"
#include "sdk/core/VantorAdvertisingId.h"

namespace vantor {
namespace {

// An empty optional becomes an explicit null, which Put can then write or leave out as the
// attribute asks.
LogValue TextValue(const Text& text) {
  LogValue value = nullptr;
  if (text) value = *text;
  return value;
}

// As is the type stored in the LogValue; it lets a 32-bit optional be widened to the 64-bit
// integer that ToJsonText handles.
template <class T, class As = T>
LogValue OptionalValue(const std::optional<T>& optional) {
  LogValue value = nullptr;
  if (optional) value = static_cast<As>(*optional);
  return value;
}
Text EmptyAsNull(std::string text) { return text.empty() ? Text() : Text(std::move(text)); }

// The wire form: keys of the attributes, members left out as they ask.
class WireWriter final : public LogFieldVisitor {
 public:
  explicit WireWriter(LogDictionary& map) : map_(map) {}

  void Visit(const VKeyAttribute& k, std::int32_t& v) override { Put(k, std::int64_t{v}); }
  void Visit(const VKeyAttribute& k, std::int64_t& v) override { Put(k, v); }
  void Visit(const VKeyAttribute& k, bool& v) override { Put(k, v); }
  void Visit(const VKeyAttribute& k, Text& v) override { Put(k, TextValue(v)); }
  void Visit(const VKeyAttribute& k, std::optional<std::int32_t>& v) override {
    Put(k, OptionalValue<std::int32_t, std::int64_t>(v));
  }
  void Visit(const VKeyAttribute& k, std::optional<double>& v) override { Put(k, OptionalValue(v)); }
  void Visit(const VKeyAttribute& k, Decimal& v) override { Put(k, v); }
  void VisitEnum(const VKeyAttribute& k, std::int32_t& v, const std::vector<const char*>& names) override {
    // The range check guards the name lookup. With three names, 2 gives the last name, while 3 or
    // -1 is sent as the text "3" or "-1", so the value stays text on the wire either way.
    if (v >= 0 && static_cast<std::size_t>(v) < names.size()) {
      Put(k, std::string(names[static_cast<std::size_t>(v)]));
    } else {
      Put(k, std::to_string(v));
    }
  }

 private:
  void Put(const VKeyAttribute& k, LogValue value) {
    // ignore wins over everything else. removeIfNull drops only a null; zero, false and empty text
    // are still written.
    if (k.ignore) return;
    if (k.removeIfNull && std::holds_alternative<std::nullptr_t>(value)) return;
    MessageDecorator::Set(map_, k.Key(), std::move(value));
  }
  LogDictionary& map_;
};

// The stored form: every field under its own name, ignored ones included.
class StoreWriter final : public LogFieldVisitor {
 public:
  explicit StoreWriter(Json& json) : json_(json) {}

  void Visit(const VKeyAttribute& k, std::int32_t& v) override { json_[k.field] = v; }
  void Visit(const VKeyAttribute& k, std::int64_t& v) override { json_[k.field] = v; }
  void Visit(const VKeyAttribute& k, bool& v) override { json_[k.field] = v; }
  void Visit(const VKeyAttribute& k, Text& v) override { json_[k.field] = JsonUtil::Encode(v); }
  void Visit(const VKeyAttribute& k, std::optional<std::int32_t>& v) override {
    json_[k.field] = JsonUtil::Encode(v);
  }
  void Visit(const VKeyAttribute& k, std::optional<double>& v) override {
    json_[k.field] = JsonUtil::Encode(v);
  }
  // As text, so the scale survives.
  void Visit(const VKeyAttribute& k, Decimal& v) override { json_[k.field] = v.ToString(); }
  void VisitEnum(const VKeyAttribute& k, std::int32_t& v, const std::vector<const char*>&) override {
    json_[k.field] = v;
  }

 private:
  Json& json_;
};

// Reads the stored form back over the record's present values. A member that is missing or can't
// be decoded leaves its field untouched, so entries saved before a field existed still load.
class StoreReader final : public LogFieldVisitor {
 public:
  explicit StoreReader(const Json& json) : json_(json) {}

  void Visit(const VKeyAttribute& k, std::int32_t& v) override { Read(k, v); }
  void Visit(const VKeyAttribute& k, std::int64_t& v) override { Read(k, v); }
  void Visit(const VKeyAttribute& k, bool& v) override { Read(k, v); }
  void Visit(const VKeyAttribute& k, Text& v) override { Read(k, v); }
  void Visit(const VKeyAttribute& k, std::optional<std::int32_t>& v) override { Read(k, v); }
  void Visit(const VKeyAttribute& k, std::optional<double>& v) override { Read(k, v); }
  void Visit(const VKeyAttribute& k, Decimal& v) override {
    auto it = json_.find(k.field);
    // Mirrors StoreWriter, which saves decimals as text; a JSON number here is skipped, as is text
    // that Decimal::Parse rejects.
    if (it == json_.end() || !it->is_string()) return;
    if (auto parsed = Decimal::Parse(it->get<std::string>())) v = *parsed;
  }
  void VisitEnum(const VKeyAttribute& k, std::int32_t& v, const std::vector<const char*>& names) override {
    // Decoded into a copy first, so a number outside the name table never reaches the field; with
    // three names, a stored 7 leaves the old value in place.
    std::int32_t number = v;
    Read(k, number);
    if (number >= 0 && static_cast<std::size_t>(number) < names.size()) v = number;
  }

 private:
  template <class T>
  void Read(const VKeyAttribute& k, T& field) {
    auto it = json_.find(k.field);
    if (it == json_.end()) return;
    if (auto value = JsonUtil::Decode<T>(*it)) field = std::move(*value);
  }
  const Json& json_;
};

}  // namespace

PlainLog::PlainLog(std::string event)
    : clientCreateDate(VTime::CurrentTimeMillis()), event_(std::move(event)) {}

void PlainLog::VisitFields(LogFieldVisitor& visitor) {
  // The third value sets ignore: the wire form omits this field, but the stored form keeps it, so
  // a reloaded record retains its creation time.
  visitor.Visit({"clientCreateDate", nullptr, true}, clientCreateDate);
}

void PlainLog::Send() const {
  // One copy serves both queues, so later changes to this record don't alter what is uploaded, and
  // both endpoints get the same field values.
  std::shared_ptr<const PlainLog> copy = Clone();
  LogSendService::Instance().Enqueue(copy);
  if (AnalyticConfigs::Instance()->vCoreAnalyticTesting) TestLogSendService::Instance().Enqueue(copy);
}

DataWrapper PlainLog::Wrap() const { return DataWrapper(*this); }

Json PlainLog::ToStored() const {
  Json json = Json::object();
  // LogSendService::LoadRequests picks the class to create from this tag and skips entries without
  // it, so changing a TypeName orphans records already stored.
  json["$type"] = TypeName();
  StoreWriter writer(json);
  // The writer only reads the fields.
  const_cast<PlainLog*>(this)->VisitFields(writer);
  return json;
}

void PlainLog::ReadStored(const Json& stored) {
  if (!stored.is_object()) return;
  StoreReader reader(stored);
  VisitFields(reader);
}

// Runs once per new record. Clone copies the finished fields, so a queued copy keeps the same uuid
// and apiId and doesn't advance the counter.
BaseVantorLog::BaseVantorLog(std::string event) : PlainLog(std::move(event)) {
  appVersion = VDeviceInfoRepo::AppVersion();
  abTestingValue = VPlayerInfoRepo::AbTestingValue();
  abTestingVariable = VPlayerInfoRepo::AbTestingVariable();
  retentionDay = RetentionCheckService::Retention();
  level = VPlayerInfoRepo::MaxPassedLevel();
  sessionId = VPlayerInfoRepo::SessionId();
  sessionUid = PlayTimeCheckService::SessionUid();
  inAppCount = VPlayerInfoRepo::InApp::InAppCount();
  interAdCount = VPlayerInfoRepo::Ad::AdCountOf(AdType::Interstitial);
  rewardAdCount = VPlayerInfoRepo::Ad::AdCountOf(AdType::Reward);
  // Must follow the two counts above, since it sums the fields just set rather than asking the
  // repository again.
  adCount = interAdCount + rewardAdCount;
  uuid = NewGuid();
  adLtv = VPlayerInfoRepo::Ad::AdLtv();
  sessionsSum = PlayTimeCheckService::SessionsSum();
  activeDays = VPlayerInfoRepo::ActiveDays();
  clientCreateDate = VTime::CurrentTimeMillis();
  // Read once so that total, maximum and currency come from the same result.
  const InAppData ltv = VPlayerInfoRepo::InApp::InAppLtv();
  inAppLtv = ltv.total;
  maxInApp = ltv.max;
  ltvIsoCurrencyCode = ltv.isoCurrencyCode;
  // Numbers the records of each event name separately: the first gets 0, the next 1, and so on.
  // The event name is part of the key, so renaming an event restarts its count.
  apiId = VDataPool::Instance().Compute<std::int32_t>(
      Event() + "app_id", [](bool exists, std::int32_t old) { return exists ? old + 1 : 0; });
}

void BaseVantorLog::VisitFields(LogFieldVisitor& v) {
  // The concrete class's fields come first and clientCreateDate last; both writers and the reader
  // follow this order.
  VisitOwnFields(v);
  v.Visit({"appVersion", "appVersion$"}, appVersion);
  // Positional flags: the third is ignore, the fourth removeIfNull. This field disappears from the
  // wire while null, whereas appVersion above is sent as null.
  v.Visit({"abTestingValue", "abTestingValue$", false, true}, abTestingValue);
  v.Visit({"abTestingVariable", "abTestingVariable$", false, true}, abTestingVariable);
  v.Visit({"retentionDay", "retentionDay$"}, retentionDay);
  v.Visit({"level", "level$"}, level);
  v.Visit({"sessionId"}, sessionId);
  v.Visit({"sessionUid"}, sessionUid);
  v.Visit({"inAppCount"}, inAppCount);
  v.Visit({"adCount"}, adCount);
  v.Visit({"interAdCount"}, interAdCount);
  v.Visit({"rewardAdCount"}, rewardAdCount);
  v.Visit({"uuid"}, uuid);
  v.Visit({"inAppLtv"}, inAppLtv);
  v.Visit({"maxInApp"}, maxInApp);
  v.Visit({"ltvIsoCurrencyCode"}, ltvIsoCurrencyCode);
  v.Visit({"adLtv", nullptr, false, true}, adLtv);
  v.Visit({"sessionsSum"}, sessionsSum);
  v.Visit({"activeDays"}, activeDays);
  v.Visit({"apiId"}, apiId);
  PlainLog::VisitFields(v);
}

LogDictionary BaseVantorLog::ToDictionary() const {
  LogDictionary map;
  WireWriter writer(map);
  // The writer only reads the fields.
  const_cast<BaseVantorLog*>(this)->VisitFields(writer);

  const auto device = VDeviceInfoRepo::Get();
  // The first login is Unix milliseconds, floored to a UTC day: 86399999 falls on 1970-01-01 and
  // 86400000 on 1970-01-02.
  const auto firstLogin = std::chrono::sys_time<std::chrono::milliseconds>(
      std::chrono::milliseconds(VPlayerInfoRepo::FirstLogInMillis()));
  const std::chrono::year_month_day installDay{std::chrono::floor<std::chrono::days>(firstLogin)};
  using M = MessageDecorator;
  // These come after the record's own fields, so a key the record has already written keeps the
  // record's value.
  M::PutIfAbsent(map, M::AsDistKey("accountId"), VPlayerInfoRepo::AccountID());
  M::PutIfAbsent(map, M::AsSortKey("installVersion"), VPlayerInfoRepo::InstallVersion());
  M::PutIfAbsent(map, M::AsSortKey("installDay"), VTime::DateToString(installDay));
  M::PutIfAbsent(map, "deviceId", device.DeviceId);
  M::PutIfAbsent(map, "deviceOs", device.DeviceOs);
  M::PutIfAbsent(map, "deviceName", device.DeviceName);
  M::PutIfAbsent(map, "deviceModel", device.DeviceModel);
  M::PutIfAbsent(map, "screenWidth", std::int64_t{device.ScreenWidth});
  M::PutIfAbsent(map, "screenHeight", std::int64_t{device.ScreenHeight});
  M::PutIfAbsent(map, "screenDpi", device.ScreenDpi);
  M::PutIfAbsent(map, "deviceGpu", device.DeviceGpu);
  M::PutIfAbsent(map, "deviceCpu", device.DeviceCpu);
  M::PutIfAbsent(map, "ram", std::int64_t{device.Ram});
  M::PutIfAbsent(map, "language", device.Language);
  // Left out while unknown: an empty id would be mistaken for a real one.
  if (auto advertisingId = VantorAdvertisingId::vantorAdvertisingId(); !advertisingId.empty()) {
    M::PutIfAbsentAndNotNull(map, "advertisingId", advertisingId);
  }
  if (auto day = VPlayerInfoRepo::InApp::FirstInAppDateStr()) M::PutIfAbsent(map, "firstIapDay", *day);
  if (auto lv = VPlayerInfoRepo::InApp::FirstInAppLv())
    M::PutIfAbsent(map, "firstIapLevel", std::int64_t{*lv});
  // Unlike the advertising id, an empty value here is passed on as null instead of being left out.
  M::PutIfAbsent(map, "idFv", TextValue(EmptyAsNull(device.IDFV)));
  return map;
}

std::string BaseVantorLog::NewGuid() {
  auto bytes = engine::Crypto::RandomBytes(16);
  // Guarantees that the indexing below and the 32 hex digits hold whatever length came back.
  bytes.resize(16);
  // Sets the version digit to 4 and, on the next line, the variant bits to 10: 0xff becomes 0x4f
  // in byte 6 and 0xbf in byte 8. The other 122 bits stay as drawn.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
  const std::string hex = engine::Crypto::ToHex(bytes);
  return fmt::format("{}-{}-{}-{}-{}", hex.substr(0, 8), hex.substr(8, 4), hex.substr(12, 4),
                     hex.substr(16, 4), hex.substr(20));
}

}  // namespace vantor
