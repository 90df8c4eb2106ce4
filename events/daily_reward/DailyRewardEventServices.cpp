#include "events/daily_reward/DailyRewardEventServices.h"

namespace mk {

namespace {
EventTableHolder& RewardTable() {
  static EventTableHolder table("event_daily_reward_data");
  return table;
}
EventTableHolder& RewardDays() {
  static EventTableHolder table("item_daily_reward_data");
  return table;
}
}  // namespace

void EventDailyRewardDataController::LoadDefaultEventDailyRewardData() { RewardTable().Load(); }
bool EventDailyRewardDataController::GetActiveEvent() { return RewardTable().Flag("active"); }
const EventTableHolder& EventDailyRewardDataController::Table() { return RewardTable(); }
void ItemEventDailyRewardDataController::LoadDefaultItemEventDailyRewardsData() { RewardDays().Load(); }
const nlohmann::json& ItemEventDailyRewardDataController::Days() { return RewardDays().List(""); }
bool EventDailyRewardController::CanDisplayPack() { return false; }

}  // namespace mk
