#pragma once

// The key of every game table: the remote-configuration key and the name of
// its built-in file "<key>.json" in the content folder, with the record it is
// read into. Each is written out only once: here, or, for a record of a
// higher folder, in that folder's keys header (progression/daily/DailyTableKeys.h,
// monetization/store/StoreTableKeys.h). The folder that owns a table lists it
// with its rule and checks in its table list (TableRegistry).

#include <string>
#include <vector>

#include "core/tables/TableKey.h"

namespace mk {

struct Collectibles;
struct DailyGameTask;
struct DecorationCollection;
struct DiscoveryReward;
struct DoubleBubbleConfig;
struct GameTask;
struct IngameItemData;
struct InitItemIDs;
struct ItemDataBase;
struct KeyValueMaxLevel;
struct MilestonesData;
struct MiniDiscoveryReward;
struct MiniDropItem;
struct NewUpdateData;
struct PlayerClassifyData;
struct PlayerLevelData;
struct RemoteCMP;
struct ShopItemConfig;
struct ShowPackForIOSReview;
struct TestIdCollection;
struct VersionApp;

}  // namespace mk

namespace mk::TableKeys {

// Items and chains.
inline constexpr MappedTableKey<std::vector<ItemDataBase>> Item_Data{"Item_Data"};
inline constexpr MappedTableKey<std::vector<KeyValueMaxLevel>> Info_Max_Level{"Info_Max_Level"};
// Orders, levels and the restaurant.
inline constexpr MappedTableKey<std::vector<PlayerLevelData>> Level_Data{"Level_Data"};
inline constexpr MappedTableKey<std::vector<GameTask>> task_data{"task_data"};
inline constexpr MappedTableKey<std::vector<MilestonesData>> Milestones_Data{"Milestones_Data"};
inline constexpr RecordTableKey<DecorationCollection> decoration_data{"decoration_data"};
inline constexpr MappedTableKey<std::vector<DailyGameTask>> DailyTask{"DailyTask"};
// The board.
inline constexpr MappedTableKey<std::vector<IngameItemData>> First_Board_Data{"First_Board_Data"};
inline constexpr MappedTableKey<std::vector<InitItemIDs>> First_Drops_Data{"First_Drops_Data"};
inline constexpr MappedTableKey<DoubleBubbleConfig> Double_Bubble_Config{"Double_Bubble_Config"};
inline constexpr MappedTableKey<std::vector<std::string>> DiscoveryList{"DiscoveryList"};
inline constexpr MappedTableKey<std::vector<std::string>> MiniDiscoveryList{"MiniDiscoveryList"};
inline constexpr MappedTableKey<std::vector<DiscoveryReward>> DiscoveryRewards{"DiscoveryRewards"};
inline constexpr MappedTableKey<std::vector<MiniDiscoveryReward>> MiniDiscoveryRewards{
    "MiniDiscoveryRewards"};
inline constexpr MappedTableKey<std::vector<MiniDropItem>> MiniDropItems{"MiniDropItems"};
inline constexpr MappedTableKey<std::vector<int>> Buy_Slot{"Buy_Slot"};
inline constexpr RecordTableKey<Collectibles> collectible_data{"collectible_data"};
// The shop.
inline constexpr MappedTableKey<std::vector<ShopItemConfig>> Shop_Item_Config{"Shop_Item_Config"};
// Start-up records and the player segments.
inline constexpr RecordTableKey<NewUpdateData> new_update{"new_update"};
inline constexpr RecordTableKey<ShowPackForIOSReview> show_pack_for_ios{"show_pack_for_ios"};
inline constexpr RecordTableKey<VersionApp> version_data{"version_data"};
inline constexpr RecordTableKey<RemoteCMP> remote_CMP{"remote_CMP"};
inline constexpr RecordTableKey<TestIdCollection> test_ids{"test_ids"};
inline constexpr RecordTableKey<PlayerClassifyData> Player_Classify_Data{"Player_Classify_Data"};
// The live events, whose holders read the text.
inline constexpr TextTableKey event_pass_data{"event_pass_data"};
inline constexpr TextTableKey item_event_pass_data{"item_event_pass_data"};
inline constexpr TextTableKey event_pass2_data{"event_pass2_data"};
inline constexpr TextTableKey item_event_pass2_data{"item_event_pass2_data"};
inline constexpr TextTableKey event_endless_data{"event_endless_data"};
inline constexpr TextTableKey item_event_endless_data{"item_event_endless_data"};
inline constexpr TextTableKey item_key_endless_data{"item_key_endless_data"};
inline constexpr TextTableKey event_rank_data{"event_rank_data"};
inline constexpr TextTableKey item_event_rank_data{"item_event_rank_data"};
inline constexpr TextTableKey event_rank2_data{"event_rank2_data"};
inline constexpr TextTableKey item_event_rank2_data{"item_event_rank2_data"};
inline constexpr TextTableKey event_spin_data{"event_spin_data"};
inline constexpr TextTableKey item_event_spin_data{"item_event_spin_data"};
inline constexpr TextTableKey event_merge_data{"event_merge_data"};
inline constexpr TextTableKey event_merge_board{"event_merge_board"};
inline constexpr TextTableKey event_daily_reward_data{"event_daily_reward_data"};
inline constexpr TextTableKey item_daily_reward_data{"item_daily_reward_data"};

}  // namespace mk::TableKeys
