/*
 * Keeps the board's rules over a list of item records, where a record's Point is the only link
 * between an item and its cell. Records enter through AddIngameItemData, get their charges and
 * timers from SetUp, and are brought forward by TickRecord. Replacements are only queued by
 * Change2OtherItem and carried out by FlushDeferred, so a walk over the records does not lose the
 * one it is working on. Visual results are collected as effects for the caller to take.
 * PrepareBoard must run on a loaded save first, since it gives each kept record a cell of its own.
 */
#include "board/BoardModel.h"

#include <algorithm>
#include <numeric>

#include "board/BoardEnvironment.h"
#include "board/BoardRules.h"
#include "core/messaging/Message.h"
#include "core/util/NumberText.h"
#include "platform/Log.h"

namespace mk {

namespace R = BoardRules;

// The environment is held by reference and must outlive the model; BoardController declares env_
// ahead of model_, so it is destroyed after it.
BoardModel::BoardModel(BoardParams params, BoardListsSource lists, BoardEnvironment& env)
    : params_(params), lists_(std::move(lists)), env_(env) {
  canAddBubble209_4_1 = true;
  canAddBubbleLuckyGift = true;
}

// Wraps a fixed set of lists in a source that returns the same set at each call, so both
// constructors share one path.
BoardModel::BoardModel(BoardParams params, BoardLists lists, BoardEnvironment& env)
    : BoardModel(params, BoardListsSource([lists] { return lists; }), env) {}

void BoardModel::Fx(BoardFx::Kind kind, const std::string& id, Point from, int amount, std::string currency) {
  effects_.push_back({kind, id, from, amount, std::move(currency)});
}

// The exchange leaves the queue empty, so an effect is handed out once.
std::vector<BoardFx> BoardModel::TakeEffects() { return std::exchange(effects_, {}); }

// --- grid ---------------------------------------------------------------------

std::vector<int> BoardModel::FreeIndices() const {
  // Starts with all cell indices in rising order and strikes out the occupied ones, so the result
  // stays sorted.
  std::vector<int> free(static_cast<std::size_t>(CellCount()));
  std::iota(free.begin(), free.end(), 0);
  for (const auto& r : *lists().IIDOnBoard) {
    // An off-grid point frees and blocks nothing (and never aliases another cell's index).
    if (!IsOnGrid(r.Point)) continue;
    // Two records may name the same cell; the second finds its index already gone, and erasing
    // end() would be undefined.
    if (auto it = std::find(free.begin(), free.end(), Index(r.Point)); it != free.end()) free.erase(it);
  }
  return free;
}

// Searches square rings around p, nearest ring first, and never tests p itself. Within a ring the
// order is fixed: from (4,3) it tries (5,3), (5,4), (4,4), (3,4), (3,3), (3,2), (4,2) and (5,2).
// Some corners are tested twice, which does not change the result. A full board gives nullopt.
std::optional<Point> BoardModel::GetEmptyItemHolderNearest(Point p) {
  const auto free = FreeIndices();
  if (free.empty()) return std::nullopt;
  const auto counts = [&](int x, int y) {
    const Point q{x, y};
    return IsOnGrid(q) && std::find(free.begin(), free.end(), Index(q)) != free.end();
  };
  // The largest distance from p to an edge, so the last ring reaches the far side of the board.
  const int rings = std::max({p.X, params_.rows - p.X, p.Y, params_.cols - p.Y});
  for (int i = 1; i <= rings; ++i) {
    for (int j = 0; j <= i; ++j)
      if (counts(p.X + i, p.Y + j)) return Point{p.X + i, p.Y + j};
    for (int d = i; d >= -i; --d)
      if (counts(p.X + d, p.Y + i)) return Point{p.X + d, p.Y + i};
    for (int e = i; e >= -i; --e)
      if (counts(p.X - i, p.Y + e)) return Point{p.X - i, p.Y + e};
    for (int k = -i; k <= i; ++k)
      if (counts(p.X + k, p.Y - i)) return Point{p.X + k, p.Y - i};
    for (int k = 0; k <= i; ++k)
      if (counts(p.X + i, p.Y - i + k)) return Point{p.X + i, p.Y - i + k};
  }
  return GetRandomEmptyItemHolder();
}

std::optional<Point> BoardModel::GetRandomEmptyItemHolder() {
  const auto free = FreeIndices();
  if (free.empty()) return std::nullopt;
  // The upper bound is excluded, so the size itself is right here. A full board has returned
  // before this, as an empty range has nothing to draw.
  const int at = env_.RandomInt(0, static_cast<int>(free.size()));
  return FromIndex(free[static_cast<std::size_t>(at)]);
}

// The cells that share a side with p, without diagonals; a corner cell has two.
std::vector<Point> BoardModel::GetNeighbor10Point(Point p) const {
  std::vector<Point> out;
  for (Point q : {Point{p.X - 1, p.Y}, Point{p.X, p.Y - 1}, Point{p.X, p.Y + 1}, Point{p.X + 1, p.Y}}) {
    if (IsOnGrid(q)) out.push_back(q);
  }
  return out;
}

// Also takes the diagonals: eight cells inside the board, three at a corner.
std::vector<Point> BoardModel::GetNeighborsPoint(Point p) const {
  std::vector<Point> out;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      const Point q{p.X + dx, p.Y + dy};
      if ((dx != 0 || dy != 0) && IsOnGrid(q)) out.push_back(q);
    }
  }
  return out;
}

// --- records ------------------------------------------------------------------

std::optional<std::size_t> BoardModel::IndexOf(const std::string& instanceId) const {
  const auto& list = *lists().IIDOnBoard;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].InstanceID == instanceId) return i;
  }
  return std::nullopt;
}

// The pointer goes into a vector, so adding or removing a record can make it dangle. Keep the
// instance id and look it up again after such a step.
IngameItemData* BoardModel::Find(const std::string& instanceId) {
  if (instanceId.empty()) return nullptr;
  const auto at = IndexOf(instanceId);
  return at ? &(*lists().IIDOnBoard)[*at] : nullptr;
}

IngameItemData* BoardModel::At(Point p) {
  if (!IsOnGrid(p)) return nullptr;
  for (auto& r : *lists().IIDOnBoard) {
    if (r.Point == p) return &r;
  }
  return nullptr;
}

const ItemDataBase* BoardModel::Kind(const IngameItemData& record) { return env_.GetItemDataBase(record.ID); }

// Stores the record unless its instance id is already on the list. A free item also raises the
// highest level noted for its chain: with "3" stored, a level 5 item makes it "5" and a level 2
// item changes nothing.
void BoardModel::AddIngameItemData(const IngameItemData& record) {
  if (IndexOf(record.InstanceID)) return;
  auto& list = *lists().IIDOnBoard;
  list.push_back(record);
  IngameItemData& added = list.back();
  bool counts = added.ITEM_STATUS != ITEM_STATUS::NONE;
  if (!counts) {
    if (added.ID.find('_') == std::string::npos) return;
    const ItemDataBase* kind = Kind(added);
    // Passes the stored record, not the caller's copy, so that a mark set on it stays on the
    // board.
    env_.MarkRankItem(added, kind);
    // An id without a table row has no chain to unlock; it is replaced at set-up.
    if (!kind) return;
    auto& unlocked = *lists().CurrentUnlockItemLevel;
    const std::string key = std::to_string(kind->ItemTypeID);
    auto it =
        std::find_if(unlocked.begin(), unlocked.end(), [&](const KeyValue& kv) { return kv.Key == key; });
    if (it != unlocked.end()) {
      int value = 0;
      NumberText::TryParseInt(it->Value, value);
      if (value < kind->ItemLevel) it->Value = std::to_string(kind->ItemLevel);
      return;
    }
    // The first item of a chain counts towards the save below, while raising a known chain has
    // returned above without counting.
    unlocked.emplace_back(key, std::to_string(kind->ItemLevel));
    counts = true;
  }
  // Saves on the sixth counted addition and starts over, so a burst of spawns does not write the
  // save each time.
  if (counts && ++countSave >= 6) {
    countSave = 0;
    env_.Save();
  }
}

IngameItemData* BoardModel::SpawnItemController(const std::string& itemId, Point cell, Point from,
                                                ITEM_STATUS status) {
  if (itemId.empty()) return nullptr;
  IngameItemData record(itemId, cell);
  record.ITEM_STATUS = status;
  return SpawnRecord(std::move(record), cell, from);
}

// The caller must pick a free cell, since only the grid bounds are tested here. The from point
// serves the effect alone.
IngameItemData* BoardModel::SpawnRecord(IngameItemData record, Point cell, Point from) {
  if (!IsOnGrid(cell)) return nullptr;
  record.Point = cell;
  // Ids from tables and saves become object and sprite names only when they are
  // well formed and known; anything else is the smallest coin pouch.
  if (!R::IsValidItemId(record.ID) || !env_.GetItemDataBase(record.ID)) {
    engine::Log::Warning("board: item id '{}' has no table row; placing {}", record.ID.substr(0, 40),
                         R::kUnknownItem);
    record.ID = R::kUnknownItem;
  }
  const std::string id = record.InstanceID;
  AddIngameItemData(record);
  Fx(BoardFx::Kind::Spawn, id, from);
  SetUp(id);
  // Looked up last, after the steps that may change the list, so the caller gets a current
  // pointer.
  return Find(id);
}

// Clears what refers to the item along with its record: the hint pair, the opening chest, the ad
// mark, the selection and the drag. An id left behind would name an item that is gone.
bool BoardModel::OnRemove(const std::string& instanceId) {
  const auto at = IndexOf(instanceId);
  if (!at) return false;
  if (instanceId == icCanMerge1 || instanceId == icCanMerge2) HardKillCanMerge();
  const std::string current = env_.CurrentUnlockChest();
  if (!current.empty() && current == instanceId) env_.SetCurrentUnlockChest("");
  lists().IIDOnBoard->erase(lists().IIDOnBoard->begin() + static_cast<std::ptrdiff_t>(*at));
  watchingAds_.erase(instanceId);
  if (selected == instanceId) selected.clear();
  if (dragging == instanceId) dragging.clear();
  return true;
}

// OnRemove alone is silent; this also announces the change, and sends nothing for an unknown id.
bool BoardModel::DestroyItem(const std::string& instanceId) {
  if (!OnRemove(instanceId)) return false;
  env_.Send(Message(WexelMessageType::OnItemOnBoardChange));
  return true;
}

IngameItemData* BoardModel::GetItemControllerByItemID(const std::string& itemId, ITEM_STATUS status) {
  for (auto& r : *lists().IIDOnBoard) {
    if (IsOnGrid(r.Point) && r.ID == itemId && r.ITEM_STATUS == status) return &r;
  }
  return nullptr;
}

// Status is not tested, so a covered item with drops left can be returned too.
IngameItemData* BoardModel::GetItemControllerByItemIDCanDrop(const std::string& itemId) {
  for (auto& r : *lists().IIDOnBoard) {
    if (IsOnGrid(r.Point) && r.ID == itemId && r.CurrentItemCandrop != 0) return &r;
  }
  return nullptr;
}

std::vector<Point> BoardModel::GetItemHoldersContainItem(const std::string& itemId) const {
  // In cell order, as the cells are laid out.
  std::vector<Point> cells;
  for (int i = 0; i < CellCount(); ++i) {
    const Point p = FromIndex(i);
    for (const auto& r : *lists().IIDOnBoard) {
      if (r.Point == p && r.ID == itemId) {
        cells.push_back(p);
        break;
      }
    }
  }
  return cells;
}

// Lists one id per free record, so duplicates stay in; ListItemIDWithItemTypeIDAfterSort removes
// them.
std::vector<std::string> BoardModel::GetListItemIDWithItemTypeID(int typeId) {
  std::vector<std::string> ids;
  for (const auto& r : *lists().IIDOnBoard) {
    const ItemDataBase* k = Kind(r);
    if (IsOnGrid(r.Point) && k && k->ItemTypeID == typeId && r.ITEM_STATUS == ITEM_STATUS::NONE)
      ids.push_back(r.ID);
  }
  return ids;
}

std::vector<std::string> BoardModel::GetListItemIDWithItemTypeIDAndItemTypeIsTwoNoDrop(int typeId) {
  std::vector<std::string> ids;
  for (const auto& id : GetListItemIDWithItemTypeID(typeId)) {
    if (const ItemDataBase* k = env_.GetItemDataBase(id); k && k->ItemType == 2) ids.push_back(id);
  }
  return ids;
}

// Walks the records instead of filtering ids, because the drops left belong to a record and two
// items of one id can differ.
std::vector<std::string> BoardModel::GetListItemIDWithItemTypeIDAndItemTypeIsTwoConditionDrop(int typeId) {
  std::vector<std::string> ids;
  for (const auto& r : *lists().IIDOnBoard) {
    const ItemDataBase* k = Kind(r);
    if (IsOnGrid(r.Point) && k && k->ItemTypeID == typeId && k->ItemType == 2 &&
        r.ITEM_STATUS == ITEM_STATUS::NONE && r.CurrentItemCandrop != 0) {
      ids.push_back(r.ID);
    }
  }
  return ids;
}

// Gives 0 both for a chain not on the list and for a value that is no number.
int BoardModel::GetCurrentUnlockItemLevel(int typeId) const {
  const std::string key = std::to_string(typeId);
  for (const auto& kv : *lists().CurrentUnlockItemLevel) {
    int value = 0;
    if (kv.Key == key) return NumberText::TryParseInt(kv.Value, value) ? value : 0;
  }
  return 0;
}

int BoardModel::CountBubbleItem() const {
  return static_cast<int>(std::count_if(
      lists().IIDOnBoard->begin(), lists().IIDOnBoard->end(),
      [&](const auto& r) { return IsOnGrid(r.Point) && r.ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE; }));
}

// Drops repeated ids and puts the highest level first. The level is read as a number from the text
// after the last underscore, so "7_10" comes before "7_9", which a text sort would reverse.
std::vector<std::string> BoardModel::ListItemIDWithItemTypeIDAfterSort(
    const std::vector<std::string>& ids) const {
  std::vector<std::string> unique;
  for (const auto& id : ids) {
    if (std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
  }
  const auto level = [](const std::string& id) {
    int value = 0;
    NumberText::TryParseInt(std::string_view(id).substr(id.rfind('_') + 1), value);
    return value;
  };
  std::stable_sort(unique.begin(), unique.end(),
                   [&](const auto& a, const auto& b) { return level(a) > level(b); });
  return unique;
}

// --- start ----------------------------------------------------------------------

void BoardModel::PrepareBoard() {
  auto& list = *lists().IIDOnBoard;
  std::vector<bool> taken(static_cast<std::size_t>(CellCount()), false);
  std::vector<IngameItemData> kept;
  for (auto& r : list) {
    // The first record on a cell keeps it; a later one on the same cell is treated like one off
    // the grid.
    if (!IsOnGrid(r.Point) || taken[static_cast<std::size_t>(Index(r.Point))]) {
      // A record without a cell of its own is never lost: the main board
      // queues it to come back, the event board lets it go.
      engine::Log::Warning("board: {} at {} has no free cell of its own", r.ID.substr(0, 40),
                           r.Point.ToString());
      if (!params_.mini && lists().ListItemInQueue && R::IsValidItemId(r.ID)) {
        IngameItemData queued = r;
        // Queued items come back free, whatever covered them before.
        queued.ITEM_STATUS = ITEM_STATUS::NONE;
        lists().ListItemInQueue->push_back(std::move(queued));
      }
      continue;
    }
    taken[static_cast<std::size_t>(Index(r.Point))] = true;
    if (!R::IsValidItemId(r.ID) || !env_.GetItemDataBase(r.ID)) {
      engine::Log::Warning("board: saved id '{}' has no table row; it becomes {}", r.ID.substr(0, 40),
                           R::kUnknownItem);
      // Only the cell is carried over; the unknown item's status, charges and timers are dropped.
      IngameItemData replacement(R::kUnknownItem, r.Point);
      kept.push_back(std::move(replacement));
      continue;
    }
    kept.push_back(std::move(r));
  }
  list = std::move(kept);

  // The bubble list names the bonus bubbles on the board; it is rebuilt here
  // so an id freed or expired in a run that was killed cannot block forever.
  env_.ClearListBubbleID();
  for (const auto& r : list) {
    if (r.ITEM_STATUS != ITEM_STATUS::DOUBLE_BUBBLE) continue;
    if (!env_.IsContainInListBubbleID(r.ID)) env_.AddListBubbleID(r.ID);
    // While one of these two bubbles is on the board its flag stays false; TickRecord sets it
    // again when the bubble expires.
    if (r.ID == R::kTimeSkipBubble) canAddBubble209_4_1 = false;
    if (r.ID == R::kLuckyGift) canAddBubbleLuckyGift = false;
  }
  std::vector<std::string> ids;
  for (const auto& r : list) ids.push_back(r.InstanceID);
  for (const auto& id : ids) SetUp(id);
  // Bubbles that ran out while the game was closed were only queued by SetUp; this replaces them
  // before play starts.
  FlushDeferred();
}

// --- set-up, ticks, replacement -------------------------------------------------------

void BoardModel::RechargeByKind(IngameItemData& r, const ItemDataBase& k) {
  const double now = env_.Now();
  // With rechargeByType off, all items take the default branch, whatever their type.
  switch (params_.rechargeByType ? k.ItemType : 2) {
    case 3:
    case 5:
      if (r.CurrentItemCandrop == 0) r.CurrentItemCandrop = k.NumberDropPerStack * k.MaxStack;
      break;
    case 6:
    case 9:
      // A timed opening: started at 1000 with a StackRecharge of 600, it is due at 1600.
      // UnlockStart then goes from 1 to 2, so the load is given once.
      if (r.UnlockStart == 1 && now - r.DropItemTimeStamp >= k.StackRecharge) {
        r.CurrentItemCandrop = k.NumberDropPerStack * k.MaxStack;
        if (k.ItemType == 6 && env_.CurrentUnlockChest() == r.InstanceID) env_.SetCurrentUnlockChest("");
        r.UnlockStart = 2;
      }
      break;
    case 7:
      if (r.Stack == 0 && r.CurrentItemCandrop == 0) R::SetCurrentItemCandrop(r, k, now);
      break;
    default: {
      const int before = r.CurrentItemCandrop;
      R::SetCurrentItemCandrop(r, k, now);
      // Reports only the step from empty to charged, not a top-up.
      if (before == 0 && r.CurrentItemCandrop > 0) env_.OnProducerChargeChanged();
      break;
    }
  }
}

// Tells which records need ticks. Cobwebbed and sealed items do not, so their timers are not
// handled until they are free. A true result for a free item also means its table row exists,
// which TickRecord relies on.
bool BoardModel::Subscribed(const IngameItemData& r) {
  if (r.ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE) return true;
  if (r.ITEM_STATUS != ITEM_STATUS::NONE) return false;
  const ItemDataBase* k = Kind(r);
  return k && (R::CanDropItem(*k) || k->SubType == 1 || r.UnlockStart == 1);
}

// Brings a new or loaded record up to the present time. It does nothing for covered items or ids
// without a table row.
void BoardModel::SetUp(const std::string& instanceId) {
  IngameItemData* r = Find(instanceId);
  if (!r) return;
  const ItemDataBase* k = Kind(*r);
  if (!k) return;
  if (r->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE) {
    // A bubble whose ad is being watched is spared, so it cannot burst during the ad.
    if (R::BubbleExpired(*r, env_.Now()) && !watchingAds_.count(instanceId)) {
      env_.RemoveListBubbleID(r->ID);
      Change2OtherItem(instanceId, R::kCoinPouch, false);
    }
    return;
  }
  if (r->ITEM_STATUS != ITEM_STATUS::NONE) return;
  if (R::CanDropItem(*k) || r->UnlockStart > 0) RechargeByKind(*r, *k);
  if (k->SubType == 1) R::SetCurrentSubTypeItemCandrop(*r, *k, env_.Now());
  // Runs after the recharge so that it sees the refreshed drop count.
  if (R::CanDropItem(*k)) CheckCanDropItem(instanceId);
}

void BoardModel::TickRecord(const std::string& instanceId) {
  IngameItemData* r = Find(instanceId);
  if (!r || !Subscribed(*r)) return;
  const ItemDataBase* k = Kind(*r);
  const double now = env_.Now();
  if (r->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE) {
    if (R::BubbleExpired(*r, now) && !watchingAds_.count(instanceId)) {
      const std::string id = r->ID;
      env_.RemoveListBubbleID(id);
      Change2OtherItem(instanceId, R::kCoinPouch, false);
      env_.PlaySound("sfx_bubble_break");
      if (id == R::kTimeSkipBubble) canAddBubble209_4_1 = true;
      if (id == R::kLuckyGift) canAddBubbleLuckyGift = true;
    }
    return;
  }
  // A StackRecharge of 0 means there is no timer to follow.
  if (R::CanDropItem(*k) && k->StackRecharge != 0) {
    const double e = now - r->DropItemTimeStamp;
    // The stamp lies in the future, as after the clock was set back. The wait restarts from now;
    // otherwise it would last until the clock caught up.
    if (e < 0) {
      r->DropItemTimeStamp = now;
      r->Stack = 0;
    } else if (e >= k->StackRecharge) {
      RechargeByKind(*r, *k);
      CheckCanDropItem(instanceId);
    }
  }
  // Looked up again because the drop check above may have changed the list.
  r = Find(instanceId);
  if (!r) return;
  if (k->SubType == 1 && k->SubTypeRecharge > 0) {
    const double e = now - r->SubTypeDropTimeStamp;
    if (e < 0) {
      r->SubTypeDropTimeStamp = now;
      r->StackSubType = 0;
    } else if (e >= k->SubTypeRecharge) {
      R::SetCurrentSubTypeItemCandrop(*r, *k, now);
    }
  }
  if ((k->ItemType == 6 || k->ItemType == 9) && r->UnlockStart == 1) RechargeByKind(*r, *k);
}

void BoardModel::OnTick() {
  // A walk over a copy: a tick may replace or remove records.
  std::vector<std::string> ids;
  for (const auto& r : *lists().IIDOnBoard) ids.push_back(r.InstanceID);
  for (const auto& id : ids) TickRecord(id);
}

// Skips time by moving the stamps back, not the clock: with stamp 1000, now 1100 and a skip of
// 300, the stamp becomes 700 and 400 seconds have passed. Bubbles keep their time.
void BoardModel::OnUseItemSpeedUp(int seconds) {
  std::vector<std::string> ids;
  for (const auto& r : *lists().IIDOnBoard) ids.push_back(r.InstanceID);
  for (const auto& id : ids) {
    IngameItemData* r = Find(id);
    if (!r || !Subscribed(*r)) continue;
    const ItemDataBase* k = Kind(*r);
    bool moved = false;
    if (r->ITEM_STATUS == ITEM_STATUS::NONE && k) {
      if (k->SubType == 1) r->SubTypeDropTimeStamp -= seconds, moved = true;
      if (R::CanDropItem(*k)) r->DropItemTimeStamp -= seconds, moved = true;
      if ((k->ItemType == 6 || k->ItemType == 9) && r->UnlockStart == 1)
        r->DropItemTimeStamp -= seconds, moved = true;
    }
    if (moved) Fx(BoardFx::Kind::TimeSkip, id);
    // Ticks at once, so a finished wait shows without waiting for the next second.
    TickRecord(id);
  }
}

// Only queues the replacement; the old record stays on the board until FlushDeferred. The first
// request for an item wins and later ones are ignored.
void BoardModel::Change2OtherItem(const std::string& instanceId, const std::string& newId, bool saveData) {
  for (const auto& d : deferred_) {
    if (d.instanceId == instanceId) return;  // one replacement at a time
  }
  if (instanceId == icCanMerge1 || instanceId == icCanMerge2) HardKillCanMerge();
  engine::Log::Debug("Change2OtherItem {} -> {}", instanceId, newId);
  deferred_.push_back({instanceId, newId, saveData});
}

void BoardModel::FlushDeferred() {
  // Emptied before the loop, so a replacement queued by SetUp below waits for the next flush and
  // does not disturb this walk.
  auto pending = std::exchange(deferred_, {});
  for (const auto& d : pending) {
    const auto at = IndexOf(d.instanceId);
    // The item may have left the board in the same frame: nothing to replace.
    if (!at) continue;
    // Copied before the erase, since the new item takes over the cell of the old one.
    const Point point = (*lists().IIDOnBoard)[*at].Point;
    lists().IIDOnBoard->erase(lists().IIDOnBoard->begin() + static_cast<std::ptrdiff_t>(*at));
    watchingAds_.erase(d.instanceId);
    // A bubble may expire under the finger: its drag ends with it.
    if (dragging == d.instanceId) dragging.clear();
    IngameItemData record(d.newId, point);
    if (!R::IsValidItemId(record.ID) || !env_.GetItemDataBase(record.ID)) record.ID = R::kUnknownItem;
    const std::string id = record.InstanceID;
    AddIngameItemData(record);
    Fx(BoardFx::Kind::Pop, id, point);
    SetUp(id);
    // The selection moves to the new item, so the bar does not keep showing a record that was
    // erased.
    if (selected == d.instanceId) {
      selected = id;
      env_.OnShowInfo(Find(id));
    }
    // Saved after the new record is in place, so the save holds the result and not the gap.
    if (d.save) env_.Save();
    env_.Send(Message(WexelMessageType::OnItemOnBoardChange));
  }
}

}  // namespace mk
