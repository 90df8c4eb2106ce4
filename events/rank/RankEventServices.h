#pragma once

#include <nlohmann/json.hpp>

#include "events/common/EventTableHolder.h"

namespace mk {

// The rank events' pieces the rest of the game calls; until the events are
// built they load their tables and no round is ever in progress.

// The round-based rank event's record ("event_rank2_data").
class ConfigWrapperRankEvent {
 public:
  static void LoadConfig();
  static bool GetActiveEvent();
  static int GetLevelOpenEvent();  // 9 when the table gives 0
  static float GetPercentSpawnTicket();
  static const EventTableHolder& Table();
};

// Its reward rows ("item_event_rank2_data"): a record with a list of rows, or
// a plain list of rows.
class ConfigWrapperItemEventRank {
 public:
  static void LoadDefaultItemEventRanksData();
  static const nlohmann::json& Rows();
};

class EventRank2TicketSystem {
 public:
  static bool IsEventRank2Active();
};

// The older rank event ("event_rank_data", built-in only, and "item_event_rank_data").
class EventRankDataController {
 public:
  static void LoadDefaultEventRankData();
  static int numPackLifeTime();
  static const EventTableHolder& Table();
};

class ItemEventRankDataController {
 public:
  static void LoadDefaultItemEventRanksData();
  static const nlohmann::json& Rows();
};

class EventRankController {
 public:
  // The preference "er_after_open" is 1.
  static bool CanDisPlayPackAfterOpen();
};

}  // namespace mk
