#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/data/IngameItemData.h"
#include "core/data/KeyValue.h"
#include "core/data/TableRecords.h"

namespace mk {

class BoardEnvironment;
struct ItemDataBase;

// Where the two boards differ: the main 9-by-7 board and the merge event's 5-by-5 one.
struct BoardParams {
  int rows = 9;
  int cols = 7;  // also the width of cell indices
  bool mini = false;
  int checkCanMergeTime = 5;
  int checkCanSaveDataTime = 10;
  // After a merge: the event's reward track, its "MiniDropItems" drops and a
  // bubble copy without a chance, in place of the coin pouch and the bonus
  // bubbles of the main board.
  bool eventAfterMerge = false;
  // Producers of item types 3, 5, 6, 7 and 9 refill by their own rules; off,
  // every producer refills by whole periods.
  bool rechargeByType = true;
  // Chests and timed items count down, open and drop on tap.
  bool chestsOpen = true;
  // A time-skip consumable moves the timers.
  bool timeSkips = true;
  // A player stuck waiting for producers is offered hourglasses.
  bool hourglassOffer = true;
  // The hinted pair nudges towards each other.
  bool hintAnimation = true;

  static BoardParams Main() { return {}; }
  static BoardParams Mini() {
    BoardParams p;
    p.rows = 5;
    p.cols = 5;
    p.mini = true;
    p.eventAfterMerge = true;
    p.rechargeByType = false;
    p.chestsOpen = false;
    p.timeSkips = false;
    p.hourglassOffer = false;
    p.hintAnimation = false;
    return p;
  }
};

// The saved lists a board works on: the GameData lists themselves.
struct BoardLists {
  std::vector<IngameItemData>* IIDOnBoard = nullptr;
  std::vector<IngameItemData>* ListItemInQueue = nullptr;
  std::vector<IngameItemData>* IIDInInventory = nullptr;
  std::vector<KeyValue>* CurrentUnlockItemLevel = nullptr;
  std::vector<InitItemIDs>* ListInitItemIDs = nullptr;
};

// Where a board finds its lists, asked at every use: a load replaces the
// player record they live in, so the board keeps no pointer into it.
using BoardListsSource = std::function<BoardLists()>;

// What the view shows beyond the records themselves.
struct BoardFx {
  // Unlocked: freed from a bubble or cobweb; TimeAnimation: the recharge clock runs to full.
  enum class Kind { Spawn, Pop, Full, Recharging, TimeSkip, Tickets, Earn, Unlocked, TimeAnimation };
  Kind kind = Kind::Spawn;
  std::string instanceId;
  Point from;  // where a new item flies from
  int amount = 0;
  std::string currency;  // Earn: "Energy", "Coin", "Gem" or "UnlimitedEnergy"
};

enum class ReleaseOutcome { Nothing, Back, Move, Swap, Merge };

// The board: its grid, the saved records of the items on it and every rule
// of moving, merging, producing and using them. Records are kept in the saved
// list and named by instance id (list growth moves them). Views read the
// records and the effects list; they hold no state of their own.
class BoardModel {
 public:
  BoardModel(BoardParams params, BoardListsSource lists, BoardEnvironment& env);
  // Lists that outlive the board and are never replaced (tests own theirs).
  BoardModel(BoardParams params, BoardLists lists, BoardEnvironment& env);

  const BoardParams& params() const { return params_; }
  BoardEnvironment& env() { return env_; }
  std::vector<IngameItemData>& Records() { return *lists().IIDOnBoard; }

  // --- grid --------------------------------------------------------------
  bool IsOnGrid(Point p) const { return p.X >= 0 && p.X < params_.rows && p.Y >= 0 && p.Y < params_.cols; }
  int Index(Point p) const { return p.X * params_.cols + p.Y; }
  Point FromIndex(int index) const { return {index / params_.cols, index % params_.cols}; }
  int CellCount() const { return params_.rows * params_.cols; }
  // Free cell indices, read from the records.
  std::vector<int> FreeIndices() const;
  std::optional<Point> GetEmptyItemHolderNearest(Point p);
  std::optional<Point> GetRandomEmptyItemHolder();
  std::vector<Point> GetNeighbor10Point(Point p) const;
  std::vector<Point> GetNeighborsPoint(Point p) const;

  // --- records -------------------------------------------------------------
  IngameItemData* Find(const std::string& instanceId);
  IngameItemData* At(Point p);
  const ItemDataBase* Kind(const IngameItemData& record);
  // Records a record (unlocked level per chain, rank mark, save on every sixth counted addition).
  void AddIngameItemData(const IngameItemData& record);
  // Places a new item of `itemId` on `cell`, flying from `from`; null for an empty id.
  IngameItemData* SpawnItemController(const std::string& itemId, Point cell, Point from, ITEM_STATUS status);
  IngameItemData* SpawnRecord(IngameItemData record, Point cell, Point from);
  // The item leaves the board; false when there is no such record.
  bool OnRemove(const std::string& instanceId);
  // Removes the item of a record from the board and announces the change (orders use it).
  bool DestroyItem(const std::string& instanceId);
  int GetCurrentUnlockItemLevel(int typeId) const;
  // Look-ups of the info popup, the tutorials and the merge screen.
  IngameItemData* GetItemControllerByItemID(const std::string& itemId, ITEM_STATUS status);
  IngameItemData* GetItemControllerByItemIDCanDrop(const std::string& itemId);
  std::vector<Point> GetItemHoldersContainItem(const std::string& itemId) const;
  std::vector<std::string> GetListItemIDWithItemTypeID(int typeId);
  std::vector<std::string> GetListItemIDWithItemTypeIDAndItemTypeIsTwoNoDrop(int typeId);
  std::vector<std::string> GetListItemIDWithItemTypeIDAndItemTypeIsTwoConditionDrop(int typeId);
  int CountBubbleItem() const;
  std::vector<std::string> ListItemIDWithItemTypeIDAfterSort(const std::vector<std::string>& ids) const;

  // Checks the saved board once at start: unknown ids, displaced records,
  // expired bubbles, producer stock, the bubble list.
  void PrepareBoard();

  // --- play ---------------------------------------------------------------
  std::string selected;  // CurrentSelectedItem's instance id
  std::string dragging;  // CurrentMoveItem's instance id
  // The release of a drag of `instanceId` over the last target cell.
  ReleaseOutcome Release(const std::string& instanceId, std::optional<Point> target);
  // Whether a drag over the cell at `p` may take it as target (cell previews).
  bool CanTarget(const std::string& dragged, Point p, bool dropped);
  bool IsMergePreview(const std::string& dragged, Point p);
  // A tap: selects, or uses the selected item on a second tap.
  void Tap(const std::string& instanceId);
  void DropItemWhenClick(const std::string& instanceId);
  // Opens a closed chest when no other chest is opening.
  bool StartUnlockChest(const std::string& instanceId);
  // Frees a bubbled item (bought or watched).
  bool FreeBubble(const std::string& instanceId);
  void SetWatchingAdsBubble(const std::string& instanceId, bool watching);
  // The item re-reads its record after a change from outside (recharge, speed-up).
  void Refresh(const std::string& instanceId) { SetUp(instanceId); }
  // The one-second tick of every subscribed item.
  void OnTick();
  void OnUseItemSpeedUp(int seconds);
  // A replacement by another item, done at the end of the frame.
  void Change2OtherItem(const std::string& instanceId, const std::string& newId, bool saveData);
  void FlushDeferred();
  // Runs every auto-dropper.
  void CheckSubTypeDrop();
  // The cell a new item placed from outside lands on: the nearest free cell
  // around `center`, `center` itself only when nothing around it is free.
  std::optional<Point> GetCellAround(Point center) { return GetEmptyItemHolderNearest(center); }
  // Every item leaves the board (the saved list ends empty).
  void OnRemoveAllItem();

  // --- merge hint -----------------------------------------------------------
  std::string icCanMerge1, icCanMerge2;
  int CalculatePriority(const IngameItemData& record);
  // Searches and records the hinted pair; false when no group gave one.
  bool CheckCanMerge();
  void HardKillCanMerge();

  std::vector<BoardFx> TakeEffects();
  // The recharge clock's time animation to full (a speed-up bought on the selected-item bar).
  void DoAddTimeAnimation(const std::string& instanceId) { Fx(BoardFx::Kind::TimeAnimation, instanceId); }
  // The freed item's flash (a cobweb or bubble opened).
  void ShowUnlocked(const std::string& instanceId) { Fx(BoardFx::Kind::Unlocked, instanceId); }

  // At most one bonus bubble of each kind at a time (run flags, not saved).
  static inline bool canAddBubble209_4_1 = true;
  static inline bool canAddBubbleLuckyGift = true;
  int countSave = 0;

 private:
  void SetUp(const std::string& instanceId);
  void RechargeByKind(IngameItemData& r, const ItemDataBase& k);
  bool Subscribed(const IngameItemData& r);
  void TickRecord(const std::string& instanceId);
  void CheckCanDropItem(const std::string& instanceId);
  void UseConsumable(const std::string& instanceId);
  void OnMerge(const std::string& dragged, const std::string& target);
  void OnSwap(const std::string& dragged, Point target);
  void ReSelect(const std::string& instanceId);
  void DropTicketPassEvent();
  void DropSeedMergeEvent();
  void CheckDropItemAfterMerge(const std::string& resultId, const ItemDataBase& k);
  void CheckDropEventItemsAfterMerge(const std::string& resultId, const ItemDataBase& k);
  bool DropSubType(const std::string& instanceId);
  std::string GetInitItemID(const std::string& rootId);
  int BubblePercent(const ItemDataBase& k, bool& variantAllowed);
  void SpawnBubble(const std::string& id, Point cell, Point from);
  std::optional<std::size_t> IndexOf(const std::string& instanceId) const;
  void Fx(BoardFx::Kind kind, const std::string& id, Point from = {}, int amount = 0,
          std::string currency = {});

  struct Replacement {
    std::string instanceId, newId;
    bool save = false;
  };

  BoardLists lists() const { return lists_(); }

  BoardParams params_;
  BoardListsSource lists_;
  BoardEnvironment& env_;
  std::vector<Replacement> deferred_;
  std::set<std::string> watchingAds_;
  std::vector<BoardFx> effects_;
};

}  // namespace mk
