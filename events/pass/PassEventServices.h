#pragma once

#include <nlohmann/json.hpp>

#include "events/common/EventTableHolder.h"

namespace mk {

// The event-pass pieces the rest of the game calls. Until the passes are built
// they load their tables and report that no pass is on offer and nothing is bought.

// The merge-ticket pass's event record ("event_pass2_data").
class ConfigWrapperPassEvent {
 public:
  static void LoadConfig();
  static int GetLevelUnlockEvent();  // 8 when the table gives 0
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
};

// The task-ticket pass's event record ("event_pass_data", built-in only).
class EventPassDataController {
 public:
  static void LoadDefaultEventPassData();
  static int GetLevelOpenEvent();  // 8 when the table gives 0
  static const EventTableHolder& Table();
};

// The task-ticket pass's 30 level rows ("item_event_pass_data").
class ItemEventPassDataController {
 public:
  static void LoadDefaultItemEventPassData();
  static const nlohmann::json& ItemEventPass();
};

class DataWrapperPassEvent {
 public:
  // "NewTicket_PassEvent"; writing stores it at once.
  static int NewTicket();
  static void SetNewTicket(int value);
  // "IsBuyPackSuper_PassEvent" is not 0.
  static bool IsBuyPackSuper();
};

class NewEventPassController {
 public:
  static bool CanDisplayEventPass();
};

class EventPassController {
 public:
  // The preference "ep_after_open" holds 1.
  static bool CanDisPlayPackAfterOpen();
  static bool CanDisplayPack();
};

}  // namespace mk
