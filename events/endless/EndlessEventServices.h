#pragma once

#include <string>
#include <vector>

#include "events/common/EventTableHolder.h"

namespace mk {

// The endless offer's configuration holders, saved progress and cycle under
// the names the rest of the game calls (its rules: EndlessOffer.h, its
// button and panel: EndlessHud.h, EndlessPanel.h).
class ConfigWrapperEventEndless {
 public:
  static void LoadConfig();  // "event_endless_data"
  static const EventTableHolder& Table();
  static int GetLevelUnlockEvent();  // 8 when the table gives 0
  static bool GetActiveEvent();
  static std::string GetDayStartEvent();
};

class ConfigWrapperItemEventEndless {
 public:
  static constexpr int kMaxOffers = 24;
  static void LoadConfig();  // "item_event_endless_data"
  static const EventTableHolder& Table();
  static int OfferCount();
};

class ConfigWrapperKeyEventEndless {
 public:
  static void LoadConfig();  // "item_key_endless_data"
  static const EventTableHolder& Table();
  // The milestones' key counts in order (three in a sound table).
  static std::vector<int> MilestoneKeys();
};

// Saved progress (suffix "EndlessEvent").
class DataWrapperEventEndless {
 public:
  // The endless keys, preference "KeySpecial_EndlessEvent".
  static int KeySpecial();
  static void SetKeySpecial(int value);
  // "FirstOpenEvent_EndlessEvent": the offer has started for this cycle.
  static int FirstOpenEvent();
  static void SetFirstOpenEvent(int value);
  static int CurrentLevelKey();
  static int CurrentLevel();
  static std::string DayToReset();
  static std::string DayToUnactive();
  static std::vector<int> ItemStatus();
  static std::string ChestFlagKey(int milestoneKeys);
};

class EventEndlessDataController {
 public:
  // A new cycle: shown until midnight five days on, reset from six days on;
  // keys, levels, statuses and chest flags back to the start.
  static void ResetData();
  static bool CanResetData();
  static bool UnactivePack();
  // The milestone level follows the key count after every change; a count at
  // or past the last milestone sets the last level.
  static void SetKeyEndless();
};

class EventEndlessController {
 public:
  static bool CanDisplayPack();
  // The gate passes, the cycle is not paused and the last chest is closed.
  static bool IsVisible();
};

}  // namespace mk
