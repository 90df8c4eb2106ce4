#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "events/common/EventTableHolder.h"

namespace mk {

// The configuration holders and saved progress of the two season passes,
// under the names the rest of the game calls.

// The merge-ticket pass's event record ("event_pass2_data").
class ConfigWrapperPassEvent {
 public:
  static void LoadConfig();
  static int GetLevelUnlockEvent();   // 8 when the table gives 0
  static int GetTimeForLimitEvent();  // 1728000 when the table gives 0
  static bool GetActiveEvent();
  static std::string GetDayStartEvent();
  static const EventTableHolder& Table();
};

// The merge-ticket pass's level rows ("item_event_pass2_data").
class ConfigWrapperItemEventPassController {
 public:
  static ConfigWrapperItemEventPassController& instance();
  static void LoadConfig();
  // The row at `index` of the level rows, null when there is none.
  const nlohmann::json* GetItemEventPassData(int index) const;
  int RowCount() const;
  static const nlohmann::json& Rows();
};

// The task-ticket pass's event record ("event_pass_data", built-in only).
class EventPassDataController {
 public:
  static void LoadDefaultEventPassData();
  static int GetLevelOpenEvent();     // 8 when the table gives 0
  static int GetTimeForLimitEvent();  // 1728000 when the table gives 0
  static bool GetActiveEvent();
  static std::string GetDayStartEvent();
  static std::string GetDayEndEvent();
  static const EventTableHolder& Table();
};

// The task-ticket pass's 30 level rows ("item_event_pass_data").
class ItemEventPassDataController {
 public:
  static void LoadDefaultItemEventPassData();
  static const nlohmann::json& ItemEventPass();
};

// The merge-ticket pass's saved progress (suffix "PassEvent").
class DataWrapperPassEvent {
 public:
  static constexpr int kLevels = 30;
  enum Track { Free = 0, Vip = 1, Super = 2 };

  // "NewTicket_PassEvent"; writing stores it at once.
  static int NewTicket();
  static void SetNewTicket(int value);
  static int NewLevel();
  static void SetNewLevel(int value);
  static int CurrentTicket();
  static void SetCurrentTicket(int value);
  static int CurrentLevel();
  static void SetCurrentLevel(int value);
  static std::string DayToReset();
  static void SetDayToReset(const std::string& date);
  static int FirstOpenPopup();
  static void SetFirstOpenPopup(int value);
  // "IsBuyPackVip_PassEvent" / "IsBuyPackSuper_PassEvent" are not 0.
  static bool IsBuyPackVip();
  static bool IsBuyPackSuper();
  static void SetBuyPack(Track track, bool owned);

  static std::vector<int> ItemStatus(Track track);
  static void SetItemStatus(Track track, int index, int status);
  static void ResetItemStatuses();
  static const char* StatusKey(Track track);
};

class NewEventPassController {
 public:
  // Started (dayStart), unlocked (level) and switched on.
  static bool CanDisplayEventPass();
  // The restaurant's introduction: opens the pass with its start layer and
  // records "ShowEventPass2", only when it could show (unlocked, no pass
  // panel already open). True when it showed.
  static bool ShowIntroduction();
};

class EventPassController {
 public:
  // The preference "ep_after_open" holds 1 and the lifetime has not run out
  // (a lifetime found over is ended here, whichever screen asks).
  static bool CanDisPlayPackAfterOpen();
  // Within the window [dayStart, dayEnd), switched on and unlocked.
  static bool CanDisplayPack();
  // The restaurant's introduction: starts the lifetime, opens the pass and
  // records "ShowEventPass", only when it could show. True when it showed.
  static bool ShowIntroduction();
};

}  // namespace mk
