#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sdk/analytics/VantorLogs.h"
#include "sdk/core/AdType.h"

namespace mk {

// The publisher SDK's analytics records as the game hands them over. The
// SDK's own records read its store when they are made, which is up only after
// the first scene, so the game keeps each record's arguments until then; each
// constructor applies the record's normalisations; Send hands the record to
// the SDK's batched upload and returns at once. The enums are the SDK's.

using vantor::AdType;
using vantor::FlowType;
using vantor::LevelStatus;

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
