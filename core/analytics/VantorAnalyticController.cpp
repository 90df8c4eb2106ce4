/*
 * Converts the game's plain strings and numbers into the SDK's argument types and queues one
 * record per call. Nothing is sent here: VantorRecordQueue::Push stores the arguments and builds
 * the record later. Values read from elsewhere, such as the player level, are therefore taken at
 * the moment of the call, not when the record is made.
 */
#include "core/analytics/VantorAnalyticController.h"

#include <cmath>
#include <optional>

#include "core/analytics/VantorRecordQueue.h"
#include "core/config/FirebaseServiceController.h"
#include "sdk/analytics/VantorLogs.h"

namespace mk {
namespace {

// The SDK keeps a negative amount out of its records but not a value that is no number.
double FiniteOrZero(double value) { return std::isfinite(value) ? value : 0; }

// An empty string gives a default-constructed Text instead of one built from "". Only the purchase
// token goes through this; the other texts are passed on even when empty.
vantor::Text NullIfEmpty(const std::string& text) {
  return text.empty() ? vantor::Text() : vantor::Text(text);
}

}  // namespace

void VantorAnalyticController::LevelLog(int level) {
  VantorRecordQueue::Push<vantor::VLevelLog>(std::int32_t{level}, vantor::Text("normal"),
                                             vantor::LevelStatus::Pass, vantor::LogDuration(0),
                                             std::optional<std::int32_t>(0));
}

void VantorAnalyticController::InAppLog(const std::string& productId, const std::string& currencyCode,
                                        double price, const std::string& transactionId,
                                        const std::string& purchaseToken, const std::string& where) {
  // The record takes price before currency, and the place before the transaction id, unlike this
  // method's own parameters. A NaN or infinite price becomes 0 before the Decimal conversion.
  VantorRecordQueue::Push<vantor::VInAppLog>(
      vantor::Text(productId), vantor::Decimal::FromDouble(FiniteOrZero(price)), vantor::Text(currencyCode),
      vantor::Text(where), vantor::Text(transactionId), NullIfEmpty(purchaseToken),
      std::optional<std::int32_t>(FirebaseServiceController::PlayerLevel()), vantor::Text());
}

void VantorAnalyticController::ResourceLog(int maxPassedLevel, vantor::FlowType flow,
                                           const std::string& itemType, const std::string& itemId,
                                           const std::string& currency, std::int64_t amount) {
  // Currency goes before the item id here, the reverse of the parameter list. Both are texts, so
  // swapping them would still compile.
  VantorRecordQueue::Push<vantor::VResourceLog>(flow, vantor::Text(itemType), vantor::Text(currency),
                                                vantor::Text(itemId), amount,
                                                std::optional<std::int32_t>(maxPassedLevel));
}

void VantorImpressionTracking::LogImpression(vantor::AdType type, const std::string& adsWhere,
                                             const std::string& precision, const std::string& country,
                                             double revenue, const std::string& network,
                                             const std::string& mediation) {
  // The level is the player's at the time of the impression. The last optional is left empty.
  VantorRecordQueue::Push<vantor::VAdLog>(
      type, vantor::Text(adsWhere), vantor::Text(precision), vantor::Text(country), FiniteOrZero(revenue),
      vantor::Text(network), vantor::Text(mediation),
      std::optional<std::int32_t>(FirebaseServiceController::PlayerLevel()), std::optional<double>());
}

}  // namespace mk
