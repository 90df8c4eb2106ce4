/*
 * Reads and checks the rank events' tables and scores merges of board items that carry tickets.
 * The newer event's settings are validated by one set of limits, and a record that fails them
 * keeps the event off; its reward rows are parsed into a separate list that lookups use. The
 * ticket system combines those settings with the stored event state and the round manager to
 * decide whether a ticket appears and what a merge is worth. Load the tables before asking for
 * settings or rewards.
 */
#include "events/rank/RankEventServices.h"

#include "board/BoardRules.h"
#include "core/audio/AudioController.h"
#include "core/store/DataController.h"
#include "core/tables/TableKeys.h"
#include "core/util/NumberText.h"
#include "events/common/EventProgressStore.h"
#include "events/common/EventTime.h"
#include "events/rank/DataWrapperRankEvent.h"
#include "events/rank/EventRank2RoundManager.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace mk {

namespace {

using D = DataWrapperRankEvent;

// Built on first use, so the order in which source files start up does not matter. Limits is
// handed to the holder as the table's check.
EventTableHolder& RankTable() {
  static EventTableHolder table(TableKeys::event_rank2_data, ConfigWrapperRankEvent::Limits);
  return table;
}
// The parsed rewards, kept apart from the raw table in RankRows. The list is replaced only after a
// full successful parse, so a bad table leaves the earlier rows in place.
std::vector<NewItemEventRankData>& RankRowList() {
  static std::vector<NewItemEventRankData> rows;
  return rows;
}
EventTableHolder& RankRows() {
  static EventTableHolder table(TableKeys::item_event_rank2_data);
  return table;
}
EventTableHolder& OldRankTable() {
  static EventTableHolder table(TableKeys::event_rank_data);
  return table;
}
EventTableHolder& OldRankRows() {
  static EventTableHolder table(TableKeys::item_event_rank_data);
  return table;
}

// Returns the reason for a refusal, or an empty string when the field is fine. A missing field, a
// fraction such as 60.5, zero and anything above 31536000 are all refused.
std::string PositiveInt(const nlohmann::json& t, const char* field) {
  auto it = t.find(field);
  if (it == t.end() || !it->is_number_integer() || it->get<long long>() <= 0 ||
      it->get<long long>() > 31536000)
    return std::string(field) + " is not a positive whole number of seconds";
  return {};
}

}  // namespace

std::string ConfigWrapperRankEvent::Limits(const nlohmann::json& t) {
  if (!t.is_object()) return "is not a record";
  // These fields are required and must be checked first: the comparison of durations further down
  // reads two of them without testing that they exist.
  for (const char* field : {"roundDuration", "totalEventDuration", "botScoreInterval"})
    if (auto why = PositiveInt(t, field); !why.empty()) return why;
  // The cooldown may be left out or be 0, which the three lengths above may not.
  if (t.contains("cooldownDuration") &&
      (!t["cooldownDuration"].is_number_integer() || t["cooldownDuration"].get<long long>() < 0))
    return "cooldownDuration is not a whole number of seconds";
  // The event must hold at least one full round: a 3600 s round in a 3600 s event passes, in a
  // 3000 s event it does not.
  if (t["totalEventDuration"].get<long long>() < t["roundDuration"].get<long long>())
    return "totalEventDuration is shorter than one round";
  if (t.contains("percentSpawnTicket")) {
    const auto& p = t["percentSpawnTicket"];
    if (!p.is_number() || p.get<double>() < 0 || p.get<double>() > 1)
      return "percentSpawnTicket is not within 0 to 1";
  }
  if (t.contains("active") && !t["active"].is_boolean()) return "active is not a flag";
  if (t.contains("level") && !t["level"].is_number_integer()) return "level is not a whole number";
  return {};
}

void ConfigWrapperRankEvent::LoadConfig() {
  RankTable().Load();
  if (const auto why = Limits(RankTable().Table()); !why.empty())
    engine::Log::Error("[ConfigWrapperRankEvent] the rank event stays off: {}", why);
}
// The limits are checked again on each call, so the answer follows the table as it stands now.
// GetActiveEvent adds the switch on top of this.
bool ConfigWrapperRankEvent::IsConfigValid() {
  return RankTable().IsLoaded() && Limits(RankTable().Table()).empty();
}
bool ConfigWrapperRankEvent::GetActiveEvent() { return IsConfigValid() && RankTable().Flag("active"); }
int ConfigWrapperRankEvent::GetLevelOpenEvent() {
  const int level = RankTable().Int("level");
  return level == 0 ? 9 : level;
}
float ConfigWrapperRankEvent::GetPercentSpawnTicket() {
  return static_cast<float>(RankTable().Number("percentSpawnTicket"));
}
// The four duration getters ignore their test-mode argument and return the table's seconds in both
// modes.
int ConfigWrapperRankEvent::GetPackLifeTime(bool) { return RankTable().Int("roundDuration"); }
int ConfigWrapperRankEvent::GetTotalEventTime(bool) { return RankTable().Int("totalEventDuration"); }
int ConfigWrapperRankEvent::GetCountdownTime(bool) { return RankTable().Int("cooldownDuration"); }
int ConfigWrapperRankEvent::GetDeltaTime(bool) { return RankTable().Int("botScoreInterval"); }
std::string ConfigWrapperRankEvent::GetNameEvent() {
  const auto& t = RankTable().Table();
  return t.is_object() && t.contains("nameEvent") && t["nameEvent"].is_string()
             ? t["nameEvent"].get<std::string>()
             : "";
}
std::vector<std::string> ConfigWrapperRankEvent::GetBotNameList() {
  return {"Alma", "Bruno", "Celia", "Dario", "Elena", "Felix", "Greta", "Hugo", "Ines", "Jonas",
          "Kira", "Luca",  "Mira",  "Nico",  "Olga",  "Pablo", "Rosa",  "Sami", "Tilda"};
}
const EventTableHolder& ConfigWrapperRankEvent::Table() { return RankTable(); }

// All or nothing: the first bad row or reward sets `why` and drops everything parsed so far. An
// empty Rewards list is accepted and gives that place nothing.
std::optional<std::vector<NewItemEventRankData>> ConfigWrapperItemEventRank::ParseRows(
    const nlohmann::json& rows, std::string& why) {
  if (!rows.is_array()) {
    why = "the rows are not a list";
    return std::nullopt;
  }
  std::vector<NewItemEventRankData> out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    if (!row.is_object() || !row.contains("Rewards") || !row["Rewards"].is_array()) {
      why = "row " + std::to_string(i) + " has no list of Rewards";
      return std::nullopt;
    }
    NewItemEventRankData entry;
    for (const auto& kv : row["Rewards"]) {
      int value = 0;
      // The order of these tests matters, since each one makes the next read valid. The count must
      // be text holding a whole number of 0 or more: "5" passes, while the bare number 5 and "-1"
      // are refused.
      if (!kv.is_object() || !kv.contains("Key") || !kv["Key"].is_string() || !kv.contains("Value") ||
          !kv["Value"].is_string() || !NumberText::TryParseInt(kv["Value"].get<std::string>(), value) ||
          value < 0) {
        why = "row " + std::to_string(i) + " has a reward that is not a key with a count";
        return std::nullopt;
      }
      entry.Rewards.emplace_back(kv["Key"].get<std::string>(), kv["Value"].get<std::string>());
    }
    out.push_back(std::move(entry));
  }
  return out;
}

void ConfigWrapperItemEventRank::LoadDefaultItemEventRanksData() {
  RankRows().Load();
  const auto& table = RankRows().Table();
  std::string why;
  // A record keeps its rows under "rewards"; anything else is tried as a plain list, after a
  // warning that is logged even if that list then parses.
  if (table.is_object()) {
    auto it = table.find("rewards");
    // A record without its list (or with null) keeps the table as it was.
    if (it == table.end() || it->is_null()) return;
    if (auto rows = ParseRows(*it, why)) {
      RankRowList() = std::move(*rows);
    } else {
      engine::Log::Error("[ConfigWrapperItemEventRank] Failed to parse EventRank2 config: {}", why);
    }
    return;
  }
  engine::Log::Warning(
      "[ConfigWrapperItemEventRank] Failed to parse EventRank2 config: not a record of rows");
  if (auto rows = ParseRows(table, why)) {
    RankRowList() = std::move(*rows);
  } else {
    engine::Log::Error("[ConfigWrapperItemEventRank] the plain list of rows does not parse either: {}", why);
  }
}
// The pointer goes into the current list, so it must not be kept across a reload, which replaces
// the rows.
const NewItemEventRankData* ConfigWrapperItemEventRank::GetItemEventRankReward(int index) {
  const auto& rows = RankRowList();
  return index >= 0 && index < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(index)]
                                                             : nullptr;
}
int ConfigWrapperItemEventRank::RowCount() { return static_cast<int>(RankRowList().size()); }
const nlohmann::json& ConfigWrapperItemEventRank::Rows() { return RankRows().List("rewards"); }

bool EventRank2TicketSystem::IsEventRank2Active() {
  auto* data = DataController::Existing();
  // Without game data the level counts as 0, which keeps the window shut for any opening level
  // above 0.
  const int level = data && data->gameData ? data->gameData->Level : 0;
  // Asks for a valid record, not for the `active` switch, so switching the event off does not by
  // itself close a window already open.
  if (level < ConfigWrapperRankEvent::GetLevelOpenEvent() || !ConfigWrapperRankEvent::IsConfigValid())
    return false;
  if (D::CurrentRound() < 1 || D::DualRankDone() || D::IsUnset(D::ER2_EVENT_START_TIME)) return false;
  // The last second is included: an event started at 1000 and lasting 7200 s is still open at
  // 8200.
  return EventTime::Now() <= D::EventStartTime() + ConfigWrapperRankEvent::GetTotalEventTime();
}

bool EventRank2TicketSystem::RollTicket(int itemTypeId, float roll) {
  auto* rounds = EventRank2RoundManager::instance();
  // With a chance of 0.25, a roll of 0.2 gives a ticket and 0.3 does not; a roll equal to the
  // chance does.
  return rounds && rounds->roundStatus == RoundStatus::InProgress &&
         BoardRules::CanGenerateRankTicket(itemTypeId) &&
         roll <= ConfigWrapperRankEvent::GetPercentSpawnTicket();
}

int EventRank2TicketSystem::MergeAmount(const IngameItemData& first, const IngameItemData& second) {
  auto* rounds = EventRank2RoundManager::instance();
  if (!IsEventRank2Active() || !rounds || rounds->roundStatus != RoundStatus::InProgress) return 0;
  if (!first.IsHaveItemRank && !second.IsHaveItemRank) return 0;
  auto* data = DataController::Existing();
  if (!data) return 0;
  // A kind the data does not know counts as level 0, so it adds no points instead of failing.
  auto level = [data](const IngameItemData& r) {
    const ItemDataBase* kind = data->GetItemDataBase(r.ID);
    return kind ? kind->ItemLevel : 0;
  };
  // Each source pays its own level only if it carries a ticket. Two level 3 items score 6 when
  // both have one and 3 when just one does.
  return (first.IsHaveItemRank ? level(first) : 0) + (second.IsHaveItemRank ? level(second) : 0);
}

int EventRank2TicketSystem::OnMergeItems(const IngameItemData& first, const IngameItemData& second) {
  // Neither item is changed here, so removing the tickets of merged items is left to the caller.
  const int amount = MergeAmount(first, second);
  if (amount <= 0) return 0;
  D::SetPlayerScore(D::PlayerScore() + amount);
  EventProgressStore::Save();
  // One collect sound per gain.
  if (auto* audio = AudioController::Instance()) audio->PlaySoundGamePlay("sfx_collect_coins");
  return amount;
}

void EventRank2TicketSystem::ClearAllTicketsOnBoard() {
  auto* data = DataController::Existing();
  if (!data || !data->gameData) return;
  // The flags are part of the game data, which is why this saves through DataController and not
  // through the event store that holds the scores.
  for (auto& item : data->gameData->IIDOnBoard) item.IsHaveItemRank = false;
  data->SaveData(false);
}

void EventRankDataController::LoadDefaultEventRankData() { OldRankTable().Load(); }
// The round length is a constant of the code; only the event's lifetime is read from the table.
int EventRankDataController::numPackLifeTime() { return kRoundSeconds; }
int EventRankDataController::LifeTime() {
  const int time = OldRankTable().Int("time");
  return time == 0 ? 604800 : time;
}
const EventTableHolder& EventRankDataController::Table() { return OldRankTable(); }

void ItemEventRankDataController::LoadDefaultItemEventRanksData() { OldRankRows().Load(); }
const nlohmann::json& ItemEventRankDataController::Rows() { return OldRankRows().List(""); }
const nlohmann::json* ItemEventRankDataController::GetItemEventRankReward(int index) {
  const auto& rows = Rows();
  return index >= 0 && index < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(index)]
                                                             : nullptr;
}

}  // namespace mk
