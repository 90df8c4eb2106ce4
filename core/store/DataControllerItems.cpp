// The data store's board and inventory records: the two boards' items, the
// inventory, the incoming queue, chain unlock levels, chests and bubbles.

#include <algorithm>
#include <string>

#include "core/services/BoardServices.h"
#include "core/store/DataController.h"
#include "core/store/PreferenceKeys.h"
#include "core/util/ToolHelper.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"

namespace mk {

namespace {

engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Current(); }

bool SameInstance(const IngameItemData& a, const IngameItemData& b) { return a.InstanceID == b.InstanceID; }

// Only InstanceID decides; other fields of iid may be out of date. An unknown instance changes
// nothing. Erasing shifts the later items, so pointers into the list must not be used afterwards.
void EraseInstance(std::vector<IngameItemData>& list, const IngameItemData& iid) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& item) { return SameInstance(item, iid); });
  if (it != list.end()) list.erase(it);
}

}  // namespace

// --- board and inventory records ----------------------------------------------------------

std::vector<IngameItemData>& DataController::Board(bool isMini) {
  EnsureGameData();
  return isMini ? gameData->IIDOnBoard_Mini : gameData->IIDOnBoard;
}
const std::vector<IngameItemData>& DataController::Board(bool isMini) const {
  // A const reader cannot create the record, so it gets this empty list. It is static because the
  // method returns a reference.
  static const std::vector<IngameItemData> kEmpty;
  if (!gameData) return kEmpty;
  return isMini ? gameData->IIDOnBoard_Mini : gameData->IIDOnBoard;
}

void DataController::RemoveIngameItemData(const IngameItemData& iid, bool isMini) {
  EraseInstance(Board(isMini), iid);
}

int DataController::CountItem(const std::string& ItemID, bool isMini) const {
  const auto& board = Board(isMini);
  // Items with a status other than NONE are left out. GetRandomIngameItemData applies the same
  // test, so a count above 0 means it has something to pick from.
  return static_cast<int>(std::count_if(board.begin(), board.end(), [&](const IngameItemData& item) {
    return item.ID == ItemID && item.ITEM_STATUS == ITEM_STATUS::NONE;
  }));
}

IngameItemData* DataController::GetRandomIngameItemData(const std::string& ID, bool isMini) {
  std::vector<IngameItemData*> matches;
  for (auto& item : Board(isMini)) {
    // The addresses point into the board itself, so the caller can change the picked item in
    // place, but only until the board gains or loses an item.
    if (item.ID == ID && item.ITEM_STATUS == ITEM_STATUS::NONE) matches.push_back(&item);
  }
  return ToolHelper::GetRandomInList(matches);
}

bool DataController::CanPutItemInInventory() const {
  // With 10 slots, 9 items leave room and 10 do not. Without a record there is no room.
  return gameData && static_cast<int>(gameData->IIDInInventory.size()) < gameData->InventorySlot;
}

std::string DataController::GetAmountItemInventory() const {
  if (!gameData) return "0/0";
  return std::to_string(gameData->IIDInInventory.size()) + "/" + std::to_string(gameData->InventorySlot);
}

int DataController::GetItemValue(const IngameItemData& iid) {
  const auto* row = GetItemDataBase(iid.ID);
  // Type 12 at level 3 gives 12003, so sorting goes by type first and level second, as long as
  // levels stay below 1000. An item without a table row gets 0.
  return row ? row->ItemTypeID * 1000 + row->ItemLevel : 0;
}

void DataController::AddItemInventory(const IngameItemData& iid) {
  EnsureGameData();
  auto& inventory = gameData->IIDInInventory;
  // The slot limit is not tested here; CanPutItemInInventory has to be asked beforehand.
  inventory.push_back(iid);
  // Pairwise exchange: ascending by value, equal values never swap.
  for (std::size_t i = 0; i < inventory.size(); ++i) {
    for (std::size_t j = i + 1; j < inventory.size(); ++j) {
      // With values 1002 and 2001 stored and 1005 added, 1005 trades places with 2001 and the
      // order is 1002, 1005, 2001. Items of equal value can still change their relative order when
      // a smaller one trades places with the first of them.
      if (GetItemValue(inventory[j]) < GetItemValue(inventory[i])) std::swap(inventory[i], inventory[j]);
    }
  }
}

void DataController::RemoveItemInventory(const IngameItemData& iid) {
  EnsureGameData();
  EraseInstance(gameData->IIDInInventory, iid);
}

int DataController::CountItemInQueue() const {
  return gameData ? static_cast<int>(gameData->ListItemInQueue.size()) : 0;
}

void DataController::AddItemInQueue(const IngameItemData& iid, bool autoInit) {
  EnsureGameData();
  gameData->ListItemInQueue.push_back(iid);
  // With autoInit false the item is only recorded, and the board screen is not told.
  if (!autoInit) return;
  auto& board = Service<BoardScreenService>::Get();
  if (board.HasMainBoardScreen()) board.InitInQueueItem();
}

void DataController::RemoveItemInQueue(const IngameItemData& iid) {
  EnsureGameData();
  // Erased before the screen is called, so the screen finds the queue already without the item.
  EraseInstance(gameData->ListItemInQueue, iid);
  auto& board = Service<BoardScreenService>::Get();
  if (board.HasMainBoardScreen()) board.InitInQueueItem();
}

namespace {
int UnlockLevelOf(const std::vector<KeyValue>& list, int ID) {
  for (const auto& entry : list) {
    try {
      // The first entry that matches and converts wins. One whose key or value throws is skipped,
      // and the search goes on to the end, where 0 is the answer.
      if (entry.GetKeyToInt() == ID) return entry.GetValueToInt();
    } catch (const std::exception&) {
    }
  }
  return 0;
}
}  // namespace

int DataController::GetCurrentUnlockItemLevel(int ID) const {
  // Without a record the answer is 0, the same as for an ID that is not listed.
  return gameData ? UnlockLevelOf(gameData->CurrentUnlockItemLevel, ID) : 0;
}
int DataController::GetCurrentUnlockItemLevel_Mini(int ID) const {
  return gameData ? UnlockLevelOf(gameData->CurrentUnlockItemLevel_Mini, ID) : 0;
}

void DataController::SetCurrentUnlockChest(const std::string& InstanceID) {
  EnsureGameData();
  // There is room for one chest only, so a new ID replaces the former one.
  gameData->CurrentUnlockChest = InstanceID;
}

void DataController::CheckCurrentUnlockChest(const std::string& InstanceID) {
  // Clears the entry only if it names this very chest, so a call for another chest leaves the
  // current one in place.
  if (gameData && gameData->CurrentUnlockChest == InstanceID) SetCurrentUnlockChest("");
}

void DataController::RemoveListBubbleID(const std::string& ID) {
  // Takes out one occurrence. AddListBubbleID does not look for duplicates, so an ID added twice
  // is still contained after one removal.
  if (auto it = std::find(listBubbleID.begin(), listBubbleID.end(), ID); it != listBubbleID.end())
    listBubbleID.erase(it);
}
void DataController::RemoveListMiniBubbleID(const std::string& ID) {
  if (auto it = std::find(listMiniBubbleID.begin(), listMiniBubbleID.end(), ID);
      it != listMiniBubbleID.end()) {
    listMiniBubbleID.erase(it);
  }
}
bool DataController::IsContainInListBubbleID(const std::string& ID) const {
  return std::find(listBubbleID.begin(), listBubbleID.end(), ID) != listBubbleID.end();
}
bool DataController::IsContainInListMiniBubbleID(const std::string& ID) const {
  return std::find(listMiniBubbleID.begin(), listMiniBubbleID.end(), ID) != listMiniBubbleID.end();
}

bool DataController::CheckSaleItem(const std::string& id) const {
  // Both ends count, so six preference entries are compared, 0 through 5.
  for (int i = 0; i <= 5; ++i) {
    if (Prefs().GetString(PreferenceKeys::ActiveFreebies(i)) == id) return true;
  }
  return false;
}

}  // namespace mk
