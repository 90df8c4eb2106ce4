#pragma once

#include "events/common/EventTableHolder.h"

namespace mk {

// The merge event's pieces the rest of the game calls; until it is built it
// loads its table, keeps its counters and is never on offer.
class ConfigWrapperMergeEvent {
 public:
  static void LoadConfig();  // "event_merge_data"
  static int GetLevelUnlockEvent();
  static int GetPercentTicket();
  static const EventTableHolder& Table();
};

// The event's counters in the preference store (0 when absent).
class DataWrapperMergeEvent {
 public:
  static int Ticket();  // "Ticket_MergeEvent"
  static void SetTicket(int value);
  static int TicketClick();  // "TicketClick_MergeEvent"
  static void SetTicketClick(int value);
  static int NewReward();  // "NewReward_MergeEvent"
  static void SetNewReward(int value);
  static int CurrentReward();  // "CurrentReward_MergeEvent"
  static void SetCurrentReward(int value);
};

class EventMergeController {
 public:
  static bool CanDisplayEventMerge();
};

}  // namespace mk
