#pragma once

#include <string>
#include <vector>

#include "core/data/KeyValue.h"
#include "platform/JsonRecord.h"

namespace mk {

// One row of the item table "Item_Data": an item kind with its merge result
// and, for producers, its drop table and recharge.
struct ItemDataBase {
  std::string ID;
  int ItemType = 0;
  int ItemLevel = 0;
  int ItemTypeID = 0;  // the chain
  int Rarity = 0;
  int Cost = 0;
  std::string MergeID;  // "" or "0" when the item does not merge
  std::string IconID;
  int SellPrice = 0;
  int SubType = 0;
  std::vector<KeyValue> SubTypeDrop;
  std::vector<KeyValue> SubTypeDropPoint;
  int MaxStackSubType = 0;
  int DropPerStackSubType = 0;
  int SubTypeRecharge = 0;
  std::vector<KeyValue> DropItem;       // item id and percent
  std::vector<KeyValue> DropItemPoint;  // item id and pity count
  int NumberDropPerStack = 0;
  int MaxStack = 0;
  int StackRecharge = 0;
  int SpeedUpCost = 0;
  std::string DropItemLastID;  // "999_999_999": the emptied producer vanishes

  ENGINE_JSON_FIELDS(ID, ItemType, ItemLevel, ItemTypeID, Rarity, Cost, MergeID, IconID, SellPrice, SubType,
                     SubTypeDrop, SubTypeDropPoint, MaxStackSubType, DropPerStackSubType, SubTypeRecharge,
                     DropItem, DropItemPoint, NumberDropPerStack, MaxStack, StackRecharge, SpeedUpCost,
                     DropItemLastID)

  // Whether items of the chain `itemTypeId` may carry the rank event's ticket
  // (the board draws it on new items, the rank event scores it).
  static bool CanGenerateRankTicket(int itemTypeId);
};

}  // namespace mk
