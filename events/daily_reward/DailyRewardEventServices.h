#pragma once

#include <nlohmann/json.hpp>

#include "events/common/EventTableHolder.h"

namespace mk {

// The daily reward calendar's pieces the rest of the game calls; until it is
// built it loads its tables and is never on offer.
class EventDailyRewardDataController {
 public:
  static void LoadDefaultEventDailyRewardData();  // "event_daily_reward_data"
  static bool GetActiveEvent();
  static const EventTableHolder& Table();
};

class ItemEventDailyRewardDataController {
 public:
  static void LoadDefaultItemEventDailyRewardsData();  // "item_daily_reward_data"
  static const nlohmann::json& Days();
};

class EventDailyRewardController {
 public:
  static bool CanDisplayPack();
};

}  // namespace mk
