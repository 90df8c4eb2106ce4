#pragma once

#include "events/common/EventTableHolder.h"

namespace mk {

// The endless offer's pieces the rest of the game calls; until the offer is
// built it loads its tables and is never on offer.
class ConfigWrapperEventEndless {
 public:
  static void LoadConfig();  // "event_endless_data"
  static const EventTableHolder& Table();
};

class ConfigWrapperItemEventEndless {
 public:
  static void LoadConfig();  // "item_event_endless_data"
  static const EventTableHolder& Table();
};

class ConfigWrapperKeyEventEndless {
 public:
  static void LoadConfig();  // "item_key_endless_data"
  static const EventTableHolder& Table();
};

class DataWrapperEventEndless {
 public:
  // The endless keys, preference "KeySpecial_EndlessEvent".
  static int KeySpecial();
  static void SetKeySpecial(int value);
  // "FirstOpenEvent_EndlessEvent": the offer has started for this cycle.
  static int FirstOpenEvent();
};

class EventEndlessController {
 public:
  static bool CanDisplayPack();
};

}  // namespace mk
