#pragma once

#include <string>
#include <vector>

#include "core/data/KeyValue.h"
#include "core/data/Point.h"
#include "platform/JsonRecord.h"

namespace mk {

enum class ITEM_STATUS {
  NONE = 0,
  DOUBLE_BUBBLE = 1,
  COBWEBBED = 2,
  SEAL_CARTON = 3,
  SEAL_TO_NONE = 4,
};

// A new unique item instance id: a random GUID as 32 lower-case hexadecimal
// digits without separators.
std::string NewInstanceID();

// One item placed on a board, in the inventory or in the incoming queue.
struct IngameItemData {
  std::string ID;  // item id: type id, type and level joined by "_"
  mk::Point Point;
  std::string InstanceID;
  mk::ITEM_STATUS ITEM_STATUS = mk::ITEM_STATUS::NONE;
  std::vector<KeyValue> DropItemPoint;  // pity counters of the drops
  int Stack = 0;
  int CurrentItemCandrop = 0;
  double DropItemTimeStamp = 0;
  std::vector<KeyValue> SubTypeDropPoint;
  int StackSubType = 0;
  double SubTypeDropTimeStamp = 0;
  int CurrentSubTypeItemCandrop = 0;
  double BubbleTimeStamp = 0;
  double InInventoryTimeStamp = 0;
  int UnlockStart = 0;  // chest: 0 closed, 1 opening, 2 open
  bool IsHaveItemRank = false;

  // Both make a fresh instance id; a record read from a table without an
  // "InstanceID" key keeps it.
  IngameItemData();
  IngameItemData(std::string id, mk::Point point);

  ENGINE_JSON_FIELDS(ID, Point, InstanceID, ITEM_STATUS, DropItemPoint, Stack, CurrentItemCandrop,
                     DropItemTimeStamp, SubTypeDropPoint, StackSubType, SubTypeDropTimeStamp,
                     CurrentSubTypeItemCandrop, BubbleTimeStamp, InInventoryTimeStamp, UnlockStart,
                     IsHaveItemRank)
};

}  // namespace mk
