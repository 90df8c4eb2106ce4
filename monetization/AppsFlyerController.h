#pragma once

#include <map>
#include <string>
#include <string_view>

namespace mk {

// The attribution service's custom events. Each carries text parameters
// (numbers as decimal text), most of them the player's current level.
class AppsFlyerController {
 public:
  static constexpr const char* AF_INTERS_SHOW = "af_inters_show";
  static constexpr const char* AF_INTERS_DISPLAYED = "af_inters_displayed";
  static constexpr const char* AF_REWARD_SHOW = "af_reward_show";
  static constexpr const char* AF_REWARD_DISPLAYED = "af_reward_displayed";
  static constexpr const char* AF_LEVEL_START = "af_level_start";
  static constexpr const char* AF_LEVEL_ACHIEVED = "af_level_achieved";
  static constexpr const char* AF_PURCHASE_ORDERS = "af_purchase_orders";

  static void LogEvent(std::string_view eventToken, int value);
  static void LogLevelStart(int level);
  static void LogLevelAchived(int level);
  static void LogInterShow();
  static void LogInterDisplayed();
  static void LogRewardShow();
  static void LogRewardDisplayed();
  // The number of purchases granted so far, as an event of its own.
  static void LogPurchaseOrders(int num);
  // Ad revenue of one impression (sent only for impressions that earned some).
  static void LogAdRevenue(std::string_view monetizationNetwork, double revenue, std::string_view adUnit,
                           std::string_view adType, std::string_view placement);
};

// Our attribution stand-in: every event becomes one JSON line appended to
// "attribution.jsonl" in the data folder and is handed to the analytics
// watchers (the script driver's `watch analytics`). It transmits nothing.
//   {"attribution":"af_level_start","params":{"level":"1"}}
class AttributionSink {
 public:
  static constexpr std::string_view kFileName = "attribution.jsonl";
  static void Send(std::string_view event, const std::map<std::string, std::string>& params);
};

}  // namespace mk
