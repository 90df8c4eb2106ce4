#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/rewards/RewardGrantHelper.h"
#include "events/common/EventTableHolder.h"

namespace mk {

// The calendar's record: name, switch and unlock level, used as stored.
class EventDailyRewardDataController {
 public:
  static void LoadDefaultEventDailyRewardData();  // "event_daily_reward_data"
  static bool GetActiveEvent();
  static int GetLevelUnlockEvent();
  static std::string GetNameEvent();
  static const EventTableHolder& Table();
};

// The 32 reward rows: days 1 to 28, then the chests after 8, 15, 22 and 28 days.
class ItemEventDailyRewardDataController {
 public:
  static void LoadDefaultItemEventDailyRewardsData();  // "item_daily_reward_data"
  static const nlohmann::json& Days();
  // The rewards of row `index`, empty outside the table.
  static std::vector<RewardEntry> GetItemEventDailyRewardReward(int index);
};

// The calendar's saved progress, in plain preference keys.
class DataWrapperDailyReward {
 public:
  static int DayClaim();  // "DayDayClaimDailyReward": days taken this cycle, 0 to 28
  static void SetDayClaim(int days);
  static int DayChangeDailyReward();  // "DayChangeDailyReward": day of the month of the last opening
  // "DateChangeDailyReward": the whole local date of the last opening ("yyyy/MM/dd").
  static std::string DateChangeDailyReward();
  static void MarkOpenedToday();
  // "ChestDailyReward": the chest row won and not yet taken (row + 1; 0 none).
  static int PendingChest();
  static void SetPendingChest(int row);
  static void ClearPendingChest();
  static int HasClickCloseFirstTime();  // "HasClickCloseDailyRewardFirstTime"
  static void SetHasClickCloseFirstTime();
};

// The calendar's rules, apart from its panel.
class DailyRewardCalendar {
 public:
  static constexpr int kDays = 28;
  static constexpr int kRows = 32;

  // The table holds every day and chest; otherwise the calendar stays closed.
  static bool Usable();
  // A new local date since the last opening (a month later on the same day
  // number is a new day too).
  static bool IsDue();
  // Starts a new cycle after the 28th day; returns the days taken.
  static int BeginView();
  // The week (0 to 3) a number of taken days shows.
  static int Week(int dayClaim);
  // The chest row won on reaching `dayClaim` days, or -1.
  static int ChestRowAt(int dayClaim);
  // Grants the next day `times` over (2 after a video) and moves one day on;
  // a chest won on the way is kept as pending. Returns the day's rewards.
  static std::vector<RewardEntry> TakeDay(int times);
  // Grants the pending chest `times` over and clears it; false when none is pending.
  static bool TakeChest(int times);
  // At load: completes a day or chest whose goods were saved before a stop.
  static void SettleClaims();
};

class EventDailyRewardController {
 public:
  static bool CanDisplayPack();
  // The restaurant's call: when the calendar is on and due, opens it half a
  // second later; true when it will.
  static bool CheckEventDailyReward();
  static void OnClickOpenDaily();
  // Developer tool: the next check opens the calendar again.
  static void OnClickResetDaily();
};

}  // namespace mk
