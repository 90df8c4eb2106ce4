#pragma once

// The key of every game table: the remote-configuration key and the name of
// its built-in file "<key>.json" in the content folder. Each is written out
// only here; the folder that owns a table lists it with its rule and checks
// in its table list (TableRegistry).

namespace mk::TableKeys {

// Items and chains.
inline constexpr char Item_Data[] = "Item_Data";
inline constexpr char Info_Max_Level[] = "Info_Max_Level";
// Orders, levels and the restaurant.
inline constexpr char Level_Data[] = "Level_Data";
inline constexpr char task_data[] = "task_data";
inline constexpr char Milestones_Data[] = "Milestones_Data";
inline constexpr char decoration_data[] = "decoration_data";
inline constexpr char DailyTask[] = "DailyTask";
inline constexpr char DailyMissions[] = "DailyMissions";
// The board.
inline constexpr char First_Board_Data[] = "First_Board_Data";
inline constexpr char First_Drops_Data[] = "First_Drops_Data";
inline constexpr char Double_Bubble_Config[] = "Double_Bubble_Config";
inline constexpr char DiscoveryList[] = "DiscoveryList";
inline constexpr char MiniDiscoveryList[] = "MiniDiscoveryList";
inline constexpr char DiscoveryRewards[] = "DiscoveryRewards";
inline constexpr char MiniDiscoveryRewards[] = "MiniDiscoveryRewards";
inline constexpr char MiniDropItems[] = "MiniDropItems";
inline constexpr char Buy_Slot[] = "Buy_Slot";
inline constexpr char collectible_data[] = "collectible_data";
// The shop and the store.
inline constexpr char Shop_Item_Config[] = "Shop_Item_Config";
inline constexpr char IAP_Config[] = "IAP_Config";
inline constexpr char relax_corner[] = "relax_corner";
// Start-up records and the player segments.
inline constexpr char new_update[] = "new_update";
inline constexpr char show_pack_for_ios[] = "show_pack_for_ios";
inline constexpr char version_data[] = "version_data";
inline constexpr char remote_CMP[] = "remote_CMP";
inline constexpr char test_ids[] = "test_ids";
inline constexpr char Player_Classify_Data[] = "Player_Classify_Data";
// The live events.
inline constexpr char event_pass_data[] = "event_pass_data";
inline constexpr char item_event_pass_data[] = "item_event_pass_data";
inline constexpr char event_pass2_data[] = "event_pass2_data";
inline constexpr char item_event_pass2_data[] = "item_event_pass2_data";
inline constexpr char event_endless_data[] = "event_endless_data";
inline constexpr char item_event_endless_data[] = "item_event_endless_data";
inline constexpr char item_key_endless_data[] = "item_key_endless_data";
inline constexpr char event_rank_data[] = "event_rank_data";
inline constexpr char item_event_rank_data[] = "item_event_rank_data";
inline constexpr char event_rank2_data[] = "event_rank2_data";
inline constexpr char item_event_rank2_data[] = "item_event_rank2_data";
inline constexpr char event_spin_data[] = "event_spin_data";
inline constexpr char item_event_spin_data[] = "item_event_spin_data";
inline constexpr char event_merge_data[] = "event_merge_data";
inline constexpr char event_merge_board[] = "event_merge_board";
inline constexpr char event_daily_reward_data[] = "event_daily_reward_data";
inline constexpr char item_daily_reward_data[] = "item_daily_reward_data";

}  // namespace mk::TableKeys
