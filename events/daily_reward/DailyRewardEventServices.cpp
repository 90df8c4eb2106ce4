/*
 * Keeps the daily calendar's tables, saved progress and rules. A day is taken by starting a new
 * cycle if the last one is finished, reading that day's row, and passing the grant and the
 * progress update to the claim journal; a chest earned on the way waits as pending until it is
 * taken by itself. Settling at load repeats only the progress update of a claim, and only if the
 * stored progress has not moved on yet.
 */
#include "events/daily_reward/DailyRewardEventServices.h"

#include <algorithm>

#include "core/store/DataController.h"
#include "core/tables/TableKeys.h"
#include "events/EventPreferenceKeys.h"
#include "events/common/EventClaimJournal.h"
#include "events/common/EventLimits.h"
#include "events/common/EventProgressStore.h"
#include "events/common/EventRewardRows.h"
#include "events/common/EventTime.h"
#include "events/daily_reward/DailyRewardPanel.h"
#include "platform/Log.h"

namespace mk {

namespace {

using Store = EventProgressStore;

EventTableHolder& RewardTable() {
  static EventTableHolder table(TableKeys::event_daily_reward_data, EventLimits::Record);
  return table;
}
EventTableHolder& RewardDays() {
  // The row limit is checked at load, so a remote table that is too short is replaced by the
  // built-in one.
  static EventTableHolder table(TableKeys::item_daily_reward_data, [](const nlohmann::json& t) {
    return EventRewardRows::Limits(t, DailyRewardCalendar::kRows);
  });
  return table;
}

std::string Today() { return EventTime::DateIn(0); }

// The day starts at offset 8: "2031/05/09" gives 9. A shorter text gives 0 instead of being read
// past its end.
int DayOfMonth(const std::string& date) {
  // "yyyy/MM/dd"
  return date.size() >= 10 ? std::atoi(date.c_str() + 8) : 0;
}

}  // namespace

void EventDailyRewardDataController::LoadDefaultEventDailyRewardData() { RewardTable().Load(); }
bool EventDailyRewardDataController::GetActiveEvent() { return RewardTable().Flag("active"); }
int EventDailyRewardDataController::GetLevelUnlockEvent() { return RewardTable().Int("level"); }
std::string EventDailyRewardDataController::GetNameEvent() {
  const auto& t = RewardTable().Table();
  return t.is_object() && t.contains("nameEvent") && t["nameEvent"].is_string()
             ? t["nameEvent"].get<std::string>()
             : std::string();
}
const EventTableHolder& EventDailyRewardDataController::Table() { return RewardTable(); }

void ItemEventDailyRewardDataController::LoadDefaultItemEventDailyRewardsData() { RewardDays().Load(); }
// When the table is itself a list, List returns it whole and does not look at the field name.
const nlohmann::json& ItemEventDailyRewardDataController::Days() { return RewardDays().List(""); }
std::vector<RewardEntry> ItemEventDailyRewardDataController::GetItemEventDailyRewardReward(int index) {
  return EventRewardRows::At(Days(), index);
}

int DataWrapperDailyReward::DayClaim() {
  // Clamped on reading, so a stored count out of range still leads to a valid week and row.
  return std::clamp(Store::GetInt(EventPrefs::DayDayClaimDailyReward), 0, 28);
}
void DataWrapperDailyReward::SetDayClaim(int days) {
  Store::SetInt(EventPrefs::DayDayClaimDailyReward, days);
}
int DataWrapperDailyReward::DayChangeDailyReward() { return Store::GetInt(EventPrefs::DayChangeDailyReward); }
std::string DataWrapperDailyReward::DateChangeDailyReward() {
  return Store::GetText(EventPrefs::DateChangeDailyReward);
}
void DataWrapperDailyReward::MarkOpenedToday() {
  const std::string today = Today();
  Store::SetText(EventPrefs::DateChangeDailyReward, today);
  Store::SetInt(EventPrefs::DayChangeDailyReward, DayOfMonth(today));
}
// Stored one higher so that an unset 0 reads as -1, no chest: row 28 is stored as 29.
int DataWrapperDailyReward::PendingChest() { return Store::GetInt(EventPrefs::ChestDailyReward) - 1; }
void DataWrapperDailyReward::SetPendingChest(int row) {
  Store::SetInt(EventPrefs::ChestDailyReward, row + 1);
}
void DataWrapperDailyReward::ClearPendingChest() { Store::SetInt(EventPrefs::ChestDailyReward, 0); }
int DataWrapperDailyReward::HasClickCloseFirstTime() {
  return Store::GetInt(EventPrefs::HasClickCloseDailyRewardFirstTime);
}
void DataWrapperDailyReward::SetHasClickCloseFirstTime() {
  Store::SetInt(EventPrefs::HasClickCloseDailyRewardFirstTime, 1);
}

bool DailyRewardCalendar::Usable() {
  // Checked again although loading has checked it, because the holder keeps a built-in table that
  // breaks the limits.
  const auto why = EventRewardRows::Limits(ItemEventDailyRewardDataController::Days(), kRows);
  if (why.empty()) return true;
  // The check runs on many calls, so the warning is logged once per run.
  static bool logged = false;
  if (!logged) engine::Log::Warning("[item_daily_reward_data] table {}; the calendar stays closed", why);
  logged = true;
  return false;
}

// Any difference from today's text counts as due, including a clock set back to an earlier date.
bool DailyRewardCalendar::IsDue() { return DataWrapperDailyReward::DateChangeDailyReward() != Today(); }

namespace {
constexpr std::string_view kDayClaim = "DailyRewardDay";
constexpr std::string_view kChestClaim = "DailyRewardChest";

// The days taken as the next view shows them: a finished cycle reads as a new one.
int ViewedDayClaim() {
  const int stored = Store::GetInt(EventPrefs::DayDayClaimDailyReward);
  // With 28 still stored, a claim for day 0 of the next cycle matches in SettleClaims. Nothing is
  // written here, unlike in BeginView.
  return stored >= DailyRewardCalendar::kDays ? 0 : DataWrapperDailyReward::DayClaim();
}

// The progress of taking day `day` (0-based): one day on, a chest won on the way pending.
void RecordDay(int day) {
  DataWrapperDailyReward::SetDayClaim(day + 1);
  // The chest depends on the new count, not the day index: taking index 7 makes 8 days and so wins
  // row 28.
  if (const int chest = DailyRewardCalendar::ChestRowAt(day + 1); chest >= 0)
    DataWrapperDailyReward::SetPendingChest(chest);
}
}  // namespace

int DailyRewardCalendar::BeginView() {
  // Only the day count restarts; a chest still pending from the finished cycle is kept.
  if (Store::GetInt(EventPrefs::DayDayClaimDailyReward) >= kDays) DataWrapperDailyReward::SetDayClaim(0);
  return DataWrapperDailyReward::DayClaim();
}

void DailyRewardCalendar::SettleClaims() {
  EventClaimJournal::Settle(kDayClaim, [](const std::string& arg) {
    const int day = std::atoi(arg.c_str());
    // The count must still equal the claimed day. Once the day is recorded the count is one
    // higher, and settling the same claim changes nothing.
    if (ViewedDayClaim() == day) RecordDay(day);
  });
  EventClaimJournal::Settle(kChestClaim, [](const std::string& arg) {
    // Cleared only if the claimed row is still the pending one, so a chest won later is not lost.
    if (DataWrapperDailyReward::PendingChest() == std::atoi(arg.c_str()))
      DataWrapperDailyReward::ClearPendingChest();
  });
}

// 7 taken days already show week 1, the days to come. 28 / 7 = 4 is clamped to 3, so a finished
// cycle still shows its last week.
int DailyRewardCalendar::Week(int dayClaim) { return std::clamp(dayClaim / 7, 0, 3); }

int DailyRewardCalendar::ChestRowAt(int dayClaim) {
  switch (dayClaim) {
    case 8:
      return 28;
    case 15:
      return 29;
    case 22:
      return 30;
    case 28:
      return 31;
    default:
      return -1;
  }
}

std::vector<RewardEntry> DailyRewardCalendar::TakeDay(int times) {
  // Resets a finished cycle first; otherwise a count of 28 would be used as a row index and grant
  // the first chest row as a day.
  const int day = BeginView();
  const auto rewards = ItemEventDailyRewardDataController::GetItemEventDailyRewardReward(day);
  // The key carries the day, such as "DailyRewardDay:7", so that SettleClaims can tell which day
  // to record.
  EventClaimJournal::Claim(
      std::string(kDayClaim) + ":" + std::to_string(day), [&] { EventRewardRows::Grant(rewards, times); },
      [day] { RecordDay(day); });
  return rewards;
}

bool DailyRewardCalendar::TakeChest(int times) {
  // The pending row is the only guard against a second grant: after the claim clears it, another
  // call returns false.
  const int chest = DataWrapperDailyReward::PendingChest();
  if (chest < 0) return false;
  const auto rewards = ItemEventDailyRewardDataController::GetItemEventDailyRewardReward(chest);
  EventClaimJournal::Claim(
      std::string(kChestClaim) + ":" + std::to_string(chest), [&] { EventRewardRows::Grant(rewards, times); },
      [] { DataWrapperDailyReward::ClearPendingChest(); });
  return true;
}

bool EventDailyRewardController::CanDisplayPack() {
  return EventGate::Passes(EventDailyRewardDataController::GetActiveEvent(),
                           EventDailyRewardDataController::GetLevelUnlockEvent(), "", false) &&
         DailyRewardCalendar::Usable();
}

void EventDailyRewardController::OnClickOpenDaily() {
  // Checked here as well because this can be called without CanDisplayPack.
  if (!DailyRewardCalendar::Usable()) return;
  DailyRewardPanel::Spawn();
}

void EventDailyRewardController::OnClickResetDaily() {
  Store::SetText(EventPrefs::DateChangeDailyReward, "");
  // IsDue compares only the date text, so the line above is what makes the calendar due; this
  // number plays no part in that test.
  Store::SetInt(EventPrefs::DayChangeDailyReward, DayOfMonth(Today()) - 1);
  Store::Save();
}

}  // namespace mk
