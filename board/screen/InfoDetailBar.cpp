/*
 * Holds the state of the bar that describes the selected board item, as a set of shown element
 * names plus a map of texts. It works on iid, a copy of the record, and looks up the live record
 * by instance id whenever the board must change. ResetData rebuilds everything from that copy, and
 * OnTick refreshes countdowns and prices between rebuilds. Button handlers charge the price last
 * computed, change the live record, copy it back and rebuild. A sale instead keeps the copy and
 * its price so that it can be undone.
 */
#include "board/screen/InfoDetailBar.h"

#include <algorithm>

#include "board/BoardEnvironment.h"
#include "board/BoardModel.h"
#include "board/BoardRules.h"
#include "board/screen/InfoDetailRules.h"
#include "core/util/ToolHelper.h"
#include "platform/Log.h"

namespace mk {

namespace IR = InfoDetailRules;

namespace {
// Every button of the bar; a rebuild hides them all first.
const char* const kButtons[] = {"BtnSell",
                                "BtnSell2",
                                "BtnUndo",
                                "BtnRemove",
                                "btnRechargeOrSpeedUp",
                                "btnRechargeAds",
                                "btnUnlock",
                                "btnUnlockBubbleAds",
                                "btnUnlockLuckyGifGem",
                                "BtnAdsUnlockLuckyGift",
                                "BtnOpenChest",
                                "BtnUseType4",
                                "BtnInfoDetail"};
const char* const kRechargeTutorial = "tutorialRecharge";
const char* const kBubbleTutorial = "tutorialDoubBubble";

std::string Countdown(double seconds) { return ToolHelper::GetTextTime(seconds, true); }
}  // namespace

// Looks up with find, so asking for a missing text gives an empty string and adds no entry.
std::string InfoDetailBar::Text(const std::string& name) const {
  auto it = texts.find(name);
  return it == texts.end() ? std::string() : it->second;
}

// Works from the copy, so the kind can still be found after the item has left the board.
const ItemDataBase* InfoDetailBar::Kind() const {
  return iid ? board_.env().GetItemDataBase(iid->ID) : nullptr;
}

// Null once the item is no longer on the board. Changes to the item must go through this pointer,
// because writing to iid alters only the bar's copy.
IngameItemData* InfoDetailBar::Live() const { return iid ? board_.Find(iid->InstanceID) : nullptr; }

// Raised after shown or texts change, so a reader can detect a new state by comparing numbers.
void InfoDetailBar::Changed() { ++version; }

// Takes a copy of the record, or null for the introduction. The rebuild zeroes CoinSell, so
// selecting anything after a sale ends the chance to undo it.
void InfoDetailBar::SetUpData(const IngameItemData* record) {
  if (record)
    iid = *record;
  else
    iid.reset();
  ResetData();
}

// An update for an item other than the one on display is ignored, so it cannot take over the bar.
void InfoDetailBar::ReSetUpData(const IngameItemData* record) {
  if (!record || !iid || record->InstanceID != iid->InstanceID) return;
  iid = *record;
  ResetData();
}

void InfoDetailBar::CheckResetWhenDestroyItemFinishTask(const std::string& instanceId) {
  if (iid && iid->InstanceID == instanceId) SetUpData(nullptr);
}

// Clears only the names in kButtons. Entries such as "Info" are not buttons and stay shown.
void InfoDetailBar::ShowAlone(const std::string& button) {
  for (const char* b : kButtons) shown.erase(b);
  shown.insert(button);
}

// Picks one timer by priority: an opening chest, then an empty producer, then an empty sub-type
// stock. On false, period and stamp are left untouched. The caller must make sure iid is set.
bool InfoDetailBar::TimerOf(const ItemDataBase& k, double& period, double& stamp) const {
  if (k.ItemType == 6 && iid->UnlockStart == 1) {
    period = k.StackRecharge, stamp = iid->DropItemTimeStamp;
    return true;
  }
  if (k.ItemType == 2 && iid->CurrentItemCandrop <= 0) {
    period = k.StackRecharge, stamp = iid->DropItemTimeStamp;
    return true;
  }
  if (k.SubType == 1 && iid->CurrentSubTypeItemCandrop <= 0) {
    period = k.SubTypeRecharge, stamp = iid->SubTypeDropTimeStamp;
    return true;
  }
  return false;
}

// Selling needs level 5, a positive price and one of three statuses, and is refused while one of
// the item's timers runs.
bool InfoDetailBar::SellOffered(const ItemDataBase& k) const {
  BoardEnvironment& env = board_.env();
  const ITEM_STATUS s = iid->ITEM_STATUS;
  if (env.PlayerLevel() < 5 || k.SellPrice <= 0) return false;
  if (s != ITEM_STATUS::NONE && s != ITEM_STATUS::SEAL_CARTON && s != ITEM_STATUS::SEAL_TO_NONE) return false;
  if (k.ItemType == 6 && iid->UnlockStart == 1) return false;
  if (k.ItemType == 2 && iid->CurrentItemCandrop <= 0) return false;
  if (k.SubType == 1 && iid->CurrentSubTypeItemCandrop <= 0) return false;
  // With a threshold of 8 and level 8 unlocked, a level 8 item is kept while a level 7 one may be
  // sold. A threshold of 1, or none, switches this rule off.
  const auto threshold = services_.LevelThreshold(k.ItemTypeID);
  const int unlocked = board_.GetCurrentUnlockItemLevel(k.ItemTypeID);
  // The best item of a finished chain is kept.
  if (threshold && *threshold != 1 && unlocked >= *threshold && k.ItemLevel == unlocked) return false;
  return true;
}

// The counterpart of selling for items priced at exactly 0. It reads the recharge buttons from
// shown, so ResetData must have decided them before calling it.
bool InfoDetailBar::RemoveOffered(const ItemDataBase& k) const {
  if (board_.env().PlayerLevel() < 5 || k.SellPrice != 0) return false;
  if (iid->ITEM_STATUS != ITEM_STATUS::NONE) return false;
  if (k.ItemType == 4 || k.ItemType == 6 || k.ItemType == 7) return false;
  if (Shows("btnRechargeOrSpeedUp") || Shows("btnRechargeAds")) return false;
  const auto threshold = services_.LevelThreshold(k.ItemTypeID);
  const int unlocked = board_.GetCurrentUnlockItemLevel(k.ItemTypeID);
  // Removal waits until the chain has reached its threshold: at threshold 5 with level 5 unlocked,
  // a level 4 item may go and the level 5 one stays. A chain with threshold 1 has no such
  // exception.
  if (!threshold || unlocked < *threshold) return false;
  return *threshold == 1 || k.ItemLevel != unlocked;
}

// Chooses between the video and gem buttons for a placement. For a recharge the caller must have
// set Cost, since it is compared with the player's gems here.
void InfoDetailBar::SetUpVideo(const std::string& placement) {
  BoardEnvironment& env = board_.env();
  if (!env.IsDoneTutorial(kRechargeTutorial)) {
    ShowAlone("btnRechargeOrSpeedUp");
    return;
  }
  const bool recharge = placement == IR::kAdItemRecharge;
  // With no video to show, a recharge falls back to the gem button and a bubble to its gem unlock.
  if (!services_.CanShowVideo(placement)) {
    if (recharge) {
      ShowAlone("btnRechargeOrSpeedUp");
    } else {
      shown.erase("btnUnlockBubbleAds");
      shown.insert("btnUnlock");
    }
    return;
  }
  if (recharge) {
    // The video joins the gem button only when the gems fall short: at level 4 with a cost of 5,
    // having 3 gems shows both buttons, while having 5 shows the gem button alone.
    if (env.PlayerLevel() >= 4 && env.Gem() < Cost)
      ShowAlone("btnRechargeAds");
    else
      shown.erase("btnRechargeAds");
    shown.insert("btnRechargeOrSpeedUp");
  } else if (env.PlayerLevel() >= 4) {
    shown.insert("btnUnlockBubbleAds");
  } else {
    ShowAlone("btnRechargeOrSpeedUp");
  }
  services_.LogAdsShow(placement);
}

// Rebuilds the bar from nothing. The status branches first collect buttons, prices and
// description, then a last pass adjusts the sell, remove and recharge buttons by player level.
// That pass reads what the branches put into shown, so it has to stay at the end.
void InfoDetailBar::ResetData() {
  BoardEnvironment& env = board_.env();
  CoinSell = 0;
  shown.clear();
  texts.clear();
  const ItemDataBase* k = Kind();
  if (iid && !k) iid.reset();  // a record whose kind is gone shows the introduction
  if (iid && iid->ITEM_STATUS != ITEM_STATUS::COBWEBBED) shown.insert("BtnInfoDetail");
  if (!iid) {
    shown.insert("Info");
    shown.insert("IntroduceText");
    Changed();
    return;
  }
  shown.insert("Info");
  const auto tr = [this](const std::string& key, const std::string& fallback = {}) {
    return services_.Translate(key, fallback);
  };
  std::string name = tr("name_" + iid->ID, iid->ID);
  // The level suffix appears only once the chain is unlocked beyond level 1.
  if (board_.GetCurrentUnlockItemLevel(k->ItemTypeID) > 1) {
    name += " <color=#BC9072>(" + tr("txt_info_level", "Level:") + " " + std::to_string(k->ItemLevel) +
            ")</color>";
  }
  texts["txtInfoName"] = name;
  const std::string own = tr("des_" + iid->ID);
  // An item's own description already says what it makes and that it merges: the general
  // sentences about that would repeat it.
  const bool described = !own.empty() && own != "des_" + iid->ID;
  std::string des = described ? own + " " : std::string();
  const auto append = [&](const std::string& key) { des += tr(key) + " "; };
  const auto appendGeneral = [&](const std::string& key) {
    if (!described) append(key);
  };
  const double now = env.Now();

  if (iid->ITEM_STATUS == ITEM_STATUS::COBWEBBED) {
    // A cobweb is freed by merging: the price is written, the button stays hidden.
    UnlockCost = IR::CobwebUnlockCost(k->Cost);
    texts["txtUnlockCost"] = std::to_string(UnlockCost);
    append("txt_info_cowebb");
    append("txt_info_cowebb_can_merge");
    texts["txtbtnUnlockCooldown"] = tr("txt_Unlock", "Unlock");
    texts["txtInfoDes"] = des;
  } else if (iid->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE) {
    const std::string left = Countdown(IR::BubbleTimeLeft(*iid, now));
    if (iid->ID == BoardRules::kLuckyGift) {
      shown.erase("BtnInfoDetail");
      // The video button depends on an ad being available, while the gem button below is offered
      // either way.
      if (services_.CanShowVideo(IR::kAdLuckyGift)) {
        shown.insert("BtnAdsUnlockLuckyGift");
        services_.LogAdsShow(IR::kAdLuckyGift);
      }
      texts["txtAdsUnlockLuckyGiftCountDown"] = left;
      shown.insert("btnUnlockLuckyGifGem");
      UnlockCost = IR::kLuckyGiftGems;
      texts["txtUnlockLuckyGiftCost"] = std::to_string(UnlockCost);
    } else {
      shown.insert("btnUnlock");
      UnlockCost = IR::BubbleUnlockCost(k->Cost);
      texts["txtUnlockCost"] = std::to_string(UnlockCost);
      if (!env.IsDoneTutorial(kBubbleTutorial)) {
        // OnBtnUnlockClick charges UnlockCost, so zeroing it here makes the unlock really free and
        // not just labelled so.
        UnlockCost = 0;
        texts["txtUnlockCost"] = tr("txt_Free", "Free");
        isDoingTut = true;
      }
      append("txt_info_bubble");
      texts["txtbtnUnlockCooldown"] = left;
      texts["bubbleAdsCountDownText"] = left;
      if (env.IsDoneTutorial(kBubbleTutorial)) {
        // SetUpVideo may clear the other buttons through ShowAlone, so btnUnlock is put back after
        // it.
        if (UnlockCost <= IR::kBubbleVideoMaxPrice) SetUpVideo(IR::kAdBubble);
        shown.insert("btnUnlock");
      }
    }
    texts["txtInfoDes"] = des;
  } else {
    if (k->ItemType == 4) shown.insert("BtnUseType4");
    if (SellOffered(*k)) {
      shown.insert("BtnSell");
      texts["txtSellPreice"] = texts["txtSellPreice1"] = "+" + std::to_string(k->SellPrice);
    }
    const bool hasDrops = iid->CurrentItemCandrop > 0;
    if (hasDrops &&
        (k->ItemType == 2 || k->ItemType == 3 || k->ItemType == 5 || k->ItemType == 6 || k->ItemType == 7)) {
      appendGeneral("txt_info_can_drop");
    }
    if (k->ItemType == 2 && !hasDrops) append("txt_info_recharge");
    double period = 0, stamp = 0;
    if (k->ItemType == 6) {
      if (iid->UnlockStart == 1 && TimerOf(*k, period, stamp)) {
        // With a period of 600, a stamp of 1000 and now at 1400, 400 has passed and 200 is left.
        // The value goes negative once the timer is overdue, so the countdown text clamps it at 0.
        const double left = period - (now - stamp);
        Cost = IR::SpeedUpPrice(left, k->SpeedUpCost, static_cast<int>(period));
        texts["txtSpeedUpCost"] = std::to_string(Cost);
        texts["txtBtnSpeedUpTitle"] = Countdown(std::max(0.0, left));
        ShowAlone("btnRechargeOrSpeedUp");
      } else if (iid->UnlockStart == 0) {
        // One chest opens at a time. While another one is opening, this notice replaces the
        // description collected so far and no open button is added.
        const std::string opening = env.CurrentUnlockChest();
        if (!opening.empty() && opening != iid->InstanceID) {
          des = tr("txt_info_open_1_chest") + " ";
        } else {
          shown.insert("BtnOpenChest");
          texts["txtOpenTime"] = std::to_string(k->StackRecharge / 60) + "m";
        }
      }
    } else if (TimerOf(*k, period, stamp)) {
      // An empty producer is titled as a recharge. The other timer that reaches this branch, the
      // sub-type stock, is titled as a speed-up.
      const bool producer = k->ItemType == 2 && iid->CurrentItemCandrop <= 0;
      shown.erase("BtnSell");
      // Must come before SetUpVideo, which compares Cost with the player's gems.
      Cost = IR::SpeedUpPrice(period - (now - stamp), k->SpeedUpCost, static_cast<int>(period));
      texts["txtSpeedUpCost"] = std::to_string(Cost);
      texts["txtBtnSpeedUpTitle"] =
          producer ? tr("txt_Recharge", "Recharge") : tr("txt_Speed_Up", "Speed up");
      SetUpVideo(IR::kAdItemRecharge);
    }
    // Both an empty MergeID and "0" mean that the item has no merge result.
    if (!k->MergeID.empty() && k->MergeID != "0")
      appendGeneral("txt_info_can_merge");
    else
      appendGeneral("txt_info_cannot_merge");
    texts["txtInfoDes"] = des;
  }

  // Up to here "BtnSell" just marks that a sale is offered. Types 2, 3 and 5 keep that button,
  // while the others get BtnSell2 in its place.
  if (Shows("BtnSell")) {
    shown.erase("BtnSell");
    if (env.PlayerLevel() >= 5) {
      const bool producer = k->ItemType == 2 || k->ItemType == 3 || k->ItemType == 5;
      shown.insert(producer ? "BtnSell" : "BtnSell2");
    }
  } else if (RemoveOffered(*k)) {
    shown.insert("BtnRemove");
  }
  // The gem recharge is hidden up to level 3. From level 4 the first offer is free and starts the
  // tutorial.
  if (Shows("btnRechargeOrSpeedUp")) {
    if (env.PlayerLevel() >= 4 && !env.IsDoneTutorial(kRechargeTutorial)) {
      Cost = 0;
      texts["txtSpeedUpCost"] = tr("txt_Free", "Free");
      // Marked done as soon as it is offered, so the next rebuild computes the normal price again.
      // Until then isDoingTut keeps OnTick from overwriting the free price on a producer.
      services_.AddDoneTutorial(kRechargeTutorial);
      isDoingTut = true;
      services_.CreateTutorial(kRechargeTutorial);
    } else if (env.PlayerLevel() <= 3) {
      shown.erase("btnRechargeOrSpeedUp");
    }
  }
  Changed();
}

// Follows the live record between rebuilds. If the item is gone, the last copy stays, which is
// what an undo after a sale relies on.
void InfoDetailBar::OnTick() {
  if (!iid || !Kind()) return;
  const ItemDataBase& k = *Kind();
  double period = 0, stamp = 0;
  // Taken before the copy is refreshed. The comparison below needs the old state to notice that a
  // timer has started or ended.
  const bool timed = TimerOf(k, period, stamp);
  if (IngameItemData* live = Live()) {
    iid = *live;
    // A timer that ran out while shown: the bar offers what the item has now.
    if (timed != TimerOf(k, period, stamp) && CoinSell == 0) {
      ResetData();
      return;
    }
  }
  const double now = board_.env().Now();
  if (iid->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE) {
    const std::string left = Countdown(IR::BubbleTimeLeft(*iid, now));
    if (iid->ID == BoardRules::kLuckyGift) {
      shown.erase("btnUnlock");
      texts["txtAdsUnlockLuckyGiftCountDown"] = left;
      // Video availability can change while the gift is on display, so the button is added or
      // removed on each tick.
      if (services_.CanShowVideo(IR::kAdLuckyGift))
        shown.insert("BtnAdsUnlockLuckyGift");
      else
        shown.erase("BtnAdsUnlockLuckyGift");
      shown.insert("btnUnlockLuckyGifGem");
    } else {
      texts["bubbleAdsCountDownText"] = left;
      texts["txtbtnUnlockCooldown"] = left;
    }
    Changed();
    return;
  }
  // From here on only chests and producers are repriced. A sub-type timer keeps the price of the
  // last rebuild, and so does a producer during its free tutorial.
  if (iid->ITEM_STATUS != ITEM_STATUS::NONE || !TimerOf(k, period, stamp)) return;
  const bool chest = k.ItemType == 6;
  if (!chest && k.ItemType == 2 && isDoingTut) return;
  if (!chest && k.ItemType != 2) return;
  const double left = period - (now - stamp);
  Cost = IR::TickPrice(IR::SpeedUpPrice(left, k.SpeedUpCost, static_cast<int>(period)));
  texts["txtSpeedUpCost"] = Cost == 0 ? services_.Translate("txt_Free", "Free") : std::to_string(Cost);
  // A chest's title is its countdown. A producer's title is a word set by ResetData and stays.
  if (chest) texts["txtBtnSpeedUpTitle"] = Countdown(std::max(0.0, left));
  Changed();
}

// --- buttons ---------------------------------------------------------------------

void InfoDetailBar::OnBtnUnlockClick() {
  BoardEnvironment& env = board_.env();
  IngameItemData* live = Live();
  if (!live) return;
  // Clamped because a negative price would add gems when subtracted: 10 minus -5 would give 15.
  const int price = std::max(UnlockCost, 0);
  if (env.Gem() < price) {
    services_.NotEnoughGem();
    return;
  }
  env.SetGem(env.Gem() - price);
  env.Send(Message(WexelMessageType::OnDataChange));
  // Copied before the board calls below, so that the record can be found again by id instead of
  // through live, which they may leave stale.
  const std::string instanceId = live->InstanceID;
  if (live->ITEM_STATUS == ITEM_STATUS::COBWEBBED) {
    env.PlaySound("sfx_cowebbed_break");
    // A free unlock charges 0 but is logged as 1.
    services_.LogSpend("gem", std::max(price, 1), "gem_spend_coweb_break");
    live->ITEM_STATUS = ITEM_STATUS::NONE;
    board_.Refresh(instanceId);
    board_.ShowUnlocked(instanceId);
  } else if (live->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE) {
    env.PlaySound("sfx_bubble_get");
    services_.LogSpend("gem", std::max(price, 1), "gem_spend_bubble_break");
    if (live->ID == BoardRules::kLuckyGift) {
      isAdsUnlockLuckyGift = false;
      OnEarnLuckyGift();
      // OnEarnLuckyGift has removed the item and reset the bar, so the shared ending below, which
      // works on the unlocked item, is skipped.
      return;
    }
    services_.DailyMission(7, 1);
    board_.FreeBubble(instanceId);  // also forgets the id in the bubble list and the bonus flags
  } else {
    return;
  }
  isDoingTut = false;
  if (IngameItemData* now = board_.Find(instanceId)) iid = *now;
  ResetData();
  env.Send(Message(WexelMessageType::OnItemOnBoardChange));
  services_.CheckTaskNotification();
}

void InfoDetailBar::OnBtnBtnOpenChestClick() {
  IngameItemData* live = Live();
  // If the board refuses to start the chest, the bar stays as it is.
  if (!live || !board_.StartUnlockChest(live->InstanceID)) return;
  iid = *board_.Find(iid->InstanceID);
  ResetData();
  board_.env().Send(Message(WexelMessageType::OnItemOnBoardChange));
  services_.CheckTaskNotification();
}

void InfoDetailBar::OnClickBtnRechargeOrBtnSpeedUp() {
  BoardEnvironment& env = board_.env();
  isDoingTut = false;
  IngameItemData* live = Live();
  const ItemDataBase* k = Kind();
  if (!live || !k) return;
  const int price = std::max(Cost, 0);
  if (env.Gem() < price) {
    services_.NotEnoughGem();
    return;
  }
  env.SetGem(env.Gem() - price);
  services_.LogSpend("gem", std::max(price, 1), "gem_spend_speedUp");
  env.Send(Message(WexelMessageType::OnDataChange));
  const double now = env.Now();
  const std::string instanceId = live->InstanceID;
  if (k->ItemType == 6 && live->UnlockStart == 1) {
    // A chest gets all its stacks at once, a producer just one: with 4 drops per stack and 3
    // stacks, the chest receives 12 and the producer below 4.
    live->CurrentItemCandrop = k->NumberDropPerStack * k->MaxStack;
    env.SetCurrentUnlockChest("");
    // TimerOf counts a chest only while UnlockStart is 1, so moving on to 2 ends its countdown.
    // Clearing the current chest above lets another one be opened.
    live->UnlockStart = 2;
  } else if (k->ItemType == 2 && live->CurrentItemCandrop <= 0) {
    live->CurrentItemCandrop = k->NumberDropPerStack;
    // The next recharge period counts from this moment, not from the old stamp.
    live->DropItemTimeStamp = now;
    live->Stack = 1;
    env.OnProducerChargeChanged();
  } else if (k->SubType == 1 && live->CurrentSubTypeItemCandrop <= 0) {
    live->CurrentSubTypeItemCandrop = k->DropPerStackSubType;
    live->SubTypeDropTimeStamp = now;
    live->StackSubType = 1;
  }
  board_.DoAddTimeAnimation(instanceId);
  board_.Refresh(instanceId);
  board_.CheckSubTypeDrop();
  if (IngameItemData* after = board_.Find(instanceId)) iid = *after;
  shown.erase("btnRechargeOrSpeedUp");
  shown.erase("btnRechargeAds");
  ResetData();
  env.Send(Message(WexelMessageType::OnItemOnBoardChange));
  services_.CheckTaskNotification();
}

void InfoDetailBar::OnBtnConfirmSellClick() {
  BoardEnvironment& env = board_.env();
  IngameItemData* live = Live();
  const ItemDataBase* k = Kind();
  // A nonzero CoinSell means that a sale is waiting for its undo, so a second press does nothing.
  if (!live || !k || CoinSell != 0) return;
  const int price = std::max(k->SellPrice, 0);
  // Copied because DestroyItem takes the live record off the board, and the undo needs the whole
  // record back.
  const IngameItemData sold = *live;
  // The undo state is set by hand. ResetData would zero CoinSell and offer the sold item's buttons
  // again.
  shown.clear();
  shown.insert("UndoSell");
  shown.insert("BtnUndo");
  shown.insert("Info");
  texts["txtInfoDes"].clear();
  env.SetGold(env.Gold() + price);
  services_.LogEarn("coin", price, "coin_earn_item_sell");
  services_.SpawnEarnCoins(price);
  board_.selected.clear();
  board_.DestroyItem(sold.InstanceID);
  board_.CheckSubTypeDrop();
  iid = sold;
  CoinSell = price;
  services_.CheckTaskNotification();
  Changed();
}

void InfoDetailBar::OnBtnUndoSellClick() {
  BoardEnvironment& env = board_.env();
  if (!iid || !Shows("BtnUndo")) return;
  const int paid = CoinSell;
  // The sale's coins may have been spent meanwhile; the undo never takes more than there is.
  if (env.Gold() < paid) {
    engine::Log::Warning("bar: undo refused, {} coins left of the {} paid", env.Gold(), paid);
    services_.NotEnoughGem();
    return;
  }
  CoinSell = 0;
  env.SetGold(env.Gold() - paid);
  services_.LogSpend("coin", paid, "coin_spend_undo_sell");
  env.Send(Message(WexelMessageType::OnDataChange));
  IngameItemData record = *iid;
  std::optional<Point> cell;
  // The old cell is preferred if it is still on the grid and empty, otherwise any random empty
  // cell serves. On a full board the item goes to the queue and the bar returns to the
  // introduction.
  if (board_.IsOnGrid(record.Point) && !board_.At(record.Point))
    cell = record.Point;
  else
    cell = board_.GetRandomEmptyItemHolder();
  if (!cell) {
    services_.AddItemInQueue(record, true);
    SetUpData(nullptr);
  } else if (IngameItemData* back = board_.SpawnRecord(record, *cell, *cell)) {
    // Selecting the returned item and rebuilding from its new record replaces the undo buttons
    // with the item's own.
    board_.selected = back->InstanceID;
    SetUpData(back);
  }
  env.Send(Message(WexelMessageType::OnItemOnBoardChange));
  services_.CheckTaskNotification();
}

void InfoDetailBar::OnBtnSpeedAdsClick() {
  if (!iid) return;
  // The selection may change during the video, so the callback finds the item by this id and not
  // through iid.
  const std::string instanceId = iid->InstanceID;
  services_.ShowVideo(IR::kAdItemRecharge, [this, instanceId] {
    IngameItemData* live = board_.Find(instanceId);
    const ItemDataBase* k = live ? board_.Kind(*live) : nullptr;
    bool applied = false;
    if (k && k->ItemType == 2 && live->CurrentItemCandrop <= 0) {
      // Moving the stamp back makes the period count as elapsed: with a stamp of 1000, a period of
      // 600 and now at 1200, the time left drops from 400 to -200. The stock itself is not filled
      // here.
      live->DropItemTimeStamp -= k->StackRecharge;  // the producer's recharge credits one period
      applied = true;
    } else if (k && k->SubType == 1 && live->CurrentSubTypeItemCandrop <= 0) {
      live->SubTypeDropTimeStamp -= k->SubTypeRecharge;
      applied = true;
    }
    // The view is reported even when the item was gone or its timer had ended by then, in which
    // case nothing is credited.
    services_.OnWatchCompleted(IR::kAdItemRecharge);
    if (applied) {
      board_.Refresh(instanceId);
      board_.CheckSubTypeDrop();
      board_.env().Send(Message(WexelMessageType::OnItemOnBoardChange));
    }
    // The bar is rebuilt only if it still shows this item, so a newer selection is left alone.
    if (iid && iid->InstanceID == instanceId) {
      if (IngameItemData* after = board_.Find(instanceId)) iid = *after;
      ResetData();
    }
  });
}

void InfoDetailBar::OnBtnUnlockBubbleAdsClick() {
  if (!iid) return;
  const std::string instanceId = iid->InstanceID;
  board_.SetWatchingAdsBubble(instanceId, true);
  services_.ShowVideo(IR::kAdBubble, [this, instanceId] {
    services_.OnWatchCompleted(IR::kAdBubble);
    // The bubble may be gone by the time the video ends. The view has been counted by then, but
    // the mission and the messages are skipped.
    if (!board_.FreeBubble(instanceId)) return;
    services_.DailyMission(7, 1);
    if (iid && iid->InstanceID == instanceId) {
      iid = *board_.Find(instanceId);
      ResetData();
    }
    board_.env().Send(Message(WexelMessageType::OnItemOnBoardChange));
    services_.CheckTaskNotification();
  });
}

void InfoDetailBar::OnClickUnlockLuckyGift() {
  if (!iid || iid->ID != BoardRules::kLuckyGift) return;
  board_.SetWatchingAdsBubble(iid->InstanceID, true);
  const std::string instanceId = iid->InstanceID;
  services_.ShowVideo(IR::kAdLuckyGift, [this, instanceId] {
    // The gift is earned only if the bar still shows this same gift and it is still on the board.
    if (!iid || iid->InstanceID != instanceId || !board_.Find(instanceId)) return;
    isAdsUnlockLuckyGift = true;
    OnEarnLuckyGift();
  });
}

// Shared by the gem and video paths. It takes the gift off the board and raises pendingDraw, and
// the prize itself is drawn later by DrawLuckyGiftNow.
void InfoDetailBar::OnEarnLuckyGift() {
  // Must come before SetUpData(nullptr), which drops the copy that holds the id.
  if (iid) board_.OnRemove(iid->InstanceID);
  SetUpData(nullptr);
  board_.CheckSubTypeDrop();
  board_.selected.clear();
  BoardModel::canAddBubbleLuckyGift = true;
  services_.DailyMission(7, 1);
  board_.env().Send(Message(WexelMessageType::OnItemOnBoardChange));
  pendingDraw = true;
}

// Draws the prize and grants it at once: currencies go straight to the player's balance and other
// prizes into the item queue. The request flag is lowered first.
void InfoDetailBar::DrawLuckyGiftNow(bool byVideo) {
  BoardEnvironment& env = board_.env();
  pendingDraw = false;
  int r = env.RandomInt(0, 100);
  // While the stored preference is 0, the roll is replaced by 100 and the preference set to 1, so
  // later draws keep their random roll.
  if (services_.GetPref(IR::kFirstLuckyGift) == 0) {
    services_.SetPref(IR::kFirstLuckyGift, 1);
    r = 100;
  }
  const IR::LuckyGift gift =
      IR::DrawLuckyGift(r, byVideo, [&env](int a, int b) { return env.RandomInt(a, b); });
  if (gift.key == "Gem") {
    env.SetGem(env.Gem() + gift.amount);
    services_.LogEarn("gem", gift.amount, IR::kAdLuckyGift);
  } else if (gift.key == "Coin") {
    env.SetGold(env.Gold() + gift.amount);
    services_.LogEarn("coin", gift.amount, IR::kAdLuckyGift);
  } else if (gift.key == "Energy") {
    env.AddEnergy(gift.amount);
    services_.LogEarn("energy", gift.amount, IR::kAdLuckyGift);
  } else {
    // A key other than the three currencies is taken as an item id and queued as a new record.
    services_.AddItemInQueue(IngameItemData(gift.key, Point(0, 0)), false);
  }
  // Saved right after the grant and before the reward is shown, so closing the game during the
  // display does not lose it.
  env.Save();
  // The gift's video is reported here and not in its callback, unlike the recharge and bubble
  // videos.
  if (byVideo) services_.OnWatchCompleted(IR::kAdLuckyGift);
  services_.ShowReward(gift.key, gift.amount);
}

}  // namespace mk
