#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/data/KeyValue.h"
#include "events/common/EventTableHolder.h"

namespace engine {
class GameObject;
}

namespace mk {

struct IngameItemData;
struct ItemDataBase;

// The round-based rank event's record ("event_rank2_data"). A table whose
// round, event or tick length is not positive keeps the event off.
class ConfigWrapperRankEvent {
 public:
  static void LoadConfig();
  static bool GetActiveEvent();    // `active`, and only for a usable record
  static int GetLevelOpenEvent();  // 9 when the table gives 0
  static float GetPercentSpawnTicket();
  static int GetPackLifeTime(bool isTestMode = false);    // roundDuration
  static int GetTotalEventTime(bool isTestMode = false);  // totalEventDuration
  static int GetCountdownTime(bool isTestMode = false);   // cooldownDuration
  static int GetDeltaTime(bool isTestMode = false);       // botScoreInterval
  static std::string GetNameEvent();
  // The 19 first names the opponents are named from, in their fixed order.
  static std::vector<std::string> GetBotNameList();
  // The durations are usable (checked when the table loads).
  static bool IsConfigValid();
  // Why a record cannot run the event, or empty.
  static std::string Limits(const nlohmann::json& table);
  static const EventTableHolder& Table();
};

// One place's reward.
struct NewItemEventRankData {
  std::vector<KeyValue> Rewards;
};

// Its reward rows ("item_event_rank2_data"): a record with a list of rows, or
// a plain list of rows. Row 0 pays the 1st place.
class ConfigWrapperItemEventRank {
 public:
  static void LoadDefaultItemEventRanksData();
  // Parses a table text; nullopt (with the reason) when it is not one.
  static std::optional<std::vector<NewItemEventRankData>> ParseRows(const nlohmann::json& rows,
                                                                    std::string& why);
  // The row at `index`, or null outside the table.
  static const NewItemEventRankData* GetItemEventRankReward(int index);
  static int RowCount();
  static const nlohmann::json& Rows();
};

// Tickets on board items and the score of merging them.
class EventRank2TicketSystem {
 public:
  // The ticket window: unlocked level, an event in play and not done, and now
  // within the event's duration from its start.
  static bool IsEventRank2Active();
  // A new record's ticket roll while a round runs (`roll` in 0..1).
  static bool RollTicket(int itemTypeId, float roll);
  // The points a merge of these two sources scores (0 outside a round).
  static int MergeAmount(const IngameItemData& first, const IngameItemData& second);
  // Adds a merge's points to the player's score; returns them.
  static int OnMergeItems(const IngameItemData& first, const IngameItemData& second);
  // Clears every ticket of the main board's list and saves.
  static void ClearAllTicketsOnBoard();
};

struct DualRankData;

// The older rank event ("event_rank_data", built-in only, and
// "item_event_rank_data"): one-hour rounds against four opponents, scored by
// finished orders. It stays dormant: nothing opens its gate ("er_after_open" 1).
class EventRankDataController {
 public:
  static constexpr int kBots = 4;
  static constexpr int kRoundSeconds = 3600;
  static constexpr int kTickSeconds = 180;

  static void LoadDefaultEventRankData();
  static int numPackLifeTime();  // the round's length
  static int LifeTime();         // the event's lifetime (`time`, 604800 when 0)
  static const EventTableHolder& Table();
  // The opponents' first names.
  static std::vector<std::string> nameReady();

  // A new round: four opponents with distinct first names and numbers, every score 0.
  static void SetupDataFirstTime();
  // One opponents' tick: each gains by the player's score (1-3 up to 20, 4-6 up to 50, else 8-12).
  static void CongDiem();
  // At launch: the ticks between the last one and min(now, the round's end).
  static int CongDiemWhenLogin();
  // The ticks due by now, none at or after the round's end; marks the round done at its end.
  static int Poll();
  static std::vector<DualRankData> ArrangeDualRank();
  static int PlayerPlace();
  static bool RoundEnded();
  // Places 1 and 2 of an ended round claim once; false when refused.
  static bool ClaimReward();
  // A new round after a result (the claim mark cleared).
  static void Retry();
  // Puts the rules' clock on the persistent object: the catch-up at launch,
  // the ticks and the lifetime, each only while the gate is open.
  static void Attach(engine::GameObject* root);
};

class ItemEventRankDataController {
 public:
  static void LoadDefaultItemEventRanksData();
  static const nlohmann::json& Rows();
  // The reward row of a place index, or null.
  static const nlohmann::json* GetItemEventRankReward(int index);
};

class EventRankController {
 public:
  // The preference "er_after_open" is 1.
  static bool CanDisPlayPackAfterOpen();
  // Opens the gate and starts the lifetime (no caller: the event is dormant).
  static void SetPackLifeTimeAndTimeStamp();
  // The date window, the switch and the level (no caller either).
  static bool CanDisplayPack();
  // Ends the gate once the lifetime is over ("er_after_open" 2); true when it ended.
  static bool CheckLifeTime();
  // The developer's +20 points, only where cheats are allowed.
  static bool DebugAddPoints();
};

}  // namespace mk
