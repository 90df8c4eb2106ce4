/*
 * Declares the analytics records, one class per kind of data, each deriving from VantorLogOf with
 * itself as the template argument. A record keeps its values in public fields, names its event in
 * kEvent and its class in TypeName, and hands its fields to a LogFieldVisitor in VisitOwnFields.
 * It is built either from values or by the default constructor, which leaves the fields to be
 * filled in later; CreateStoredLog turns a type name back into a record object. Some value
 * constructors also update counts or totals kept outside the record, so build one only for
 * something that really happened, and only once.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/BaseVantorLog.h"
#include "sdk/core/AdType.h"

namespace vantor {

// The replay values run pass then fail, while the plain ones run fail then pass. Adding 2
// therefore does not give the replay form of a status: Fail (0) would become ReplayPass (2).
enum class LevelStatus : std::int32_t {
  Fail = 0,
  Pass = 1,
  ReplayPass = 2,
  ReplayFail = 3,
  Skip = 4,
  Start = 5
};
enum class FlowType : std::int32_t { Source = 0, Sink = 1 };

// Seconds of a duration given to a record; the fraction is cut off.
using LogDuration = std::chrono::duration<double>;

class VLevelLog : public VantorLogOf<VLevelLog> {
 public:
  static constexpr const char* kEvent = "v_sdk_level_data";
  std::int32_t currentLevel = 0;
  Text difficulty;
  LevelStatus status = LevelStatus::Fail;
  std::int32_t duration = 0;
  std::int32_t failCount = 0;
  std::int32_t playCount = 0;
  // Empty means that no wave was given, which differs from wave 0.
  std::optional<std::int32_t> wave;

  VLevelLog();
  // failCount and playCount are not parameters, so a caller cannot pass them here; both are public
  // fields and can be set on the finished record.
  VLevelLog(std::int32_t currentLevel, Text difficulty, LevelStatus status, LogDuration duration,
            std::optional<std::int32_t> wave);
  // "12_Difficulty_normal"
  std::string LevelId() const;
  void Send() const override;
  // CreateStoredLog looks classes up by this text and gives null for one it does not know, so a
  // renamed tag has to change in both places.
  std::string TypeName() const override { return "VLevelLog"; }

 protected:
  // Neither this method nor the visitor reference is const, so one visit can fill the fields as
  // well as read them.
  void VisitOwnFields(LogFieldVisitor& visitor) override;
};

class VInAppLog : public VantorLogOf<VInAppLog> {
 public:
  static constexpr const char* kEvent = "v_sdk_in_app_data";
  Text productId;
  Text where;
  Text isoCurrencyCode;
  Text transactionId;
  // A Decimal rather than a double, so the price keeps its written digits: 4.90 stays 4.90 and
  // does not turn into 4.9.
  Decimal localizedPrice;
  Text purchaseToken;
  std::optional<std::int32_t> currentLevel;
  Text purchaseMethod;

  VInAppLog();
  // Counts the purchase in the player record at once, whether or not it is sent.
  VInAppLog(Text productId, Decimal localizedPrice, Text isoCurrencyCode, Text where, Text transactionId,
            Text purchaseToken, std::optional<std::int32_t> currentLevel, Text purchaseMethod);
  std::string TypeName() const override { return "VInAppLog"; }

 protected:
  void VisitOwnFields(LogFieldVisitor& visitor) override;
};

class VAdLog : public VantorLogOf<VAdLog> {
 public:
  static constexpr const char* kEvent = "v_sdk_ads_data";
  AdType type = AdType::Banner;
  Text adWhere;
  std::int32_t typeCount = 0;
  Text adPrecision;
  Text adCountry;
  Text adNetwork;
  Text adMediation;
  std::optional<double> adRev;
  std::optional<std::int32_t> currentLevel;

  VAdLog();
  // Counts the ad in the player record.
  VAdLog(AdType type, Text adWhere, std::optional<std::int32_t> currentLevel, std::optional<double> adLtv);
  // Revenue is required here, while the shorter constructor has no parameter for it and adRev can
  // stay empty. Both take adLtv, for which this class declares no field.
  VAdLog(AdType type, Text adWhere, Text adPrecision, Text adCountry, double adRev, Text adNetwork,
         Text adMediation, std::optional<std::int32_t> currentLevel, std::optional<double> adLtv);
  std::string TypeName() const override { return "VAdLog"; }

 protected:
  void VisitOwnFields(LogFieldVisitor& visitor) override;
};

class VResourceLog : public VantorLogOf<VResourceLog> {
 public:
  static constexpr const char* kEvent = "v_sdk_resource_data";
  FlowType flowType = FlowType::Source;
  Text itemType;
  Text currency;
  Text itemId;
  std::int64_t amount = 0;
  std::optional<std::int32_t> currentLevel;

  VResourceLog();
  VResourceLog(FlowType flowType, Text itemType, Text currency, Text itemId, std::int64_t amount,
               std::optional<std::int32_t> currentLevel);
  std::string TypeName() const override { return "VResourceLog"; }

 protected:
  void VisitOwnFields(LogFieldVisitor& visitor) override;
};

class VSessionLog : public VantorLogOf<VSessionLog> {
 public:
  static constexpr const char* kEvent = "v_sdk_session_data";
  static constexpr const char* kTotalKeyPrefix = "Session_Total_";
  Text gameMode;
  std::int32_t sessionTime = 0;
  // Wider than sessionTime because it is a running sum over sessions of the mode, not the length
  // of one.
  std::int64_t modeTotalTime = 0;
  std::optional<std::int32_t> currentLevel;

  VSessionLog();
  // Adds the whole seconds to the mode's stored total.
  VSessionLog(const std::string& gameMode, LogDuration sessionTime, std::optional<std::int32_t> currentLevel);
  std::string TypeName() const override { return "VSessionLog"; }

 protected:
  void VisitOwnFields(LogFieldVisitor& visitor) override;
};

class VRetentionLog : public VantorLogOf<VRetentionLog> {
 public:
  static constexpr const char* kEvent = "v_sdk_retention_data";
  Text localDate;

  VRetentionLog();
  // Takes a calendar date without a time zone, so the caller decides which day counts as local.
  // Being explicit, it keeps a bare date from turning into a record unnoticed.
  explicit VRetentionLog(std::chrono::year_month_day localDate);
  std::string TypeName() const override { return "VRetentionLog"; }

 protected:
  void VisitOwnFields(LogFieldVisitor& visitor) override;
};

class VFunnelLog : public VantorLogOf<VFunnelLog> {
 public:
  static constexpr const char* kEvent = "v_sdk_funnel_data";
  Text funnelName;
  Text funnelDay;
  std::int32_t priority = 0;
  Text action;
  std::optional<std::int32_t> currentLevel;

  VFunnelLog();
  // funnelDay is not a parameter, so the caller supplies only the name, action, priority and
  // level.
  VFunnelLog(const std::string& funnelName, Text action, std::int32_t priority,
             std::optional<std::int32_t> currentLevel);
  std::string TypeName() const override { return "VFunnelLog"; }

 protected:
  void VisitOwnFields(LogFieldVisitor& visitor) override;
};

// A funnel step that is dropped, not sent, when it is out of order or repeated.
class VFilteredFunnelLog : public VantorLogOf<VFilteredFunnelLog> {
 public:
  // The same event name as VFunnelLog, so the two cannot be told apart by event; only TypeName
  // differs.
  static constexpr const char* kEvent = "v_sdk_funnel_data";
  Text funnelName;
  Text funnelDay;
  std::int32_t priority = 0;
  Text action;
  std::optional<std::int32_t> currentLevel;
  // Send is const and cannot change this flag, so it must be settled before Send is called. A
  // default-constructed record starts out as valid.
  bool logValid = true;

  VFilteredFunnelLog();
  VFilteredFunnelLog(const std::string& funnelName, Text action, std::int32_t priority,
                     std::optional<std::int32_t> currentLevel);
  void Send() const override;
  std::string TypeName() const override { return "VFilteredFunnelLog"; }

 protected:
  void VisitOwnFields(LogFieldVisitor& visitor) override;
};

class VPropertyLog : public VantorLogOf<VPropertyLog> {
 public:
  static constexpr const char* kEvent = "v_sdk_property_data";
  Text pName;
  // Held as text whatever the property's kind, so numbers must be formatted before they are passed
  // in.
  Text pValue;
  std::int32_t priority = 0;
  std::optional<std::int32_t> currentLevel;

  VPropertyLog();
  VPropertyLog(Text pName, Text pValue, std::int32_t priority, std::optional<std::int32_t> currentLevel);
  std::string TypeName() const override { return "VPropertyLog"; }

 protected:
  void VisitOwnFields(LogFieldVisitor& visitor) override;
};

class VEventLog : public VantorLogOf<VEventLog> {
 public:
  static constexpr const char* kEvent = "v_sdk_event_data";
  Text eventName;
  Text paramsStr;
  std::optional<std::int32_t> currentLevel;

  VEventLog();
  // `params` is a JSON object; an empty or missing one gives a null paramsStr.
  VEventLog(Text eventName, const std::optional<Json>& params, std::optional<std::int32_t> currentLevel);
  std::string TypeName() const override { return "VEventLog"; }

 protected:
  void VisitOwnFields(LogFieldVisitor& visitor) override;
};

// The ten record classes by their stored type tag; nothing else is ever made
// from a tag. Null for an unknown tag.
std::shared_ptr<BaseVantorLog> CreateStoredLog(const std::string& typeName);

}  // namespace vantor
