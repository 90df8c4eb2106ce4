#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/data/IngameItemData.h"
#include "events/common/EventTableHolder.h"

namespace mk {

// The weekly merge event played on the 5-by-5 board: its configuration
// ("event_merge_data"), its saved progress and its rules, under the names the
// rest of the game calls.
class ConfigWrapperMergeEvent {
 public:
  static void LoadConfig();  // "event_merge_data"
  // The fields as the table gives them; no default replaces 0.
  static std::string GetNameEvent();
  static bool GetActiveEvent();
  static int GetLevelUnlockEvent();
  static int GetTimeForLimitEvent();
  static std::string GetDayStartEvent();
  static int GetMinGemPrice();
  static int GetMaxGemPrice();
  static int GetCountDownAds();
  static int GetPercentTicket();
  static const EventTableHolder& Table();
  // The small board's starting layout ("event_merge_board", built in).
  static std::vector<IngameItemData> StartingLayout();
};

// The event's progress in the preference store (suffix "_MergeEvent").
class DataWrapperMergeEvent {
 public:
  static int Ticket();  // "Ticket_MergeEvent"
  static void SetTicket(int value);
  static int TicketClick();  // "TicketClick_MergeEvent": producer taps without a ticket
  static void SetTicketClick(int value);
  static int NewReward();  // "NewReward_MergeEvent": highest track step reached this week
  static void SetNewReward(int value);
  static int CurrentReward();  // "CurrentReward_MergeEvent": step last shown on the track
  static void SetCurrentReward(int value);
  static int CurrentGem();  // "CurrentGem_MergeEvent", 10 when absent
  static void SetCurrentGem(int value);
  static std::string DayToReset();  // "DayToReset_MergeEvent", "yyyy/MM/dd"
  static void SetDayToReset(const std::string& date);
  static double AdsTimeStamp();  // "AdsTimeStamp_MergeEvent"
  static void SetAdsTimeStamp(double value);
  static int DayChange();  // "DayChange_MergeEvent": day of the month of the last daily reset
  static void SetDayChange(int value);
  // "DayChangeDate_MergeEvent": the full date of the last daily reset, so a
  // month later on the same day of the month is still a new day.
  static std::string DayChangeDate();
  static void SetDayChangeDate(const std::string& date);
  static int CountAvailableAds();  // "CountAvailableAds_MergeEvent", 10 when absent
  static void SetCountAvailableAds(int value);
  static bool IsBuyPack();  // "IsBuyPack_MergeEvent"
  static void SetIsBuyPack(bool value);
  static double PackTimeStamp();  // "PackTimeStamp_MergeEvent"
  static void SetPackTimeStamp(double value);
  static int FirstTimeOpenStart();  // "Merge_FirstTimeOpenStart"
  static void SetFirstTimeOpenStart(int value);
};

class EventMergeController {
 public:
  // Started (by `dayStart`), unlocked (by the player level) and switched on;
  // the introduction is not asked: the gate alone decides the HUD button and
  // the ticket roll.
  static bool CanDisplayEventMerge();
};

// The event's weekly and daily rules.
class EventMergeDataController {
 public:
  static constexpr int kWeeklyTickets = 5;
  static constexpr int kAdsPerDay = 10;
  static constexpr const char* kIntroTutorial = "ShowEventMerge";

  // The weekly reset is due: now is at or past the midnight of `DayToReset`
  // (an empty or unreadable date is due at once).
  static bool CanResetData();
  // The weekly reset: the small board back to its starting layout, the daily
  // reset, the track and pity cleared, 5 tickets, the next reset a week on
  // and a new pack window. It does not save the game.
  static void ResetData();
  // The daily reset: the shop's first price, 10 ads and no ad cooldown.
  static void ResetDataDay();
  // At every opening of the panel: the daily reset on a new local date.
  static void SetupDataFirstTime();
  static void SetupDataWhenOpen();
  static bool IsNewDay();
  // A ticket bought with an ad starts the shop's cooldown.
  static void SetupDataAdsTimeStamp();
  // Seconds left of the ad cooldown, read from the clock (so a long pause
  // simply finds it over); 0 when none runs.
  static double dbCountDownAds();
  static void ResetBoard();
  // A merge on the small board: the track rises to the result's level minus 1.
  static void OnMiniMerge(int resultLevel);
};

// What the small board asks of the event panel, which registers it while it lives.
struct MergeEventBoardSeam {
  // The track's target moved (after a merge on the small board).
  std::function<void()> onTrackRaised;
  // An item was selected (null: deselected); a bubble shows the unlock popup.
  std::function<void(const IngameItemData*)> onSelect;
  // A producer tap on the main board paid a ticket (the HUD's badge follows).
  std::function<void()> onTicketEarned;

  static MergeEventBoardSeam& Current();
};

}  // namespace mk
