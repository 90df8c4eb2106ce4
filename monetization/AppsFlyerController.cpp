/*
 * Turns attribution events into single JSON lines. The AppsFlyerController methods convert their
 * values to text parameters and hand them to AttributionSink::Send, which keeps no state and
 * passes the same line to the debug log, a capped file and, where it can, the analytics service.
 * The interstitial and reward events take no level from the caller and look it up as they are
 * sent.
 */
#include "monetization/AppsFlyerController.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "core/analytics/AnalyticsService.h"
#include "core/config/FirebaseServiceController.h"
#include "platform/CappedLineFile.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"

namespace mk {
namespace {

std::string CurrentLevel() { return std::to_string(FirebaseServiceController::PlayerLevel()); }

}  // namespace

void AttributionSink::Send(std::string_view event, const std::map<std::string, std::string>& params) {
  // The ordered type keeps "attribution" ahead of "params"; the parameters come out sorted by key
  // because they arrive in a std::map. LogPurchaseOrders(3) gives
  // {"attribution":"af_purchase_orders","params":{"count":"3"}}.
  nlohmann::ordered_json line;
  line["attribution"] = std::string(event);
  // Set explicitly so that an event without parameters writes {} and not null.
  line["params"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) line["params"][key] = value;
  // Indent -1 keeps the text on one line, as a line-based file needs. The replace handler
  // substitutes invalid UTF-8, where the default would throw.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  engine::Log::Debug("attribution {}", text);
  // Without a data folder only the file is skipped; the log and the relay still get the event.
  if (engine::DataFolder::Ensure()) engine::CappedLineFile(engine::DataFolder::File(kFileName)).Append(text);
  // Only this service type has the relay, so with another analytics service the step does nothing.
  if (auto* analytics = dynamic_cast<JsonLinesAnalyticsService*>(&FirebaseServiceController::Analytics())) {
    analytics->Relay(text);
  }
}

// The value travels under "level" whatever the event is.
void AppsFlyerController::LogEvent(std::string_view eventToken, int value) {
  AttributionSink::Send(eventToken, {{"level", std::to_string(value)}});
}
void AppsFlyerController::LogLevelStart(int level) { LogEvent(AF_LEVEL_START, level); }
void AppsFlyerController::LogLevelAchived(int level) {
  // Bypasses LogEvent because this event's parameter is named "af_level".
  AttributionSink::Send(AF_LEVEL_ACHIEVED, {{"af_level", std::to_string(level)}});
}
void AppsFlyerController::LogInterShow() {
  AttributionSink::Send(AF_INTERS_SHOW, {{"level", CurrentLevel()}});
}
void AppsFlyerController::LogInterDisplayed() {
  AttributionSink::Send(AF_INTERS_DISPLAYED, {{"level", CurrentLevel()}});
}
void AppsFlyerController::LogRewardShow() {
  AttributionSink::Send(AF_REWARD_SHOW, {{"level", CurrentLevel()}});
}
void AppsFlyerController::LogRewardDisplayed() {
  AttributionSink::Send(AF_REWARD_DISPLAYED, {{"level", CurrentLevel()}});
}
void AppsFlyerController::LogPurchaseOrders(int num) {
  AttributionSink::Send(AF_PURCHASE_ORDERS, {{"count", std::to_string(num)}});
}
void AppsFlyerController::LogAdRevenue(std::string_view monetizationNetwork, double revenue,
                                       std::string_view adUnit, std::string_view adType,
                                       std::string_view placement) {
  // Formatting with "{}" keeps small revenues exact: 0.0000012 becomes "1.2e-06", where
  // std::to_string would round it to "0.000001".
  AttributionSink::Send("ad_revenue", {{"monetization_network", std::string(monetizationNetwork)},
                                       {"mediation_network", "ironsource"},
                                       {"currency", "USD"},
                                       {"revenue", fmt::format("{}", revenue)},
                                       {"ad_unit", std::string(adUnit)},
                                       {"ad_type", std::string(adType)},
                                       {"placement", std::string(placement)}});
}

}  // namespace mk
