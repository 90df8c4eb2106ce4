// The player's actions on the board: drag release, merge, swap, taps on
// producers, chests and consumables, and what a merge drops afterwards.

#include <algorithm>
#include <charconv>

#include "board/BoardEnvironment.h"
#include "board/BoardModel.h"
#include "board/BoardRules.h"
#include "platform/Log.h"

namespace mk {

namespace R = BoardRules;

namespace {

Message ItemMessage(WexelMessageType type, const std::string& id, ITEM_STATUS status) {
  return Message(type, {MessageValue(id), MessageValue(status)});
}

}  // namespace

// --- drag -------------------------------------------------------------------------

bool BoardModel::CanTarget(const std::string& dragged, Point p, bool dropped) {
  // While the drag hovers (`dropped` false), an occupied cell qualifies if its occupant can be
  // swapped away. With `dropped` true, the occupant must accept the merge and the dragged record
  // must be able to merge.
  IngameItemData* d = Find(dragged);
  if (!d || !IsOnGrid(p)) return false;
  IngameItemData* t = At(p);
  // One test covers two cases: an empty cell gives true, and the dragged item's own cell gives
  // false.
  if (!t || t->InstanceID == dragged) return !t;
  if (!dropped) return R::CanSwap(t->ITEM_STATUS);
  return R::AcceptsMerge(t->ITEM_STATUS, Kind(*t), t->ID, d->ID) && R::RecordCanMerge(d->ITEM_STATUS);
}

// Stricter than the hover test of `CanTarget`: the occupant must be swappable and also accept this
// very item. Empty cells and the dragged item itself give false.
bool BoardModel::IsMergePreview(const std::string& dragged, Point p) {
  IngameItemData* d = Find(dragged);
  IngameItemData* t = At(p);
  if (!d || !t || t->InstanceID == dragged || !R::CanSwap(t->ITEM_STATUS)) return false;
  return R::AcceptsMerge(t->ITEM_STATUS, Kind(*t), t->ID, d->ID) && R::RecordCanMerge(d->ITEM_STATUS);
}

// Ends a drag in one of five ways. `Nothing` leaves the selection alone, `Back` keeps the record's
// old cell, and the other three change the board. `dragging` is cleared first so that it ends on
// every path.
ReleaseOutcome BoardModel::Release(const std::string& instanceId, std::optional<Point> target) {
  IngameItemData* d = Find(instanceId);
  dragging.clear();
  if (!d || !R::CanMove(d->ITEM_STATUS)) return ReleaseOutcome::Nothing;
  if (!target || !IsOnGrid(*target) || *target == d->Point) {
    ReSelect(instanceId);
    return ReleaseOutcome::Back;
  }
  IngameItemData* t = At(*target);
  ReleaseOutcome outcome = ReleaseOutcome::Swap;
  if (!t) {
    d->Point = *target;
    outcome = ReleaseOutcome::Move;
  } else {
    const ItemDataBase* dKind = Kind(*d);
    // The merge test comes before the swap test, so a target that may not be pushed aside can
    // still be merged into, as long as `BlocksMergeAsTarget` lets it.
    const bool accepts = R::RecordCanMerge(d->ITEM_STATUS) && !R::IsMaxLevel(dKind) && d->ID == t->ID;
    if (accepts && !R::BlocksMergeAsTarget(t->ITEM_STATUS)) {
      // Copied because `OnMerge` removes records while it still needs this id; a reference into
      // the target's record would not survive that.
      const std::string targetInstance = t->InstanceID;
      OnMerge(instanceId, targetInstance);
      // Returns without `ReSelect`: the dragged record is gone by now, and `OnMerge` has already
      // selected the result.
      return ReleaseOutcome::Merge;
    }
    // A cobweb or a carton stays where it is: the dragged item goes back.
    if (!R::CanSwap(t->ITEM_STATUS)) {
      ReSelect(instanceId);
      return ReleaseOutcome::Back;
    }
    OnSwap(instanceId, *target);
  }
  // A move or swap of either hinted item ends the hint, as the pair no longer lies where it was
  // found. A drag that goes back leaves the hint running.
  if (instanceId == icCanMerge1 || instanceId == icCanMerge2) HardKillCanMerge();
  ReSelect(instanceId);
  return outcome;
}

// The released item is the selected one again, and the selected-item bar shows it (a new
// selection also ends the bar's offer to undo a sale).
void BoardModel::ReSelect(const std::string& instanceId) {
  selected = instanceId;
  env_.OnShowInfo(Find(instanceId));
}

// Not a plain exchange: the dragged item takes the target cell and the displaced one goes to the
// nearest free cell around it. On a full 9-by-7 board the start cell is the one free cell of 63,
// so the two do trade places.
void BoardModel::OnSwap(const std::string& dragged, Point target) {
  IngameItemData* t = At(target);
  IngameItemData* d = Find(dragged);
  if (!t || !d) return;
  const std::string displaced = t->InstanceID;
  // Must come before the search below; until the dragged record has moved, its start cell still
  // counts as taken.
  d->Point = target;
  // Free cells come from the records: the dragged item's start cell is free
  // now and is a candidate like any other.
  const auto cell = GetEmptyItemHolderNearest(target);
  if (IngameItemData* moved = Find(displaced)) {
    if (cell) {
      moved->Point = *cell;
    } else {
      engine::Log::Error("board: no cell for the displaced {}", moved->ID);
    }
  }
}

// Replaces two records by one of the dragged kind's `MergeID` on the target's cell, then runs what
// follows from a merge. `Release` has already checked that the pair may merge; here just missing
// records or an unknown kind stop it.
void BoardModel::OnMerge(const std::string& dragged, const std::string& target) {
  IngameItemData* dp = Find(dragged);
  IngameItemData* tp = Find(target);
  if (!dp || !tp) return;
  // Full copies, because both records leave the list below while their stock and ids are still
  // needed for the result and the ranking.
  const IngameItemData d = *dp;
  const IngameItemData t = *tp;
  const ItemDataBase* dKind = Kind(d);
  if (!dKind) return;
  const Point cell = t.Point;
  const double now = env_.Now();

  // Gives up the single opening slot if the dragged chest held it, so that another chest can
  // start.
  if (env_.CurrentUnlockChest() == d.InstanceID) env_.SetCurrentUnlockChest("");
  OnRemove(dragged);

  IngameItemData r(dKind->MergeID, cell);
  const ItemDataBase* k = env_.GetItemDataBase(r.ID);
  // The sound follows the level of the merged items, not that of the result.
  env_.PlaySound(R::MergeSoundName(dKind->ItemLevel));
  // Stock is carried over before the result enters the list. A result id without table data skips
  // this step and is passed on with a null `k`.
  if (k) R::CarryMergeStock(r, *k, d, *dKind, t, now);
  DropTicketPassEvent();
  env_.OnRankItemMerged(d, t, r, k);
  // The target goes before the result is spawned, so that the result finds its cell free.
  OnRemove(target);
  IngameItemData* placed = SpawnRecord(std::move(r), cell, cell);
  if (!placed) return;
  // Ids are copied because the drops below add records, and list growth would leave `placed`
  // dangling. From here on the result is looked up by id.
  const std::string resultInstance = placed->InstanceID;
  const std::string resultId = placed->ID;
  Fx(BoardFx::Kind::Pop, resultInstance, cell);

  // A merge opens sealed neighbours by one stage: a carton becomes a cobweb. Neighbours that are
  // already cobwebbed are not touched.
  for (Point n : GetNeighbor10Point(cell)) {
    if (IngameItemData* around = At(n); around && around->ITEM_STATUS == ITEM_STATUS::SEAL_CARTON) {
      around->ITEM_STATUS = ITEM_STATUS::COBWEBBED;
      Fx(BoardFx::Kind::Pop, around->InstanceID, n);
    }
  }
  selected = resultInstance;
  env_.OnShowInfo(Find(resultInstance));
  if (const ItemDataBase* resultKind = env_.GetItemDataBase(resultId)) {
    CheckDropItemAfterMerge(resultInstance, *resultKind);
  }
  // Ticks the result at once instead of leaving it until the next one-second tick. It comes after
  // the drops, which may have changed the list, hence the id.
  TickRecord(resultInstance);
  env_.Send(Message(WexelMessageType::OnItemOnBoardChange));
  if (const ItemDataBase* resultKind = env_.GetItemDataBase(resultId)) {
    env_.OnDiscovered(resultId, resultKind->ItemLevel);
  }
  env_.OnMergeMission();
  env_.Send(Message(WexelMessageType::OnItemMerged, {MessageValue(resultId)}));
}

void BoardModel::DropTicketPassEvent() {
  const int room = env_.PassTicketRoom();
  // Without room left in the pass, no roll is made. With room for 2, a roll worth 3 tickets adds
  // 2, and the effect shows the same 2.
  if (room <= 0) return;
  // No ticket is dropped past the pass's last requirement.
  const int tickets = std::min(R::PassTicketsForRoll(env_.RandomInt(0, 100)), room);
  if (tickets <= 0) return;
  env_.AddPassTickets(tickets);
  Fx(BoardFx::Kind::Tickets, "", {}, tickets);
}

// Gives the bubble chance that `CheckDropItemAfterMerge` rolls against. The config lists are
// indexed by item type less one, so type 1 reads slot 0. `variantAllowed` turns false when a task
// needs the next item up, which makes the caller keep to a copy of the result.
int BoardModel::BubblePercent(const ItemDataBase& k, bool& variantAllowed) {
  const auto& c = env_.BubbleConfig();
  // Slots the table lacks count as 0, logged once per kind of slot.
  const auto slot = [&](const std::vector<int>& list, std::size_t i, const char* name) {
    if (i < list.size()) return list[i];
    static bool logged = false;
    if (!logged) engine::Log::Warning("board: Double_Bubble_Config has no slot {} in {}", i, name);
    logged = true;
    return 0;
  };
  const auto gemBonus = [&](std::size_t i) {
    const int per = slot(c.GemBonus, i, "GemBonus");
    // Counts whole steps of gems up to a cap: with a step of 100 and a cap of 5, 250 gems add 2
    // and 900 gems add 5. A step of 0 means no bonus and also avoids the division.
    return per == 0 ? 0 : std::min(env_.Gem() / per, slot(c.GemBonusMax, i, "GemBonusMax"));
  };
  variantAllowed = true;
  switch (k.ItemType) {
    case 1: {
      // The cap applies to the level part alone; the task and gem bonuses come on top. At level 5
      // with 2 per level and a cap of 8, this starts from 8, not 10.
      int d = std::min(slot(c.Max, 0, "Max"), k.ItemLevel * slot(c.PerLevel, 0, "PerLevel"));
      // A task that wants the next item (`MergeID`) outranks one that merely wants the type or a
      // linked type; the two bonuses are not added together.
      if (env_.TaskConditionContainItem(k.MergeID)) {
        d += c.MainTaskRequiredPercent;
        variantAllowed = false;
      } else {
        bool required = env_.MainTaskRequiresTypeForBubble(k.ItemTypeID);
        for (int linked : env_.GetListLinkedItemTypeID(k.ItemTypeID)) {
          required = required || env_.MainTaskRequiresTypeForBubble(linked);
        }
        if (required) d += c.MainTaskRequiredItemTypeIDPercent;
      }
      return d + gemBonus(0);
    }
    case 2:
      return std::min(slot(c.Max, 1, "Max"), k.ItemLevel * slot(c.PerLevel, 1, "PerLevel"));
    case 3:
      // For this type the task must ask for the item itself, not for what it merges into. Without
      // such a task just the gem bonus is left.
      return (env_.TaskConditionContainItem(k.ID) ? slot(c.BasePercent, 2, "BasePercent") : 0) + gemBonus(2);
    case 4:
      // Type id 36 loses the base chance but keeps the gem bonus.
      return (k.ItemTypeID == 36 ? 0 : slot(c.BasePercent, 3, "BasePercent")) + gemBonus(3);
    default:
      return 0;
  }
}

// Status and time stamp are set before the record is handed over by move. Entering the id in the
// bubble list is left to the caller.
void BoardModel::SpawnBubble(const std::string& id, Point cell, Point from) {
  IngameItemData bubble(id, cell);
  bubble.ITEM_STATUS = ITEM_STATUS::DOUBLE_BUBBLE;
  bubble.BubbleTimeStamp = env_.Now();
  SpawnRecord(std::move(bubble), cell, from);
  env_.Send(ItemMessage(WexelMessageType::OnItemSpawned, id, ITEM_STATUS::DOUBLE_BUBBLE));
  env_.PlaySound("sfx_bubble_spawn");
}

void BoardModel::CheckDropItemAfterMerge(const std::string& resultInstance, const ItemDataBase& k) {
  if (params_.eventAfterMerge) {
    CheckDropEventItemsAfterMerge(resultInstance, k);
    return;
  }
  const IngameItemData* r = Find(resultInstance);
  if (!r) return;
  const Point at = r->Point;
  // From level 7 up a merge also yields a pouch if a cell is free. Items of type 204, which pay
  // out gold themselves, are excluded. This does not depend on the bubble checks below.
  if (k.ItemLevel > 6 && k.ItemTypeID != 204) {
    if (auto cell = GetEmptyItemHolderNearest(at))
      SpawnItemController(R::kCoinPouch, *cell, at, ITEM_STATUS::NONE);
  }
  const auto& config = env_.BubbleConfig();
  if (!env_.CanDropBubble()) return;
  if (std::find(config.NoneDropBubble.begin(), config.NoneDropBubble.end(), k.ID) !=
      config.NoneDropBubble.end())
    return;
  bool variantAllowed = true;
  const int d = BubblePercent(k, variantAllowed);
  bool added = false;
  // With `d` at 12, rolls 0 to 11 pass. Each later drop searches for its own cell, since the one
  // before may have taken the last.
  if (env_.RandomInt(0, 100) < d && CountBubbleItem() < config.MaxDoubleBubble) {
    if (auto cell = GetEmptyItemHolderNearest(at)) {
      int h = env_.RandomInt(0, 100);
      // 99 stands in for a high roll, which steers the choice below towards the copy.
      if (!variantAllowed || !canAddBubble209_4_1) h = 99;
      std::string id = k.ID;
      // With a change percent of 20, a roll of 19 gives the time-skip bubble and 20 gives a copy
      // of the result. Until the tutorial is done the time-skip bubble is chosen whatever `h` is.
      if (!(h >= config.Change209_4_1_Percent && env_.IsDoneTutorial("tutorialDoubBubble"))) {
        id = R::kTimeSkipBubble;
        canAddBubble209_4_1 = false;
      }
      // An id already in the bubble list gets no second bubble. `added` then stays false, which
      // also rules out the lucky gift.
      if (!env_.IsContainInListBubbleID(id)) {
        SpawnBubble(id, *cell, at);
        env_.AddListBubbleID(id);
        added = true;
      }
    }
  }
  // The gift can only accompany a bubble placed by this same merge. That bubble is already in the
  // count, so the limit of 3 allows at most one other beside it.
  if (added && env_.IsDoneTutorial("tutorialDoubBubble") && CountBubbleItem() < 3 && canAddBubbleLuckyGift) {
    if (auto cell = GetEmptyItemHolderNearest(at)) {
      if (env_.RandomInt(0, 100) < config.LuckyGiftPercent) {
        canAddBubbleLuckyGift = false;
        SpawnBubble(R::kLuckyGift, *cell, at);
      }
    }
  }
}

void BoardModel::CheckDropEventItemsAfterMerge(const std::string& resultInstance, const ItemDataBase& k) {
  // Reported for each event merge, before the checks that may end the method early.
  env_.OnMiniMergeLevel(k.ItemLevel);
  const IngameItemData* r = Find(resultInstance);
  if (!r) return;
  const Point at = r->Point;
  // The bubble copy lands before the drops, which fly in a moment later.
  if (k.ItemLevel >= 4 && k.ItemLevel <= 10) {
    const auto& none = env_.BubbleConfig().NoneDropBubble;
    const bool barred = std::find(none.begin(), none.end(), k.ID) != none.end();
    // Duplicates are looked for among the records on the board, not in the bubble list as on the
    // main board.
    if (!barred && CountBubbleItem() < 3 && !GetItemControllerByItemID(k.ID, ITEM_STATUS::DOUBLE_BUBBLE)) {
      if (auto cell = GetEmptyItemHolderNearest(at)) {
        SpawnBubble(k.ID, *cell, at);
        env_.AddListBubbleID(k.ID);
      }
    }
  }
  // Levels up to 3 and the energy, gold and gem items bring no reward drops, though the latter can
  // still have had a bubble copy above.
  if (k.ItemLevel <= 3 || k.ItemTypeID == 202 || k.ItemTypeID == 204 || k.ItemTypeID == 206) return;
  for (const KeyValue& reward : env_.MiniDropRewards(k.ItemLevel)) {
    int count = 0;
    const auto [end, ec] =
        std::from_chars(reward.Value.data(), reward.Value.data() + reward.Value.size(), count);
    // The whole text must be a number: "2" passes, while "2x" parses as 2 but stops short of the
    // end and is refused. A bad entry is skipped and the remaining rewards still drop.
    if (ec != std::errc() || end != reward.Value.data() + reward.Value.size() ||
        !env_.GetItemDataBase(reward.Key)) {
      engine::Log::Warning("board: MiniDropItems level {} has an unusable reward {}:{}", k.ItemLevel,
                           reward.Key, reward.Value);
      continue;
    }
    // With no free cell left the rest is lost.
    for (int i = 0; i < std::min(count, CellCount()); ++i) {
      const auto cell = GetEmptyItemHolderNearest(at);
      if (!cell) return;
      SpawnItemController(reward.Key, *cell, at, ITEM_STATUS::NONE);
      env_.Send(ItemMessage(WexelMessageType::OnItemSpawned, reward.Key, ITEM_STATUS::NONE));
    }
  }
}

// --- taps -------------------------------------------------------------------------

void BoardModel::Tap(const std::string& instanceId) {
  IngameItemData* r = Find(instanceId);
  if (!r || !R::CanTap(r->ITEM_STATUS)) return;
  // The first tap just selects; using the item takes a second tap while it is still selected.
  if (selected != instanceId) {
    env_.PlaySound(r->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE ? "sfx_bubble_spawn" : "sfx_spawn_manual");
    selected = instanceId;
    env_.OnShowInfo(r);
    return;
  }
  // Bubbled or otherwise covered items can be selected but not used.
  if (r->ITEM_STATUS != ITEM_STATUS::NONE) return;
  const ItemDataBase* k = Kind(*r);
  if (!k) return;
  if (k->ItemType == 6) {
    if (!params_.chestsOpen) return;
    // An open chest without a last drop would otherwise drop for ever.
    if (r->UnlockStart == 2 && r->CurrentItemCandrop > 0) DropItemWhenClick(instanceId);
  } else if (k->ItemType == 4) {
    UseConsumable(instanceId);
  } else if (R::CanDropItem(*k)) {
    if (r->CurrentItemCandrop > 0) {
      DropItemWhenClick(instanceId);
    } else {
      env_.PlaySound("sfx_cant_spawn");
      // May remove the spent item from the list, so `r` must not be read after this call.
      CheckCanDropItem(instanceId);
      Fx(BoardFx::Kind::Recharging, instanceId);
      // Stuck waiting: once time skips are known, offer hourglasses when no energy producer can drop.
      if (params_.hourglassOffer && env_.IsDoneTutorial("209_4_5")) {
        bool anyCanDrop = false;
        for (const auto& other : *lists().IIDOnBoard) {
          const ItemDataBase* kind = IsOnGrid(other.Point) ? Kind(other) : nullptr;
          // Type 7 is left out because its drops cost no energy, and records off the grid do not
          // count as able to drop.
          if (kind && R::CanDropItem(*kind) && kind->ItemType != 7 && other.CurrentItemCandrop > 0)
            anyCanDrop = true;
        }
        if (!anyCanDrop) env_.ShowOfferHourglass();
      }
    }
  }
}

// Takes the next fixed drop from the saved list and uses it up. With drop ids A and B, successive
// calls give A, B and then an empty string, which tells the caller to pick by the normal rules.
// Used-up entries are passed over.
std::string BoardModel::GetInitItemID(const std::string& rootId) {
  if (!lists().ListInitItemIDs) return "";
  for (auto& entry : *lists().ListInitItemIDs) {
    if (entry.ItemIDRoots != rootId || entry.DropIDs.empty()) continue;
    std::string id = entry.DropIDs.front();
    entry.DropIDs.erase(entry.DropIDs.begin());
    return id;
  }
  return "";
}

// Expects a caller that has checked the stock, as `Tap` does; the count is lowered here without a
// test.
void BoardModel::DropItemWhenClick(const std::string& instanceId) {
  IngameItemData* r = Find(instanceId);
  if (!r) return;
  const ItemDataBase* k = Kind(*r);
  if (!k) return;
  const Point at = r->Point;
  const auto cell = GetEmptyItemHolderNearest(at);
  // The cell is checked before energy is taken, so a tap on a full board costs nothing.
  if (!cell) {
    env_.PlaySound("sfx_cant_spawn");
    Fx(BoardFx::Kind::Full, instanceId);
    return;
  }
  // Types 6 and 7 drop without energy.
  if (k->ItemType != 6 && k->ItemType != 7) {
    // Unlimited energy lets a tap through at any balance.
    if (env_.Energy() < 1 && !env_.IsUnlimitedEnergy()) {
      env_.ShowBuyEnergy();
      return;
    }
    env_.SpendEnergy();
  }
  env_.PlaySound("sfx_spawn_manual");
  r = Find(instanceId);
  r->CurrentItemCandrop -= 1;
  // `Stack` is a flag for drops being left: going from 3 to 2 keeps it at 1, going from 1 to 0
  // clears it.
  r->Stack = r->CurrentItemCandrop > 0 ? 1 : 0;
  if (r->CurrentItemCandrop == 0) env_.OnProducerChargeChanged();
  // Fixed drops come before rolled ones. The key joins type id and item type, so type id 12 with
  // item type 3 looks up "12_3".
  std::string dropId = GetInitItemID(std::to_string(k->ItemTypeID) + "_" + std::to_string(k->ItemType));
  if (dropId.empty()) dropId = R::GetItemCanDropID(*r, *k, env_);
  if (dropId.empty()) {
    engine::Log::Warning("board: {} has nothing to drop", k->ID);
  } else if (k->ItemType == 5) {
    // Items from a type 5 producer arrive under a cobweb, and this branch makes no roll for an
    // event ticket.
    SpawnItemController(dropId, *cell, at, ITEM_STATUS::COBWEBBED);
  } else {
    SpawnItemController(dropId, *cell, at, ITEM_STATUS::NONE);
    DropSeedMergeEvent();
  }
  env_.Send(ItemMessage(WexelMessageType::OnItemSpawned, dropId, ITEM_STATUS::NONE));
  env_.Send(Message(WexelMessageType::OnItemOnBoardChange));
  // Comes last because it can remove the producer or queue its replacement. It takes the id, as
  // the spawn above may have moved the record.
  CheckCanDropItem(instanceId);
}

void BoardModel::DropSeedMergeEvent() {
  const int chance = env_.MergeEventTicketChance();
  // A negative chance means there is nothing to roll for, and the tap count stays as it is.
  if (chance < 0) return;
  // At most ten taps pass without a ticket.
  if (env_.RandomInt(0, 100) >= chance) {
    // A miss at a count of 8 stores 9 and ends. A miss at 9 reaches 10 and falls through to the
    // ticket. A winning roll resets the count too.
    const int taps = env_.MergeEventTapCount() + 1;
    if (taps < 10) {
      env_.SetMergeEventTapCount(taps);
      return;
    }
  }
  env_.AddMergeEventTicket();
  env_.SetMergeEventTapCount(0);
}

// Decides what becomes of an item with both its normal and its automatic stock used up: it
// vanishes, turns into its last drop, or stays if it has none.
void BoardModel::CheckCanDropItem(const std::string& instanceId) {
  IngameItemData* r = Find(instanceId);
  if (!r) return;
  const ItemDataBase* k = Kind(*r);
  if (!k || r->CurrentItemCandrop > 0 || r->CurrentSubTypeItemCandrop > 0) return;
  // Chests end only once opened; a closed or opening chest has no drops yet.
  if (k->ItemType == 6 && r->UnlockStart != 2) return;
  // A negative count also keeps the item, so just a count of exactly 0 gets past here.
  if (k->DropItemLastID.empty() || r->CurrentItemCandrop < 0) return;
  if (k->DropItemLastID == R::kVanish) {
    OnRemove(instanceId);
    env_.OnShowInfo(nullptr);
    return;
  }
  // The replacement is queued until the end of the frame, so the record stays in place for the
  // rest of the current action.
  Change2OtherItem(instanceId, k->DropItemLastID, false);
}

void BoardModel::UseConsumable(const std::string& instanceId) {
  IngameItemData* r = Find(instanceId);
  const ItemDataBase* k = r ? Kind(*r) : nullptr;
  if (!k) return;
  const bool paying = k->ItemTypeID == 202 || k->ItemTypeID == 204 || k->ItemTypeID == 206 ||
                      k->ItemTypeID == 209 || k->ItemTypeID == 210;
  // Settled before any payout: past the check below, each paying case can read `*n`. Other type
  // ids need no amount and are simply used up.
  const auto n = R::ConsumableAmount(k->ItemTypeID, k->ItemLevel);
  if (paying && !n) {
    // A level past its table has no amount: keep the item rather than pay a guess.
    engine::Log::Warning("board: consumable {} has no amount at level {}", k->ID, k->ItemLevel);
    return;
  }
  // Copied first, because the effects below run outside code and timers before the item is
  // removed.
  const Point at = r->Point;
  switch (k->ItemTypeID) {
    case 202:
      env_.AddEnergy(*n);
      Fx(BoardFx::Kind::Earn, "", at, *n, "Energy");
      break;
    case 204:
      env_.SetGold(env_.Gold() + *n);
      Fx(BoardFx::Kind::Earn, "", at, *n, "Coin");
      break;
    case 206:
      env_.SetGem(env_.Gem() + *n);
      Fx(BoardFx::Kind::Earn, "", at, *n, "Gem");
      break;
    case 209:
      if (!params_.timeSkips) break;  // used up without effect
      OnUseItemSpeedUp(*n);
      env_.OnTimeSkipUsed();
      env_.OnProducerChargeChanged();
      env_.PlaySound("sfx_activate_timeskip");
      break;
    case 210:
      env_.AddUnlimitedEnergy(*n);
      env_.Save();
      Fx(BoardFx::Kind::Earn, "", at, *n, "UnlimitedEnergy");
      break;
    default:
      break;
  }
  OnRemove(instanceId);
  env_.OnShowInfo(nullptr);
  selected.clear();
  // The used item has left a free cell, which an auto-dropper that was blocked may now fill.
  CheckSubTypeDrop();
}

// --- chests, bubbles, auto-droppers --------------------------------------------

bool BoardModel::StartUnlockChest(const std::string& instanceId) {
  IngameItemData* r = Find(instanceId);
  const ItemDataBase* k = r ? Kind(*r) : nullptr;
  // `UnlockStart` goes from 0 (closed) over 1 (opening) to 2 (open); just a closed, uncovered
  // chest can start.
  if (!params_.chestsOpen || !k || k->ItemType != 6 || r->UnlockStart != 0 ||
      r->ITEM_STATUS != ITEM_STATUS::NONE)
    return false;
  // A remembered id whose record has left the board does not block, so a lost chest cannot hold
  // the slot.
  if (!env_.CurrentUnlockChest().empty() && Find(env_.CurrentUnlockChest())) return false;
  r->UnlockStart = 1;
  r->DropItemTimeStamp = env_.Now();
  env_.SetCurrentUnlockChest(instanceId);
  SetUp(instanceId);
  return true;
}

void BoardModel::OnRemoveAllItem() {
  // Ids are gathered first because each removal changes the list being walked.
  std::vector<std::string> ids;
  for (const auto& r : *lists().IIDOnBoard) ids.push_back(r.InstanceID);
  for (const auto& id : ids) OnRemove(id);
  lists().IIDOnBoard->clear();
  env_.ClearListBubbleID();
  HardKillCanMerge();
  env_.OnShowInfo(nullptr);
  env_.Send(Message(WexelMessageType::OnItemOnBoardChange));
}

bool BoardModel::FreeBubble(const std::string& instanceId) {
  IngameItemData* r = Find(instanceId);
  if (!r || r->ITEM_STATUS != ITEM_STATUS::DOUBLE_BUBBLE) return false;
  r->ITEM_STATUS = ITEM_STATUS::NONE;
  watchingAds_.erase(instanceId);
  const std::string id = r->ID;
  // A freed bonus bubble no longer blocks the next one of its kind.
  env_.RemoveListBubbleID(id);
  if (id == R::kTimeSkipBubble) canAddBubble209_4_1 = true;
  // The daily "bubbles" mission is counted by whoever freed it: the main board's bar
  // counts it, the event board's panel does not.
  if (id == R::kLuckyGift) canAddBubbleLuckyGift = true;
  Fx(BoardFx::Kind::Pop, instanceId, r->Point);
  Fx(BoardFx::Kind::Unlocked, instanceId, r->Point);
  SetUp(instanceId);
  return true;
}

void BoardModel::SetWatchingAdsBubble(const std::string& instanceId, bool watching) {
  if (watching) {
    watchingAds_.insert(instanceId);
  } else {
    watchingAds_.erase(instanceId);
  }
}

// Fills free neighbour cells one by one until stock or cells run out. A stock of 3 with two free
// cells drops 2 and returns false with 1 left. True means the stock is empty, even if it already
// was; false also covers items that are no auto-droppers.
bool BoardModel::DropSubType(const std::string& instanceId) {
  IngameItemData* r = Find(instanceId);
  const ItemDataBase* k = r ? Kind(*r) : nullptr;
  if (!k || k->SubType == 0 || r->ITEM_STATUS != ITEM_STATUS::NONE) return false;
  if (r->CurrentSubTypeItemCandrop <= 0) return true;
  const Point at = r->Point;
  for (Point n : GetNeighborsPoint(at)) {
    if (At(n)) continue;
    // Looked up again on each round, since the previous spawn may have moved the records.
    r = Find(instanceId);
    if (r->CurrentSubTypeItemCandrop < 1) {
      r->CurrentSubTypeItemCandrop = 0;
      return true;
    }
    r->CurrentSubTypeItemCandrop -= 1;
    r->StackSubType = r->CurrentSubTypeItemCandrop > 0 ? 1 : 0;
    const std::string id = R::GetItemSubTypeCanDropID(*r, *k, env_);
    SpawnItemController(id, n, at, ITEM_STATUS::NONE);
    env_.PlaySound("sfx_spawn_auto");
    if (Find(instanceId)->CurrentSubTypeItemCandrop <= 0) return true;
  }
  return false;
}

void BoardModel::CheckSubTypeDrop() {
  // Works on a snapshot of ids, as the drops add records to the list. Items dropped in this pass
  // are not run themselves until the next one.
  std::vector<std::string> ids;
  for (const auto& r : *lists().IIDOnBoard) ids.push_back(r.InstanceID);
  for (const auto& id : ids) {
    if (DropSubType(id) && (id == icCanMerge1 || id == icCanMerge2)) HardKillCanMerge();
  }
}

}  // namespace mk
