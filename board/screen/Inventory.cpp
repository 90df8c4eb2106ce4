/*
 * Moves item records between the board and the stored list, and prices the next slot. Store runs
 * its checks, copies the live record, inserts the copy in order and then takes the item off the
 * board; TakeOut goes the other way and spawns the record on a free cell. InInventoryTimeStamp
 * links the two: Store sets it, ShiftStamps reads it, and TakeOut zeroes it afterwards. The list
 * and slot count belong to the caller.
 */
#include "board/screen/Inventory.h"

#include <algorithm>

#include "board/BoardEnvironment.h"
#include "board/BoardModel.h"
#include "platform/Log.h"

namespace mk::Inventory {

StoreResult Store(BoardModel& board, std::vector<IngameItemData>& inventory, int slots,
                  const std::string& instanceId) {
  IngameItemData* live = board.Find(instanceId);
  if (!live || live->ITEM_STATUS != ITEM_STATUS::NONE) return StoreResult::Refused;
  if (static_cast<int>(inventory.size()) >= slots) return StoreResult::Full;
  BoardEnvironment& env = board.env();
  const ItemDataBase* kind = env.GetItemDataBase(live->ID);
  if (kind && kind->ItemType == 6 && live->UnlockStart == 1) return StoreResult::OpeningChest;
  // The copy is what gets stored; live is not used again once the item leaves the board.
  IngameItemData record = *live;
  record.Point = kStoredPoint;
  record.InInventoryTimeStamp = env.Now();
  if (record.UnlockStart == 1) record.UnlockStart = 0;
  // The sort key: type 204 at level 3 gives 204003, so a chain stays together while levels are
  // below 1000. An unknown id gives 0.
  const auto value = [&env](const IngameItemData& r) {
    const ItemDataBase* k = env.GetItemDataBase(r.ID);
    return k ? k->ItemTypeID * 1000 + k->ItemLevel : 0;
  };
  // Ascending by chain and level; equal items keep their order.
  auto at =
      std::upper_bound(inventory.begin(), inventory.end(), record,
                       [&](const IngameItemData& a, const IngameItemData& b) { return value(a) < value(b); });
  inventory.insert(at, record);
  if (board.selected == instanceId) {
    board.selected.clear();
    env.OnShowInfo(nullptr);
  }
  // instanceId is still needed below, so callers must not pass a reference to selected or dragging
  // itself.
  if (board.dragging == instanceId) board.dragging.clear();
  board.OnRemove(instanceId);
  env.Send(
      Message(WexelMessageType::OnItemSpawned, {MessageValue(record.ID), MessageValue(record.ITEM_STATUS)}));
  env.Send(Message(WexelMessageType::OnItemOnBoardChange));
  return StoreResult::Stored;
}

void ShiftStamps(IngameItemData& record, double now) {
  // Stored at 100 and taken out at 400, a stamp of 160 becomes 460, still 60 ahead. A clock set
  // back adds nothing, and a stamp of 0 stays 0.
  const double stored = std::max(0.0, now - record.InInventoryTimeStamp);
  if (record.DropItemTimeStamp != 0) record.DropItemTimeStamp += stored;
  if (record.SubTypeDropTimeStamp != 0) record.SubTypeDropTimeStamp += stored;
}

std::optional<std::string> TakeOut(BoardModel& board, std::vector<IngameItemData>& inventory,
                                   const std::string& instanceId) {
  auto it = std::find_if(inventory.begin(), inventory.end(),
                         [&](const IngameItemData& r) { return r.InstanceID == instanceId; });
  if (it == inventory.end()) return std::nullopt;
  // The cell is chosen before the erase, so a full board leaves the list unchanged.
  const auto cell = board.GetRandomEmptyItemHolder();
  if (!cell) return std::nullopt;
  IngameItemData record = *it;
  inventory.erase(it);
  ShiftStamps(record, board.env().Now());
  record.InInventoryTimeStamp = 0;
  const IngameItemData* placed = board.SpawnRecord(record, *cell, *cell);
  if (!placed) return std::nullopt;
  board.env().Send(
      Message(WexelMessageType::OnItemSpawned, {MessageValue(record.ID), MessageValue(ITEM_STATUS::NONE)}));
  board.env().PlaySound("sfx_spawn_manual");
  return placed->InstanceID;
}

std::optional<int> BuySlotCost(const std::vector<int>& table, int slots) {
  if (slots >= kMaxSlots) return std::nullopt;
  // The index is the current count: table[7] is the price of going from 7 to 8. An empty table
  // ends here too, while a price of 0 is valid.
  if (slots < 0 || slots >= static_cast<int>(table.size())) {
    engine::Log::Warning("inventory: \"{}\" has no price for {} slots; no slot is sold", kBuySlotTable.name,
                         slots);
    return std::nullopt;
  }
  if (table[slots] < 0) {
    engine::Log::Warning("inventory: \"{}\" prices {} slots below zero; no slot is sold", kBuySlotTable.name,
                         slots);
    return std::nullopt;
  }
  return table[slots];
}

}  // namespace mk::Inventory
