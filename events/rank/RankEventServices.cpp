#include "events/rank/RankEventServices.h"

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace mk {

namespace {
EventTableHolder& RankTable() {
  static EventTableHolder table("event_rank2_data");
  return table;
}
EventTableHolder& RankRows() {
  static EventTableHolder table("item_event_rank2_data");
  return table;
}
nlohmann::json& RankRowList() {
  static nlohmann::json rows = nlohmann::json::array();
  return rows;
}
EventTableHolder& OldRankTable() {
  static EventTableHolder table("event_rank_data");
  return table;
}
EventTableHolder& OldRankRows() {
  static EventTableHolder table("item_event_rank_data");
  return table;
}
}  // namespace

void ConfigWrapperRankEvent::LoadConfig() { RankTable().Load(); }
bool ConfigWrapperRankEvent::GetActiveEvent() { return RankTable().Flag("active"); }
int ConfigWrapperRankEvent::GetLevelOpenEvent() {
  const int level = RankTable().Int("level");
  return level == 0 ? 9 : level;
}
float ConfigWrapperRankEvent::GetPercentSpawnTicket() {
  return static_cast<float>(RankTable().Number("percentSpawnTicket"));
}
const EventTableHolder& ConfigWrapperRankEvent::Table() { return RankTable(); }

void ConfigWrapperItemEventRank::LoadDefaultItemEventRanksData() {
  RankRows().Load();
  const auto& table = RankRows().Table();
  if (table.is_object()) {
    auto it = table.find("rewards");
    if (it != table.end() && it->is_array() && !it->empty()) RankRowList() = *it;
    return;
  }
  engine::Log::Warning("[ConfigWrapperItemEventRank] Failed to parse EventRank2 config: not a record of rows");
  if (table.is_array() && !table.empty()) RankRowList() = table;
}
const nlohmann::json& ConfigWrapperItemEventRank::Rows() { return RankRowList(); }

bool EventRank2TicketSystem::IsEventRank2Active() { return false; }

void EventRankDataController::LoadDefaultEventRankData() { OldRankTable().Load(); }
int EventRankDataController::numPackLifeTime() { return OldRankTable().Int("time"); }
const EventTableHolder& EventRankDataController::Table() { return OldRankTable(); }

void ItemEventRankDataController::LoadDefaultItemEventRanksData() { OldRankRows().Load(); }
const nlohmann::json& ItemEventRankDataController::Rows() { return OldRankRows().List(""); }

bool EventRankController::CanDisPlayPackAfterOpen() {
  return engine::PreferenceStore::Current().GetInt("er_after_open", 0) == 1;
}

}  // namespace mk
