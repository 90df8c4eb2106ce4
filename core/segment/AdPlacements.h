#pragma once

#include <array>
#include <string_view>

namespace mk::AdPlacements {

// The rewarded placements whose views are counted (OnWatchAdsCompleted): each
// is limited only by its row in every segment of "Player_Classify_Data", so the
// callers name them from here and the table check asks for exactly these rows.
inline constexpr const char* Relax = "Ad_Relax";
inline constexpr const char* EnergyItem = "Ad_EnergyItem";
inline constexpr const char* ShopRefresh = "Ad_ShopRefresh";
inline constexpr const char* FreeItem = "Ad_FreeItem";
inline constexpr const char* Gem = "Ad_Gem";
inline constexpr const char* Coin = "Ad_Coin";
inline constexpr const char* ItemRecharge = "Ad_ItemRecharge";
inline constexpr const char* Bubble = "Ad_Bubble";
inline constexpr const char* LuckygiftBubble = "Ad_Luckygift_Bubble";
inline constexpr const char* LuckygiftMap = "Ad_Luckygift_Map";
inline constexpr const char* MilestoneX2 = "MilestoneX2";
inline constexpr const char* LevelUpx2 = "LevelUpx2";
// The shop's daily supplies; their names are also once-a-day preference marks.
inline constexpr const char* GetFree = "Get_Free";
inline constexpr const char* DailySkip = "Ad_Daily_Skip";
inline constexpr const char* EnergyChest = "Ad_EnergyChest";
inline constexpr const char* EnergyChest1 = "Ad_EnergyChest_1";
inline constexpr const char* EnergyChest2_22 = "Ad_EnergyChest_2_22";
inline constexpr const char* EnergyChest2_23 = "Ad_EnergyChest_2_23";
// The coin jar of each supply tier 0 to 2.
inline constexpr std::array<const char*, 3> CoinDaily = {"Coin_Daily_0", "Coin_Daily_1", "Coin_Daily_2"};

inline constexpr std::array<std::string_view, 21> kCounted = {
    Relax,       EnergyItem,      ShopRefresh,     FreeItem,        Gem,          Coin,         ItemRecharge,
    Bubble,      LuckygiftBubble, LuckygiftMap,    MilestoneX2,     LevelUpx2,    GetFree,      DailySkip,
    EnergyChest, EnergyChest1,    EnergyChest2_22, EnergyChest2_23, CoinDaily[0], CoinDaily[1], CoinDaily[2]};

}  // namespace mk::AdPlacements
