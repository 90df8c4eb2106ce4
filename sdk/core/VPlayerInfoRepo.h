#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/AdType.h"
#include "sdk/core/Decimal.h"
#include "sdk/core/JsonUtil.h"
#include "sdk/core/VConcurrentDict.h"

namespace vantor {

// One currency's purchase totals, in decimals that keep the prices' digits.
struct InAppData {
  std::int32_t count = 0;
  std::string isoCurrencyCode;
  Decimal max;    // largest single purchase
  Decimal total;  // sum of purchases

  void Update(Decimal amount);
  bool operator==(const InAppData&) const = default;
};

// The player's facts, read lazily from the store (VDataPool) and written
// through at every change. The cached copies are guarded, so any thread may
// read and set them.
class VPlayerInfoRepo {
 public:
  static constexpr const char* kCreateDate = "CREATE_DATE";
  static constexpr const char* kAccountId = "Analytic_SDK_Data_Account_ID_Key";
  static constexpr const char* kMaxLevel = "Analytic_SDK_Data_Max_Level";
  static constexpr const char* kSessionCount = "Session_Count";
  static constexpr const char* kInstallVersion = "Analytic_SDK_Data_Install_Version";
  static constexpr const char* kActiveDays = "Analytic_SDK_Data_Active_Days";

  // Unix milliseconds of the first start; now (stored) when absent.
  static std::int64_t FirstLogInMillis();
  static void SetFirstLogInMillis(std::int64_t millis);
  // FirstLogInMillis on the local calendar.
  static std::chrono::local_time<std::chrono::milliseconds> FirstLogInDateTime();
  static std::chrono::year_month_day FirstLoginDate();

  // The stored account id, else the device id (not stored).
  static std::string AccountID();
  static void SetAccountID(const std::string& id);

  static std::int32_t MaxPassedLevel();
  // Raises only: a value not above the current one is ignored.
  static void SetMaxPassedLevel(std::int32_t level);

  // The stored count plus one, counted once per process.
  static std::int32_t SessionId();
  static void SetSessionId(std::int32_t id);

  static std::string InstallVersion();
  static void SetInstallVersion(const std::string& version);

  // Whole local days since the first start (stored at first read).
  static std::int32_t ActiveDays();
  static void SetActiveDays(std::int32_t days);

  // The A/B assignment texts, supplied by the configuration service; nothing
  // while unknown. An empty text is a known value (no test values), not an absent one.
  static std::optional<std::string> AbTestingVariable();
  static std::optional<std::string> AbTestingValue();
  static void SetAbTestingSource(std::function<std::optional<std::string>()> variable,
                                 std::function<std::optional<std::string>()> value);

  class InApp {
   public:
    static constexpr const char* kLtv = "Analytic_SDK_Data_In_App_Ltv";
    static constexpr const char* kCount = "Analytic_SDK_Data_In_App_Count";
    static constexpr const char* kFirstLevel = "Analytic_SDK_Data_First_In_App_Lv";
    static constexpr const char* kFirstDay = "Analytic_SDK_Data_First_In_App_Day";

    static std::map<std::string, InAppData> InAppDataMap();
    // The currency with the most purchases (the first on equal counts), or
    // {0, "unknown", 0, 0} when none has any.
    static InAppData InAppLtv();
    static void Update(Decimal amount, const std::string& isoCurrencyCode);
    static std::int32_t InAppCount();
    static void SetInAppCount(std::int32_t count);
    static std::optional<std::int32_t> FirstInAppLv();
    static void SetFirstInAppLv(std::optional<std::int32_t> level);
    static std::optional<UtcDateTime> FirstInAppDate();
    static void SetFirstInAppDate(std::optional<UtcDateTime> date);
    // "yyyy-MM-dd" of FirstInAppDate, or nothing.
    static std::optional<std::string> FirstInAppDateStr();
  };

  class Ad {
   public:
    static constexpr const char* kAdLtv = "Analytic_SDK_Data_Ad_Ltv";
    static std::string CountKey(AdType type);

    static std::int32_t AdCountOf(AdType type);
    static void SetAdCountOf(AdType type, std::int32_t value);
    static std::int32_t IncrementAdCount(AdType type);
    static std::optional<double> AdLtv();
    static void SetAdLtv(std::optional<double> value);

    static VConcurrentDict<AdType, std::int32_t>& Cache();
  };

  class SelfDefine {
   public:
    static constexpr const char* kProperties = "Analytic_SDK_Data_Self_Define_Properties";

    // A JSON object from name to text or number.
    static Json Properties();
    static void SetProperties(const Json& properties);
    static void AddProperty(const std::string& name, const Json& value);
    static void AddProperties(const Json& properties);
    static void RemoveProperty(const std::string& name);
    static void RemoveProperties(const std::vector<std::string>& names);
    static void Clear();
  };

  // Forgets every cached value (tests; and after the store was replaced).
  static void ResetCacheForTesting();
};

}  // namespace vantor
