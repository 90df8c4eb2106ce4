#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mk {

// The publisher SDK's analytics records as the game builds them. Each
// constructor applies the record's normalisations; Send hands the record to
// the SDK's batched upload and returns at once.

enum class FlowType { Source = 0, Sink = 1 };
enum class LevelStatus { Fail = 0, Pass = 1, ReplayPass = 2, ReplayFail = 3, Skip = 4, Start = 5 };
enum class AdType { Banner = 0, Interstitial = 1, Reward = 2, AppOpen = 3, Native = 4 };

// "v_sdk_level_data"
struct VLevelLog {
  static constexpr const char* kEvent = "v_sdk_level_data";
  int currentLevel = 0;  // a negative level becomes 0
  std::string difficulty;
  LevelStatus status = LevelStatus::Pass;
  std::int64_t durationSeconds = 0;  // whole seconds
  std::optional<int> wave;

  VLevelLog(int level, std::string difficultyIn, LevelStatus statusIn, double duration,
            std::optional<int> waveIn = std::nullopt);
  void Send() const;
};

// "v_sdk_in_app_data"
struct VInAppLog {
  static constexpr const char* kEvent = "v_sdk_in_app_data";
  std::string productId;
  double localizedPrice = 0;    // a negative price becomes 0
  std::string isoCurrencyCode;  // an empty code becomes "USD"
  std::string where;
  std::string transactionId;
  std::string purchaseToken;
  std::optional<int> currentLevel;
  std::optional<std::string> purchaseMethod;

  VInAppLog(std::string productIdIn, double price, std::string currencyCode, std::string whereIn,
            std::string transactionIdIn, std::string purchaseTokenIn, std::optional<int> level = std::nullopt,
            std::optional<std::string> method = std::nullopt);
  void Send() const;
};

// "v_sdk_resource_data"
struct VResourceLog {
  static constexpr const char* kEvent = "v_sdk_resource_data";
  FlowType flowType = FlowType::Source;
  std::string itemType;
  std::string currency;
  std::string itemId;
  std::int64_t amount = 0;  // a negative amount becomes 0
  std::optional<int> currentLevel;

  VResourceLog(FlowType flow, std::string itemTypeIn, std::string currencyIn, std::string itemIdIn,
               std::int64_t amountIn, std::optional<int> level = std::nullopt);
  void Send() const;
};

// "v_sdk_ads_data"
struct VAdLog {
  static constexpr const char* kEvent = "v_sdk_ads_data";
  AdType adType = AdType::Banner;
  std::string adPlacement;
  std::string precision;
  std::string country;
  double revenue = 0;  // 0 or less becomes 0
  std::string network;
  std::string mediation;
  std::optional<int> currentLevel;
  std::optional<double> lifetimeAdValue;

  VAdLog(AdType type, std::string placement, std::string precisionIn, std::string countryIn, double revenueIn,
         std::string networkIn, std::string mediationIn, std::optional<int> level = std::nullopt,
         std::optional<double> lifetimeValue = std::nullopt);
  void Send() const;
};

using VantorRecord = std::variant<VLevelLog, VInAppLog, VResourceLog, VAdLog>;

// Where sent records go. Until the SDK installs its receiver the records wait
// here in order; installing one hands it every waiting record first.
class VantorRecordQueue {
 public:
  using Receiver = std::function<void(const VantorRecord&)>;

  static void Push(VantorRecord record);
  static void SetReceiver(Receiver receiver);
  // The records waiting for a receiver (oldest first).
  static std::vector<VantorRecord> Pending();
  // Drops waiting records and the receiver (tests).
  static void Reset();
};

}  // namespace mk
