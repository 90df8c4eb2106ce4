#pragma once

namespace mk {

struct GameData;

// After a start whose preference store was damaged, moved aside and begun
// empty: says once, in the log and in the analytics, which groups of
// preferences were lost and what the save lets the game rebuild (the player
// level now; purchases the store has not confirmed yet are marked again when
// the store delivers them once more, and journaled event claims are completed
// by the load).
class PreferenceLossReport {
 public:
  static constexpr const char* kLostGroups = "consent,purchases,live_events,order_queues,settings";

  // Does nothing when this start's store opened as it was, or was reported.
  static void AfterLoad(const GameData& data);
};

}  // namespace mk
