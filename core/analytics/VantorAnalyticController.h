#pragma once

#include <cstdint>
#include <string>

#include "platform/Singleton.h"
#include "sdk/analytics/VantorLogs.h"
#include "sdk/core/AdType.h"

namespace mk {

// The bridge that sends the publisher SDK's level, purchase and resource
// records (through VantorRecordQueue, which makes them once the SDK is up). The first copy becomes the shared
// instance and is kept across scene loads; the operations are static, since the bridge holds no data.
class VantorAnalyticController final : public engine::PersistentSingleton<VantorAnalyticController> {
 public:
  static VantorAnalyticController* Instance() { return instance(); }

  // Level `level`, "normal", Pass, no duration, wave 0.
  static void LevelLog(int level);
  static void InAppLog(const std::string& productId, const std::string& currencyCode, double price,
                       const std::string& transactionId, const std::string& purchaseToken,
                       const std::string& where);
  static void ResourceLog(int maxPassedLevel, vantor::FlowType flow, const std::string& itemType,
                          const std::string& itemId, const std::string& currency, std::int64_t amount);
};

// The bridge for ad impressions.
class VantorImpressionTracking {
 public:
  static void LogImpression(vantor::AdType type, const std::string& adsWhere, const std::string& precision,
                            const std::string& country, double revenue, const std::string& network,
                            const std::string& mediation);
};

}  // namespace mk
