#pragma once

#include <nlohmann/json.hpp>

#include "events/common/EventTableHolder.h"

namespace mk {

// The spin wheel's pieces the rest of the game calls; until it is built it
// loads its tables and is never on offer.
class EventSpinDataController {
 public:
  static void LoadDefaultEventSpinData();  // "event_spin_data"
  static int GetLevelUnlockEvent();
  static const EventTableHolder& Table();
};

class ItemEventSpinDataController {
 public:
  static void LoadDefaultItemEventSpinsData();  // "item_event_spin_data"
  static const nlohmann::json& Slots();
};

class EventSpinController {
 public:
  static bool CanDisplayPack();
};

}  // namespace mk
