#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/data/KeyValue.h"
#include "platform/JsonRecord.h"

namespace mk {

// A row of "task_data": one order of a level.
struct GameTask {
  std::string TaskID;
  int TaskType = 0;
  std::vector<KeyValue> UnlockRequirements;
  std::vector<KeyValue> CompleteCondition;
  std::string FunitureID;
  std::vector<KeyValue> Rewards;

  ENGINE_JSON_FIELDS(TaskID, TaskType, UnlockRequirements, CompleteCondition, FunitureID, Rewards)
};

// A row of "DailyTask".
struct DailyGameTask {
  mk::GameTask GameTask;
  int ItemType = 0;
  int LevelUnlock = 0;
  int SetNo = 0;
  int TimeLimit = 0;

  ENGINE_JSON_FIELDS(GameTask, ItemType, LevelUnlock, SetNo, TimeLimit)
};

// A row of "First_Drops_Data": the scripted first drops of one producer.
struct InitItemIDs {
  std::string ItemIDRoots;
  std::vector<std::string> DropIDs;

  ENGINE_JSON_FIELDS(ItemIDRoots, DropIDs)
};

// A row of "Level_Data".
struct PlayerLevelData {
  int Level = 0;
  int Exp = 0;
  std::vector<KeyValue> Rewards;
  std::vector<std::string> TaskRequire;
  std::string FunitureID;
  std::string StoryID;
  std::string IconID;

  ENGINE_JSON_FIELDS(Level, Exp, Rewards, TaskRequire, FunitureID, StoryID, IconID)
};

// A row of "Milestones_Data".
struct MilestonesData {
  int ID = 0;
  int Exp = 0;
  std::vector<KeyValue> Rewards;
  std::vector<int> LevelRequire;
  std::string IconID;

  ENGINE_JSON_FIELDS(ID, Exp, Rewards, LevelRequire, IconID)
};

// The single record "Double_Bubble_Config".
struct DoubleBubbleConfig {
  int UnlockLevelID = 0;
  std::vector<std::string> NoneDropBubble;
  std::vector<int> BasePercent;
  std::vector<int> PerLevel;
  std::vector<int> Max;
  int Change209_4_1_Percent = 0;
  int LuckyGiftPercent = 0;
  int MainTaskRequiredPercent = 0;
  int MainTaskRequiredItemTypeIDPercent = 0;
  std::vector<int> GemBonus;
  std::vector<int> GemBonusMax;
  int MaxDoubleBubble = 0;
  std::vector<KeyValue> LinkedItemTypeID;

  ENGINE_JSON_FIELDS(UnlockLevelID, NoneDropBubble, BasePercent, PerLevel, Max, Change209_4_1_Percent,
                     LuckyGiftPercent, MainTaskRequiredPercent, MainTaskRequiredItemTypeIDPercent, GemBonus,
                     GemBonusMax, MaxDoubleBubble, LinkedItemTypeID)
};

// A row of "Shop_Item_Config" (the freebies shop).
struct ShopItemConfig {
  std::string ID;
  std::vector<KeyValue> Cost;  // currency and amount
  int Ads = 0;
  int Type_ID = 0;
  int LevelThreshold = 0;
  int Limit = 0;

  // A copy of the first cost entry of that currency, or none.
  std::optional<KeyValue> GetCost(const std::string& costType) const;

  ENGINE_JSON_FIELDS(ID, Cost, Ads, Type_ID, LevelThreshold, Limit)
};

struct ShopItemData {
  std::string ID;
  int Slot = 0;
  KeyValue Cost;
  int Ads = 0;
  int Type_ID = 0;
  int Current = 0;

  ENGINE_JSON_FIELDS(ID, Slot, Cost, Ads, Type_ID, Current)
};

// Rows of "DiscoveryRewards", "MiniDiscoveryRewards" and "MiniDropItems": rewards by item level.
struct DiscoveryReward {
  int Level = 0;
  std::vector<KeyValue> Rewards;

  ENGINE_JSON_FIELDS(Level, Rewards)
};

struct MiniDiscoveryReward {
  int Level = 0;
  std::vector<KeyValue> Rewards;

  ENGINE_JSON_FIELDS(Level, Rewards)
};

struct MiniDropItem {
  int Level = 0;
  std::vector<KeyValue> Rewards;

  ENGINE_JSON_FIELDS(Level, Rewards)
};

}  // namespace mk
