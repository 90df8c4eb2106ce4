/*
 * Answers questions about the player from memory, backed by the key-value store. A getter loads
 * its fact on first use and keeps it in one process-wide PlayerCache; a setter changes the cached
 * copy and the store together under the cache's mutex. Ad counts live in a separate concurrent
 * dictionary, one entry per ad type. Purchase totals are kept per currency and stored as one JSON
 * text. Self-defined properties are not cached: they are read from the store at each request.
 */
#include "sdk/core/VPlayerInfoRepo.h"

#include <mutex>

#include "platform/LocalClock.h"
#include "sdk/core/VDataPool.h"
#include "sdk/core/VDeviceInfoRepo.h"
#include "sdk/core/VTime.h"

namespace vantor {
namespace {

// The cached copies. Getters may call each other, hence the recursive mutex;
// it is always taken before any key lock of the store, never inside one.
struct PlayerCache {
  std::recursive_mutex mutex;
  std::optional<std::int64_t> firstLogInMillis;
  std::optional<std::string> accountId;
  std::optional<std::int32_t> maxPassedLevel;
  std::optional<std::int32_t> sessionId;
  std::optional<std::string> installVersion;
  std::optional<std::int32_t> activeDays;
  std::optional<std::map<std::string, InAppData>> inAppData;
  std::optional<std::int32_t> inAppCount;
  // The outer optional tells whether the fact was loaded, the inner one whether it has a value. A
  // filled outer with an empty inner means "known to be nothing".
  std::optional<std::optional<std::int32_t>> firstInAppLv;
  std::optional<std::optional<UtcDateTime>> firstInAppDate;
  std::optional<std::optional<double>> adLtv;
  // Asked anew at each request; their answers are not cached here.
  std::function<std::optional<std::string>()> abVariable;
  std::function<std::optional<std::string>()> abValue;
};

PlayerCache& Cache() {
  static PlayerCache cache;
  return cache;
}

VDataPool& Pool() { return VDataPool::Instance(); }

// A cached fact: loaded once (load may read, compute and store it) and then
// answered from the cache.
template <class T, class Load>
T ReadThrough(std::optional<T>& slot, Load&& load) {
  std::lock_guard guard(Cache().mutex);
  // load runs with the mutex held, so it may call other getters on this thread, as ActiveDays does
  // with FirstLoginDate. If it throws, the slot stays empty and the next call tries again.
  if (!slot) slot = load();
  return *slot;
}

// Sets a cached fact and stores it under key.
template <class T>
void WriteThrough(std::optional<T>& slot, const char* key, const T& value) {
  std::lock_guard guard(Cache().mutex);
  slot = value;
  // Saved while still locked, so two concurrent setters reach the cache and the store in the same
  // order.
  Pool().Save(key, value);
}

UtcDateTime UtcNowSeconds() {
  return std::chrono::floor<std::chrono::seconds>(engine::LocalClock::Current().UtcNow());
}

}  // namespace

// From zero, purchases of 4.99 and then 9.99 give total 14.98, max 9.99 and count 2. A negative
// amount lowers the total but leaves max alone.
void InAppData::Update(Decimal amount) {
  total = total + amount;
  if (amount.Compare(max) > 0) max = amount;
  count += 1;
}

namespace {

// The stored map keeps each decimal's digits as a JSON number (120.50, not
// 120.5); stores of earlier versions, with plain numbers, read the same way.
std::string InAppDataText(const std::map<std::string, InAppData>& map) {
  // A whole decimal as an integer, so that it reads back with no digits after the point.
  const auto number = [](const Decimal& d) {
    return d.scale == 0 ? std::to_string(d.unscaled) : d.ToString();
  };
  std::string out = "{";
  for (const auto& [code, data] : map) {
    // The opening brace alone has size 1, so the comma goes before the second and later entries.
    if (out.size() > 1) out += ',';
    out += JsonUtil::Dump(Json(code)) + ":{\"count\":" + std::to_string(data.count) +
           ",\"isoCurrencyCode\":" + JsonUtil::Dump(Json(data.isoCurrencyCode)) +
           ",\"max\":" + number(data.max) + ",\"total\":" + number(data.total) + "}";
  }
  return out + "}";
}

// Reads both forms the parser yields: 120.50 arrives as text and keeps its two digits, 120 arrives
// as an integer and gets scale 0. Other kinds give nothing.
std::optional<Decimal> DecimalOf(const Json& json) {
  if (json.is_string()) return Decimal::Parse(json.get<std::string>());  // a fraction, as written
  if (json.is_number_integer()) return Decimal{json.get<std::int64_t>(), 0};
  return std::nullopt;
}

// All or nothing: one entry with a missing or mistyped field rejects the whole text, and
// InAppDataMap then starts from an empty map.
std::optional<std::map<std::string, InAppData>> ParseInAppData(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const auto json = JsonUtil::ParseKeepingDecimals(*text);
  if (!json || !json->is_object()) return std::nullopt;
  std::map<std::string, InAppData> map;
  for (const auto& [code, entry] : json->items()) {
    if (!entry.is_object()) return std::nullopt;
    const auto count = JsonUtil::Decode<std::int32_t>(entry.value("count", Json()));
    const auto currency = JsonUtil::Decode<std::string>(entry.value("isoCurrencyCode", Json()));
    const auto max = DecimalOf(entry.value("max", Json()));
    const auto total = DecimalOf(entry.value("total", Json()));
    if (!count || !currency || !max || !total) return std::nullopt;
    map[code] = InAppData{*count, *currency, *max, *total};
  }
  return map;
}

}  // namespace

std::int64_t VPlayerInfoRepo::FirstLogInMillis() {
  return ReadThrough(Cache().firstLogInMillis,
                     [] { return Pool().GetOrSet<std::int64_t>(kCreateDate, VTime::CurrentTimeMillis()); });
}

void VPlayerInfoRepo::SetFirstLogInMillis(std::int64_t millis) {
  WriteThrough(Cache().firstLogInMillis, kCreateDate, millis);
}

std::chrono::local_time<std::chrono::milliseconds> VPlayerInfoRepo::FirstLogInDateTime() {
  // Uses the offset in force now, so the result moves with the device's time zone while the stored
  // value stays. At +2 hours, 23:30 UTC becomes 01:30 on the next day.
  const std::chrono::milliseconds sinceEpoch(FirstLogInMillis());
  return std::chrono::local_time<std::chrono::milliseconds>(sinceEpoch +
                                                            engine::LocalClock::Current().UtcOffset());
}

std::chrono::year_month_day VPlayerInfoRepo::FirstLoginDate() {
  const auto local = FirstLogInDateTime();
  // floor rounds down also for times before 1970, where a plain cast would round towards zero and
  // give the following day.
  return std::chrono::year_month_day{std::chrono::sys_days{} +
                                     std::chrono::floor<std::chrono::days>(local.time_since_epoch())};
}

std::string VPlayerInfoRepo::AccountID() {
  return ReadThrough(Cache().accountId, [] {
    auto stored = Pool().GetOrDefault<std::optional<std::string>>(kAccountId, std::nullopt);
    // The device id is cached like a stored one, so it stays the answer until SetAccountID or a
    // cache reset.
    return stored ? *stored : VDeviceInfoRepo::DeviceId();
  });
}

void VPlayerInfoRepo::SetAccountID(const std::string& id) { WriteThrough(Cache().accountId, kAccountId, id); }

std::int32_t VPlayerInfoRepo::MaxPassedLevel() {
  return ReadThrough(Cache().maxPassedLevel, [] { return Pool().GetOrSet<std::int32_t>(kMaxLevel, 0); });
}

void VPlayerInfoRepo::SetMaxPassedLevel(std::int32_t level) {
  // Held across the comparison and the write, so a lower level from another thread cannot
  // overwrite a higher one in between. With 12 current, 9 is ignored and 13 is written. The nested
  // calls lock again, which the recursive mutex allows.
  std::lock_guard guard(Cache().mutex);
  if (MaxPassedLevel() >= level) return;
  WriteThrough(Cache().maxPassedLevel, kMaxLevel, level);
}

std::int32_t VPlayerInfoRepo::SessionId() {
  return ReadThrough(Cache().sessionId, [] {
    // With 4 stored, the first call saves and returns 5, and later calls get 5 from the cache. A
    // new player starts at 1.
    const std::int32_t id = Pool().GetOrSet<std::int32_t>(kSessionCount, 0) + 1;
    Pool().Save(kSessionCount, id);
    return id;
  });
}

void VPlayerInfoRepo::SetSessionId(std::int32_t id) { WriteThrough(Cache().sessionId, kSessionCount, id); }

std::string VPlayerInfoRepo::InstallVersion() {
  return ReadThrough(Cache().installVersion, [] {
    // The running version is recorded when none is stored, so after an app update the earlier one
    // is still returned.
    return Pool().GetOrSet<std::string>(kInstallVersion, VDeviceInfoRepo::AppVersion());
  });
}

void VPlayerInfoRepo::SetInstallVersion(const std::string& version) {
  WriteThrough(Cache().installVersion, kInstallVersion, version);
}

std::int32_t VPlayerInfoRepo::ActiveDays() {
  return ReadThrough(Cache().activeDays, [] {
    // Read as an optional to tell an absent value from a stored 0, which must not be computed
    // again.
    auto stored = Pool().GetOrDefault<std::optional<std::int32_t>>(kActiveDays, std::nullopt);
    if (!stored) {
      const auto today = std::chrono::sys_days(VTime::LocalToday());
      const auto first = std::chrono::sys_days(FirstLoginDate());
      // First start on 1 March and today 4 March give 3. A first date in the future, as after the
      // clock was set back, gives 0 and not a negative count.
      stored = today > first ? static_cast<std::int32_t>((today - first).count()) : 0;
      Pool().Save(kActiveDays, *stored);
    }
    return *stored;
  });
}

void VPlayerInfoRepo::SetActiveDays(std::int32_t days) {
  WriteThrough(Cache().activeDays, kActiveDays, days);
}

std::optional<std::string> VPlayerInfoRepo::AbTestingVariable() {
  auto& c = Cache();
  std::lock_guard guard(c.mutex);
  // The source runs under the mutex: it may use this class on the same thread, but must not wait
  // for another thread that needs it.
  return c.abVariable ? c.abVariable() : std::nullopt;
}

std::optional<std::string> VPlayerInfoRepo::AbTestingValue() {
  auto& c = Cache();
  std::lock_guard guard(c.mutex);
  return c.abValue ? c.abValue() : std::nullopt;
}

void VPlayerInfoRepo::SetAbTestingSource(std::function<std::optional<std::string>()> variable,
                                         std::function<std::optional<std::string>()> value) {
  auto& c = Cache();
  std::lock_guard guard(c.mutex);
  c.abVariable = std::move(variable);
  c.abValue = std::move(value);
}

std::map<std::string, InAppData> VPlayerInfoRepo::InApp::InAppDataMap() {
  auto& c = Cache();
  std::lock_guard guard(c.mutex);
  if (!c.inAppData) {
    c.inAppData = ParseInAppData(Pool().GetText(kLtv));
    if (!c.inAppData) {
      // Absent and unreadable text end alike: an empty map is cached and written to the store.
      c.inAppData.emplace();
      Pool().SaveText(kLtv, InAppDataText(*c.inAppData));
    }
  }
  return *c.inAppData;
}

InAppData VPlayerInfoRepo::InApp::InAppLtv() {
  // best points into this local copy, so the copy must live until the return has copied the entry.
  const auto map = InAppDataMap();
  const InAppData* best = nullptr;
  for (const auto& [code, data] : map) {
    // The strict comparison keeps the earlier entry on a tie, and the map is sorted by code: EUR
    // and USD with 2 purchases each give EUR.
    if (data.count > 0 && (!best || data.count > best->count)) best = &data;
  }
  if (best) return *best;
  return InAppData{0, "unknown", {}, {}};
}

void VPlayerInfoRepo::InApp::Update(Decimal amount, const std::string& isoCurrencyCode) {
  auto& c = Cache();
  // Covers the steps from reading the map to saving it, so purchases reported by two threads are
  // both counted.
  std::lock_guard guard(c.mutex);
  auto map = InAppDataMap();
  // Adds a zeroed entry for a new currency and leaves an existing one as it is.
  auto [it, added] = map.try_emplace(isoCurrencyCode, InAppData{0, isoCurrencyCode, {}, {}});
  it->second.Update(amount);
  c.inAppData = map;
  Pool().SaveText(kLtv, InAppDataText(map));
}

std::int32_t VPlayerInfoRepo::InApp::InAppCount() {
  return ReadThrough(Cache().inAppCount, [] { return Pool().GetOrSet<std::int32_t>(kCount, 0); });
}

void VPlayerInfoRepo::InApp::SetInAppCount(std::int32_t count) {
  WriteThrough(Cache().inAppCount, kCount, count);
}

std::optional<std::int32_t> VPlayerInfoRepo::InApp::FirstInAppLv() {
  auto& c = Cache();
  std::lock_guard guard(c.mutex);
  if (!c.firstInAppLv) {
    // An absent key is answered without caching or writing anything, so merely asking does not
    // create a first purchase level.
    if (!Pool().HasKey(kFirstLevel)) return std::nullopt;
    c.firstInAppLv = Pool().GetOrSet<std::optional<std::int32_t>>(kFirstLevel, MaxPassedLevel());
  }
  return *c.firstInAppLv;
}

void VPlayerInfoRepo::InApp::SetFirstInAppLv(std::optional<std::int32_t> level) {
  // An empty level is cached as known: the assignment fills the outer optional and leaves the
  // inner one empty.
  WriteThrough(Cache().firstInAppLv, kFirstLevel, level);
}

std::optional<UtcDateTime> VPlayerInfoRepo::InApp::FirstInAppDate() {
  auto& c = Cache();
  std::lock_guard guard(c.mutex);
  if (!c.firstInAppDate) {
    if (!Pool().HasKey(kFirstDay)) return std::nullopt;
    c.firstInAppDate = Pool().GetOrSet<std::optional<UtcDateTime>>(kFirstDay, UtcNowSeconds());
  }
  return *c.firstInAppDate;
}

void VPlayerInfoRepo::InApp::SetFirstInAppDate(std::optional<UtcDateTime> date) {
  WriteThrough(Cache().firstInAppDate, kFirstDay, date);
}

std::optional<std::string> VPlayerInfoRepo::InApp::FirstInAppDateStr() {
  auto date = FirstInAppDate();
  if (!date) return std::nullopt;
  // The day is cut in UTC with no local offset added, unlike in FirstLoginDate.
  return VTime::DateToString(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(*date)});
}

std::string VPlayerInfoRepo::Ad::CountKey(AdType type) {
  // The type's name is part of the stored key, so changing what AdTypeName returns would leave
  // existing counts behind under the old key.
  return "Analytic_SDK_Data_" + std::string(AdTypeName(type)) + "_Ad_Count";
}

VConcurrentDict<AdType, std::int32_t>& VPlayerInfoRepo::Ad::Cache() {
  static VConcurrentDict<AdType, std::int32_t> cache;
  return cache;
}

std::int32_t VPlayerInfoRepo::Ad::AdCountOf(AdType type) {
  return Cache()
      .ComputeIfAbsent(type, [&] { return Pool().GetOrSet<std::int32_t>(CountKey(type), 0); })
      .second;
}

void VPlayerInfoRepo::Ad::SetAdCountOf(AdType type, std::int32_t value) {
  // The new value replaces whatever was there, so both arguments are ignored. Saving inside the
  // callback makes the store write part of this entry's update.
  Cache().Compute(type, [&](bool, std::int32_t) {
    Pool().Save(CountKey(type), value);
    return value;
  });
}

std::int32_t VPlayerInfoRepo::Ad::IncrementAdCount(AdType type) {
  return Cache().Compute(type, [&](bool, std::int32_t) {
    // Counts up from the stored number, not the cached one, so it also works before the type was
    // loaded: 7 becomes 8, and a missing key gives 1.
    return Pool().Compute<std::int32_t>(CountKey(type),
                                        [](bool exists, std::int32_t old) { return exists ? old + 1 : 1; });
  });
}

std::optional<double> VPlayerInfoRepo::Ad::AdLtv() {
  // Qualified because plain Cache() here means the ad count dictionary.
  auto& c = vantor::Cache();
  std::lock_guard guard(c.mutex);
  if (!c.adLtv) c.adLtv = Pool().GetOrSet<std::optional<double>>(kAdLtv, std::nullopt);
  return *c.adLtv;
}

void VPlayerInfoRepo::Ad::SetAdLtv(std::optional<double> value) {
  auto& c = vantor::Cache();
  std::lock_guard guard(c.mutex);
  c.adLtv = value;
  Pool().Save(kAdLtv, value);
}

Json VPlayerInfoRepo::SelfDefine::Properties() {
  Json stored = Pool().GetOrDefault<Json>(kProperties, Json::object());
  // A stored value of another kind is treated as no properties, so callers can add and erase by
  // name.
  return stored.is_object() ? stored : Json::object();
}

void VPlayerInfoRepo::SelfDefine::SetProperties(const Json& properties) {
  Pool().Save(kProperties, properties);
}

void VPlayerInfoRepo::SelfDefine::AddProperty(const std::string& name, const Json& value) {
  // The properties are read, changed and saved as one object; without the lock, two concurrent
  // additions could start from the same object and lose one.
  std::lock_guard guard(vantor::Cache().mutex);
  Json properties = Properties();
  properties[name] = value;
  SetProperties(properties);
}

void VPlayerInfoRepo::SelfDefine::AddProperties(const Json& added) {
  std::lock_guard guard(vantor::Cache().mutex);
  Json properties = Properties();
  // Existing names are overwritten. A value that is not an object adds nothing.
  if (added.is_object()) {
    for (const auto& [name, value] : added.items()) properties[name] = value;
  }
  SetProperties(properties);
}

void VPlayerInfoRepo::SelfDefine::RemoveProperty(const std::string& name) {
  std::lock_guard guard(vantor::Cache().mutex);
  Json properties = Properties();
  properties.erase(name);
  SetProperties(properties);
}

void VPlayerInfoRepo::SelfDefine::RemoveProperties(const std::vector<std::string>& names) {
  std::lock_guard guard(vantor::Cache().mutex);
  Json properties = Properties();
  // Names that are not present are skipped, and the whole batch needs a single save.
  for (const auto& name : names) properties.erase(name);
  SetProperties(properties);
}

void VPlayerInfoRepo::SelfDefine::Clear() { Pool().Delete(kProperties); }

// Drops memory only and leaves the store as it is. The next SessionId call therefore counts one
// more session.
void VPlayerInfoRepo::ResetCacheForTesting() {
  auto& c = vantor::Cache();
  std::lock_guard guard(c.mutex);
  c.firstLogInMillis.reset();
  c.accountId.reset();
  c.maxPassedLevel.reset();
  c.sessionId.reset();
  c.installVersion.reset();
  c.activeDays.reset();
  c.inAppData.reset();
  c.inAppCount.reset();
  c.firstInAppLv.reset();
  c.firstInAppDate.reset();
  c.adLtv.reset();
  c.abVariable = nullptr;
  c.abValue = nullptr;
  Ad::Cache().Clear();
}

}  // namespace vantor
