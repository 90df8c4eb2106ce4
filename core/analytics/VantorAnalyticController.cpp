#include "core/analytics/VantorAnalyticController.h"

#include "core/config/FirebaseServiceController.h"

namespace mk {

void VantorAnalyticController::LevelLog(int level) {
  VLevelLog(level, "normal", LevelStatus::Pass, 0, 0).Send();
}

void VantorAnalyticController::InAppLog(const std::string& productId, const std::string& currencyCode,
                                        double price, const std::string& transactionId,
                                        const std::string& purchaseToken, const std::string& where) {
  VInAppLog(productId, price, currencyCode, where, transactionId, purchaseToken,
            FirebaseServiceController::PlayerLevel())
      .Send();
}

void VantorAnalyticController::ResourceLog(int maxPassedLevel, FlowType flow, const std::string& itemType,
                                           const std::string& itemId, const std::string& currency,
                                           std::int64_t amount) {
  VResourceLog(flow, itemType, currency, itemId, amount, maxPassedLevel).Send();
}

void VantorImpressionTracking::LogImpression(AdType type, const std::string& adsWhere,
                                             const std::string& precision, const std::string& country,
                                             double revenue, const std::string& network,
                                             const std::string& mediation) {
  VAdLog(type, adsWhere, precision, country, revenue, network, mediation,
         FirebaseServiceController::PlayerLevel())
      .Send();
}

}  // namespace mk
