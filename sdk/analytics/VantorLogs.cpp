/*
 * Builds the analytics records and keeps the device-wide counters and first-time stamps that they
 * report. For purchases, ads, sessions and funnels the constructor with arguments updates the
 * stored state at once, so building such a record has lasting effects and should happen once per
 * real event; VLevelLog does this in Send instead. The default constructors do none of it, which
 * lets CreateStoredLog make an empty record from a type name without counting anything twice.
 * VisitOwnFields hands a record's own fields to a visitor by name and in a fixed order.
 */
#include "sdk/analytics/VantorLogs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "platform/LocalClock.h"
#include "platform/Log.h"
#include "sdk/core/VDataPool.h"
#include "sdk/core/VPlayerInfoRepo.h"
#include "sdk/core/VTime.h"

namespace vantor {
namespace {

const std::vector<const char*> kLevelStatusNames = {"Fail",       "Pass", "ReplayPass",
                                                    "ReplayFail", "Skip", "Start"};
const std::vector<const char*> kFlowTypeNames = {"Source", "Sink"};
const std::vector<const char*> kAdTypeNames = {"Banner", "Interstitial", "Reward", "AppOpen", "Native"};

VDataPool& Pool() { return VDataPool::Instance(); }

// Cuts the fraction towards zero: 12.9 gives 12 and -3.7 gives -3. NaN and infinity give 0, and
// values outside the 32-bit range stop at its ends. The checks must come before the cast, because
// converting an out-of-range double to an integer is undefined behaviour.
std::int32_t WholeSeconds(LogDuration span) {
  const double seconds = std::trunc(span.count());
  if (!std::isfinite(seconds)) return 0;
  if (seconds > INT32_MAX) return INT32_MAX;
  if (seconds < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(seconds);
}

UtcDateTime UtcNowSeconds() {
  return std::chrono::floor<std::chrono::seconds>(engine::LocalClock::Current().UtcNow());
}

// The funnel step key: the funnel name and the step number.
std::string StepKey(const std::string& funnel, std::int32_t step) { return funnel + std::to_string(step); }

// The local date on which step 0 was joined; today (stored as step 0) when it never was.
std::string FunnelDay(const std::string& funnel) {
  const auto& clock = engine::LocalClock::Current();
  const auto today = std::chrono::floor<std::chrono::days>(clock.Now());
  // Local midnight expressed in UTC, so that adding the offset back below lands on today. With an
  // offset of +2 h, local midnight is 22:00 UTC of the day before, and 22:00 plus 2 h is 00:00
  // today.
  const auto todayMidnightUtc =
      UtcDateTime(std::chrono::sys_seconds(today.time_since_epoch()) - clock.UtcOffset());
  const UtcDateTime joined = Pool().GetOrSet<UtcDateTime>(StepKey(funnel, 0), todayMidnightUtc);
  const auto local = joined + clock.UtcOffset();
  return VTime::DateToString(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(local)});
}

}  // namespace

// ---- VLevelLog

VLevelLog::VLevelLog() : VantorLogOf(kEvent) {}

VLevelLog::VLevelLog(std::int32_t currentLevelIn, Text difficultyIn, LevelStatus statusIn,
                     LogDuration durationIn, std::optional<std::int32_t> waveIn)
    : VantorLogOf(kEvent) {
  currentLevel = CheckNumberNonNegative(currentLevelIn);
  difficulty = std::move(difficultyIn);
  status = statusIn;
  duration = WholeSeconds(durationIn);
  wave = waveIn;
}

// Level 7 with difficulty "Hard" gives "7_Difficulty_Hard", and an absent difficulty leaves the
// end empty. The stored pass mark and both counters use this text in their keys, so each
// difficulty of a level is counted separately.
std::string VLevelLog::LevelId() const {
  return std::to_string(currentLevel) + "_Difficulty_" + difficulty.value_or("");
}

void VLevelLog::Send() const {
  // The status, level and counts are worked out on a copy, so this record stays as it was built.
  // The stored counters do change, though: sending the same Start record twice counts two plays.
  VLevelLog record = *this;
  // The replay marks and the first pass.
  Pool().Compute<std::optional<std::int64_t>>(
      "HasPassedLevel_" + LevelId(), [&record](bool exists, const std::optional<std::int64_t>& stored) {
        // A stored pass mark turns Fail into ReplayFail and Pass into ReplayPass, while Skip and
        // Start stay as they are. The first Pass of a level keeps its status and stores the
        // current time; a second one finds that mark, becomes ReplayPass and leaves the stored
        // time alone.
        if (exists) {
          if (record.status == LevelStatus::Fail) record.status = LevelStatus::ReplayFail;
          if (record.status == LevelStatus::Pass) record.status = LevelStatus::ReplayPass;
          return stored;
        }
        if (record.status == LevelStatus::Pass) {
          VPlayerInfoRepo::SetMaxPassedLevel(record.currentLevel);
          return std::optional<std::int64_t>(VTime::CurrentTimeSec());
        }
        return std::optional<std::int64_t>();
      });
  // Read only now, after a first pass above has been handed to SetMaxPassedLevel.
  record.level = VPlayerInfoRepo::MaxPassedLevel();
  // Both forms are tested because the step above may already have rewritten Fail to ReplayFail. A
  // stored count of 2 becomes 3 on a failure and is reported as 2 for other statuses.
  const bool failed = record.status == LevelStatus::Fail || record.status == LevelStatus::ReplayFail;
  record.failCount = Pool().Compute<std::int32_t>(
      "Fail_Count_Level_" + LevelId(), [failed](bool, std::int32_t old) { return old + (failed ? 1 : 0); });
  const bool started = record.status == LevelStatus::Start;
  // Only Start raises the play count; the other statuses report the count reached so far.
  record.playCount = Pool().Compute<std::int32_t>(
      "Play_Count_Level_" + LevelId(), [started](bool, std::int32_t old) { return old + (started ? 1 : 0); });
  // The qualified call goes straight to the base version. A plain Send on the copy would enter
  // this method again without end and raise the counters each time.
  record.PlainLog::Send();
}

void VLevelLog::VisitOwnFields(LogFieldVisitor& v) {
  // Where a second name is given, it is the field name with "$" added, the form that
  // MessageDecorator::AsSortKey builds.
  v.Visit({"currentLevel", "currentLevel$"}, currentLevel);
  v.Visit({"difficulty", "difficulty$"}, difficulty);
  v.Enum({"status", "status$"}, status, kLevelStatusNames);
  v.Visit({"duration"}, duration);
  v.Visit({"failCount"}, failCount);
  v.Visit({"playCount"}, playCount);
  v.Visit({"wave", nullptr, false, true}, wave);
}

// ---- VInAppLog

VInAppLog::VInAppLog() : VantorLogOf(kEvent) {}

VInAppLog::VInAppLog(Text productIdIn, Decimal localizedPriceIn, Text isoCurrencyCodeIn, Text whereIn,
                     Text transactionIdIn, Text purchaseTokenIn, std::optional<std::int32_t> currentLevelIn,
                     Text purchaseMethodIn)
    : VantorLogOf(kEvent) {
  // The fallback must come first: the code is copied into the record and dereferenced for the
  // totals below, and dereferencing an empty optional is undefined behaviour.
  if (!isoCurrencyCodeIn || isoCurrencyCodeIn->empty()) {
    engine::Log::Error(
        "Dwh Log invalid field: Null or empty currency code of InAppLog, considering it as USD");
    isoCurrencyCodeIn = "USD";
  }
  productId = std::move(productIdIn);
  where = std::move(whereIn);
  // Copied and not moved, since the parameter is still needed for Update.
  isoCurrencyCode = isoCurrencyCodeIn;
  transactionId = std::move(transactionIdIn);
  localizedPrice = CheckNumberNonNegative(localizedPriceIn);
  purchaseToken = std::move(purchaseTokenIn);
  currentLevel = currentLevelIn;
  purchaseMethod = std::move(purchaseMethodIn);

  // The purchase is handed over before the totals are read, so the order of these two calls
  // decides whether the record's totals can include it.
  VPlayerInfoRepo::InApp::Update(localizedPriceIn, *isoCurrencyCodeIn);
  const InAppData ltv = VPlayerInfoRepo::InApp::InAppLtv();
  inAppLtv = ltv.total;
  maxInApp = ltv.max;
  ltvIsoCurrencyCode = ltv.isoCurrencyCode;
  const std::int32_t before = VPlayerInfoRepo::InApp::InAppCount();
  VPlayerInfoRepo::InApp::SetInAppCount(before + 1);
  inAppCount = before + 1;
  // For the first purchase before is 0, so the record carries the count 1, and the player's passed
  // level and the current time are kept as those of the first purchase. Later purchases leave both
  // alone.
  if (before == 0) {
    VPlayerInfoRepo::InApp::SetFirstInAppLv(VPlayerInfoRepo::MaxPassedLevel());
    VPlayerInfoRepo::InApp::SetFirstInAppDate(UtcNowSeconds());
  }
}

void VInAppLog::VisitOwnFields(LogFieldVisitor& v) {
  v.Visit({"productId", "productId$"}, productId);
  v.Visit({"where", "where$"}, where);
  v.Visit({"isoCurrencyCode"}, isoCurrencyCode);
  v.Visit({"transactionId"}, transactionId);
  v.Visit({"localizedPrice"}, localizedPrice);
  v.Visit({"purchaseToken", nullptr, false, true}, purchaseToken);
  v.Visit({"currentLevel", nullptr, false, true}, currentLevel);
  v.Visit({"purchaseMethod", nullptr, false, true}, purchaseMethod);
}

// ---- VAdLog

VAdLog::VAdLog() : VantorLogOf(kEvent) {}

VAdLog::VAdLog(AdType typeIn, Text adWhereIn, std::optional<std::int32_t> currentLevelIn,
               std::optional<double> adLtvIn)
    : VantorLogOf(kEvent) {
  adWhere = std::move(adWhereIn);
  type = typeIn;
  currentLevel = currentLevelIn;
  // Without a value, neither the record's adLtv nor the stored one is touched here.
  if (adLtvIn) {
    adLtv = adLtvIn;
    VPlayerInfoRepo::Ad::SetAdLtv(adLtvIn);
  }
  typeCount = VPlayerInfoRepo::Ad::IncrementAdCount(type);
  // Each type has its own count, but only interstitial and reward ads raise adCount; a banner
  // leaves it unchanged.
  if (type == AdType::Interstitial || type == AdType::Reward) ++adCount;
}

// Delegates to the shorter constructor, which does the counting, so an ad with revenue details is
// still counted once.
VAdLog::VAdLog(AdType typeIn, Text adWhereIn, Text adPrecisionIn, Text adCountryIn, double adRevIn,
               Text adNetworkIn, Text adMediationIn, std::optional<std::int32_t> currentLevelIn,
               std::optional<double> adLtvIn)
    : VAdLog(typeIn, std::move(adWhereIn), currentLevelIn, adLtvIn) {
  adPrecision = std::move(adPrecisionIn);
  adCountry = std::move(adCountryIn);
  adNetwork = std::move(adNetworkIn);
  adMediation = std::move(adMediationIn);
  adRev = CheckNumberNonNegative(adRevIn);
}

void VAdLog::VisitOwnFields(LogFieldVisitor& v) {
  v.Enum({"type", "type$"}, type, kAdTypeNames);
  v.Visit({"adWhere", "adWhere$"}, adWhere);
  v.Visit({"typeCount"}, typeCount);
  v.Visit({"adPrecision", nullptr, false, true}, adPrecision);
  v.Visit({"adCountry", nullptr, false, true}, adCountry);
  v.Visit({"adNetwork", nullptr, false, true}, adNetwork);
  v.Visit({"adMediation", nullptr, false, true}, adMediation);
  v.Visit({"adRev", nullptr, false, true}, adRev);
  v.Visit({"currentLevel", nullptr, false, true}, currentLevel);
}

// ---- VResourceLog

VResourceLog::VResourceLog() : VantorLogOf(kEvent) {}

VResourceLog::VResourceLog(FlowType flowTypeIn, Text itemTypeIn, Text currencyIn, Text itemIdIn,
                           std::int64_t amountIn, std::optional<std::int32_t> currentLevelIn)
    : VantorLogOf(kEvent) {
  flowType = flowTypeIn;
  itemType = std::move(itemTypeIn);
  currency = std::move(currencyIn);
  itemId = std::move(itemIdIn);
  // Source and Sink amounts go through the same non-negative check; the direction is carried by
  // flowType and not by a sign.
  amount = CheckNumberNonNegative(amountIn);
  currentLevel = currentLevelIn;
}

void VResourceLog::VisitOwnFields(LogFieldVisitor& v) {
  v.Enum({"flowType", "flowType$"}, flowType, kFlowTypeNames);
  v.Visit({"itemType", "itemType$"}, itemType);
  v.Visit({"currency", "currency$"}, currency);
  v.Visit({"itemId"}, itemId);
  v.Visit({"amount"}, amount);
  v.Visit({"currentLevel", nullptr, false, true}, currentLevel);
}

// ---- VSessionLog

VSessionLog::VSessionLog() : VantorLogOf(kEvent) {}

VSessionLog::VSessionLog(const std::string& gameModeIn, LogDuration sessionTimeIn,
                         std::optional<std::int32_t> currentLevelIn)
    : VantorLogOf(kEvent) {
  gameMode = gameModeIn;
  sessionTime = WholeSeconds(sessionTimeIn);
  const std::int64_t seconds = sessionTime;
  // The total grows as the record is built, not when it is sent: 100 stored and a session of 25 s
  // give 125, which is both saved and reported. The test for seconds above 0 comes first because
  // subtracting a negative number from the maximum would itself overflow.
  modeTotalTime =
      Pool().Compute<std::int64_t>(kTotalKeyPrefix + gameModeIn, [seconds](bool, std::int64_t old) {
        // The stored total comes from a file: it must not overflow the sum.
        old = std::max<std::int64_t>(old, 0);
        return seconds > 0 && old > std::numeric_limits<std::int64_t>::max() - seconds
                   ? std::numeric_limits<std::int64_t>::max()
                   : old + seconds;
      });
  currentLevel = currentLevelIn;
}

void VSessionLog::VisitOwnFields(LogFieldVisitor& v) {
  v.Visit({"gameMode", "gameMode$"}, gameMode);
  v.Visit({"sessionTime"}, sessionTime);
  v.Visit({"modeTotalTime"}, modeTotalTime);
  v.Visit({"currentLevel", nullptr, false, true}, currentLevel);
}

// ---- VRetentionLog

VRetentionLog::VRetentionLog() : VantorLogOf(kEvent) {}

// Takes the date from its caller and reads no clock; RetentionCheckService passes the first login
// date, not today's.
VRetentionLog::VRetentionLog(std::chrono::year_month_day localDateIn) : VantorLogOf(kEvent) {
  localDate = VTime::DateToString(localDateIn);
}

void VRetentionLog::VisitOwnFields(LogFieldVisitor& v) { v.Visit({"localDate"}, localDate); }

// ---- VFunnelLog

namespace {

// True when this device logged the funnel's step before this one (or this is its first).
bool PreviousStepLogged(const std::string& funnel, std::int32_t priority) {
  // Step 3 of the funnel "shop" looks for the key "shop2"; step 0 has nothing before it and
  // passes.
  return priority == 0 || Pool().HasKey(StepKey(funnel, priority - 1));
}

// Stamps the step's first time on this device; false, with an error, when it was joined before.
bool JoinStep(const std::string& funnel, std::int32_t priority) {
  // The callback reports through this flag. On a repeat it returns the stored value, so the time
  // of the first join is kept, and for step 0 that time is what FunnelDay turns into the funnel's
  // date.
  bool first = true;
  Pool().Compute<std::optional<UtcDateTime>>(
      StepKey(funnel, priority), [&](bool exists, const std::optional<UtcDateTime>& stored) {
        if (!exists) return std::optional<UtcDateTime>(UtcNowSeconds());
        engine::Log::Error(
            "Dwh Log invalid logic : This device already joined the funnel {} "
            "of the priority {}",
            funnel, priority);
        first = false;
        return stored;
      });
  return first;
}

// Both funnel records carry these fields.
template <class Funnel>
void FillFunnelFields(Funnel& f, const std::string& funnel, Text action, std::int32_t priority,
                      std::optional<std::int32_t> currentLevel) {
  // FunnelDay stores step 0 when it is missing. The constructors must therefore call
  // PreviousStepLogged and JoinStep before this function, or step 0 would look as if it had been
  // joined already.
  f.funnelDay = FunnelDay(funnel);
  f.action = std::move(action);
  f.priority = Funnel::CheckNumberNonNegative(priority);
  f.currentLevel = currentLevel;
}

}  // namespace

VFunnelLog::VFunnelLog() : VantorLogOf(kEvent) {}

VFunnelLog::VFunnelLog(const std::string& funnelNameIn, Text actionIn, std::int32_t priorityIn,
                       std::optional<std::int32_t> currentLevelIn)
    : VantorLogOf(kEvent) {
  funnelName = funnelNameIn;
  // A step out of order is only reported here: the step is still stamped and the record filled.
  // The same goes for a repeated step, because the result of JoinStep is not used;
  // VFilteredFunnelLog is the stricter variant.
  if (!PreviousStepLogged(funnelNameIn, priorityIn)) {
    engine::Log::Error("Dwh Log invalid logic : Funnel {} not created in order in this device instance",
                       funnelNameIn);
  }
  JoinStep(funnelNameIn, priorityIn);
  FillFunnelFields(*this, funnelNameIn, std::move(actionIn), priorityIn, currentLevelIn);
}

// Both funnel records send these fields, in this order.
template <class Funnel>
void VisitFunnelFields(LogFieldVisitor& v, Funnel& f) {
  v.Visit({"funnelName", "funnelName$"}, f.funnelName);
  v.Visit({"funnelDay", "funnelDay$"}, f.funnelDay);
  v.Visit({"priority", "priority$"}, f.priority);
  v.Visit({"action"}, f.action);
  v.Visit({"currentLevel", nullptr, false, true}, f.currentLevel);
}

void VFunnelLog::VisitOwnFields(LogFieldVisitor& v) { VisitFunnelFields(v, *this); }

// ---- VFilteredFunnelLog

VFilteredFunnelLog::VFilteredFunnelLog() : VantorLogOf(kEvent) {}

VFilteredFunnelLog::VFilteredFunnelLog(const std::string& funnelNameIn, Text actionIn,
                                       std::int32_t priorityIn, std::optional<std::int32_t> currentLevelIn)
    : VantorLogOf(kEvent) {
  funnelName = funnelNameIn;
  if (!PreviousStepLogged(funnelNameIn, priorityIn)) {
    engine::Log::Error(
        "Dwh Log invalid logic : Funnel {} not created in order in this device instance, this log won't be "
        "sent to "
        "server",
        funnelNameIn);
    // Leaving here means the step is not stamped, so the steps after it are refused as well. After
    // steps 0 and 2, step 2 fails for want of step 1, and step 3 then fails for want of step 2.
    // The action, day and priority stay unset.
    logValid = false;
    return;
  }
  // A repeated step is marked invalid too, but unlike a step out of order it still gets its fields
  // filled.
  if (!JoinStep(funnelNameIn, priorityIn)) logValid = false;
  FillFunnelFields(*this, funnelNameIn, std::move(actionIn), priorityIn, currentLevelIn);
}

void VFilteredFunnelLog::Send() const {
  // An invalid record is dropped silently at this point; the error was logged when it was built.
  if (logValid) PlainLog::Send();
}

void VFilteredFunnelLog::VisitOwnFields(LogFieldVisitor& v) {
  VisitFunnelFields(v, *this);
  v.Visit({"logValid", nullptr, true}, logValid);
}

// ---- VPropertyLog

VPropertyLog::VPropertyLog() : VantorLogOf(kEvent) {}

VPropertyLog::VPropertyLog(Text pNameIn, Text pValueIn, std::int32_t priorityIn,
                           std::optional<std::int32_t> currentLevelIn)
    : VantorLogOf(kEvent) {
  pName = std::move(pNameIn);
  pValue = std::move(pValueIn);
  // Of the four inputs only the priority is checked, and no stored state is read or changed by
  // this constructor.
  priority = CheckNumberNonNegative(priorityIn);
  currentLevel = currentLevelIn;
}

void VPropertyLog::VisitOwnFields(LogFieldVisitor& v) {
  v.Visit({"pName", "pName$"}, pName);
  v.Visit({"pValue", "pValue$"}, pValue);
  v.Visit({"priority"}, priority);
  v.Visit({"currentLevel", nullptr, false, true}, currentLevel);
}

// ---- VEventLog

VEventLog::VEventLog() : VantorLogOf(kEvent) {}

VEventLog::VEventLog(Text eventNameIn, const std::optional<Json>& params,
                     std::optional<std::int32_t> currentLevelIn)
    : VantorLogOf(kEvent) {
  eventName = std::move(eventNameIn);
  // Only a JSON object with at least one member is turned into text. Absent parameters, an empty
  // object, an array or a plain value leave paramsStr as it was.
  if (params && params->is_object() && !params->empty()) paramsStr = JsonUtil::Dump(*params);
  currentLevel = currentLevelIn;
}

void VEventLog::VisitOwnFields(LogFieldVisitor& v) {
  v.Visit({"eventName", "eventName$"}, eventName);
  v.Visit({"paramsStr"}, paramsStr);
  v.Visit({"currentLevel", nullptr, false, true}, currentLevel);
}

// Returns an empty record of the named class, or null for an unknown name, which the caller has to
// handle. The entries use the default constructors, so recreating a purchase or a funnel step does
// not count it again. The match is exact, and a new record class needs its own entry here to be
// created by name.
std::shared_ptr<BaseVantorLog> CreateStoredLog(const std::string& typeName) {
  static const std::map<std::string, std::function<std::shared_ptr<BaseVantorLog>()>> kClasses = {
      {"VLevelLog", [] { return std::make_shared<VLevelLog>(); }},
      {"VInAppLog", [] { return std::make_shared<VInAppLog>(); }},
      {"VAdLog", [] { return std::make_shared<VAdLog>(); }},
      {"VResourceLog", [] { return std::make_shared<VResourceLog>(); }},
      {"VSessionLog", [] { return std::make_shared<VSessionLog>(); }},
      {"VRetentionLog", [] { return std::make_shared<VRetentionLog>(); }},
      {"VFunnelLog", [] { return std::make_shared<VFunnelLog>(); }},
      {"VFilteredFunnelLog", [] { return std::make_shared<VFilteredFunnelLog>(); }},
      {"VPropertyLog", [] { return std::make_shared<VPropertyLog>(); }},
      {"VEventLog", [] { return std::make_shared<VEventLog>(); }},
  };
  auto it = kClasses.find(typeName);
  return it == kClasses.end() ? nullptr : it->second();
}

}  // namespace vantor
