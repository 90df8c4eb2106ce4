/*
 * Decides what a board item may do and how many drops it holds, from its record, the row of its
 * kind and the time passed in. For a producer, the recharge functions turn elapsed time into
 * stock, the pick functions choose which item comes out, and CarryMergeStock fills a merge result.
 * The picks change only the counters in the record: they neither test nor spend the stock, so that
 * is left to the caller. Randomness enters through BoardEnvironment alone, and the records passed
 * by non-const reference are edited in place.
 */
#include "board/BoardRules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "board/BoardEnvironment.h"
#include "core/registry/ResourceHelper.h"
#include "core/util/NumberText.h"
#include "platform/Log.h"

namespace mk::BoardRules {

namespace {

// Text that does not parse counts as 0. As a weight that adds nothing to the running sum; as a
// counter it means the entry is due at once.
int CounterValue(const KeyValue& kv) {
  int value = 0;
  return NumberText::TryParseInt(kv.Value, value) ? value : 0;
}

bool ListsMatch(const std::vector<KeyValue>& weights, const std::vector<KeyValue>& counters) {
  return !weights.empty() && weights.size() == counters.size();
}

// The kind's start value of the counter named `key` (the last entry with it).
int KindCounter(const std::vector<KeyValue>& kindCounters, const std::string& key) {
  int value = 0;
  for (const auto& kv : kindCounters) {
    if (kv.Key == key) value = CounterValue(kv);
  }
  return value;
}

// A draw a from 1 to 99 over the weights: the first entry whose running sum reaches it.
int WeightedPick(const std::vector<KeyValue>& weights, BoardEnvironment& env) {
  const int a = env.RandomInt(1, 100);
  int sum = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    sum += CounterValue(weights[i]);
    if (sum >= a) return static_cast<int>(i);
  }
  return -1;
}

// Restarts the picked key's counter and moves the others one step closer to 0, the value that
// forces a drop. A counter starting at 3 reads 2, 1, 0 after three draws that pick something else,
// so the fourth draw is forced. A negative start never counts down to 0.
void SettleCounters(std::vector<KeyValue>& counters, const std::vector<KeyValue>& kindCounters,
                    const std::string& pick) {
  for (auto& kv : counters) {
    if (kv.Key == pick) {
      kv.Value = std::to_string(KindCounter(kindCounters, pick));
    } else {
      kv.Value = std::to_string(CounterValue(kv) - 1);
    }
  }
}

}  // namespace

bool CanMove(ITEM_STATUS s) {
  return s != ITEM_STATUS::COBWEBBED && s != ITEM_STATUS::SEAL_CARTON && s != ITEM_STATUS::SEAL_TO_NONE;
}
bool CanSwap(ITEM_STATUS s) { return s != ITEM_STATUS::COBWEBBED && s != ITEM_STATUS::SEAL_CARTON; }
bool CanTap(ITEM_STATUS s) { return s != ITEM_STATUS::SEAL_CARTON; }
bool RecordCanMerge(ITEM_STATUS s) {
  return s != ITEM_STATUS::DOUBLE_BUBBLE && s != ITEM_STATUS::SEAL_CARTON && s != ITEM_STATUS::SEAL_TO_NONE;
}
// COBWEBBED is absent here although CanMove and CanSwap refuse it: such an item stays in its cell,
// but an equal item can still be merged onto it.
bool BlocksMergeAsTarget(ITEM_STATUS s) {
  return s == ITEM_STATUS::DOUBLE_BUBBLE || s == ITEM_STATUS::SEAL_CARTON || s == ITEM_STATUS::SEAL_TO_NONE;
}

// A null kind counts as max level, which lets AcceptsMerge take an item without a table row and
// simply refuse it.
bool IsMaxLevel(const ItemDataBase* kind) { return !kind || kind->MergeID.empty() || kind->MergeID == "0"; }

bool AcceptsMerge(ITEM_STATUS status, const ItemDataBase* kind, const std::string& ownId,
                  const std::string& id) {
  if (status == ITEM_STATUS::DOUBLE_BUBBLE || status == ITEM_STATUS::SEAL_CARTON) return false;
  return !IsMaxLevel(kind) && ownId == id;
}

bool CanDropItem(const ItemDataBase& kind) {
  return kind.ItemType == 2 || kind.ItemType == 3 || kind.ItemType == 5 || kind.ItemType == 7;
}

bool CanGenerateRankTicket(int id) { return ItemDataBase::CanGenerateRankTicket(id); }

std::string MergeSoundName(int level) { return "sfx_merge_0" + std::to_string(std::clamp(level, 0, 8)); }

// Each "_" needs a digit before it and the end needs one too, so "204_4_3" passes while "204__3",
// "204_4_" and "204_4" fail. Length is capped at 32 characters.
bool IsValidItemId(std::string_view id) {
  if (id.empty() || id.size() > 32) return false;
  int parts = 1;
  bool digitInPart = false;
  for (char c : id) {
    if (c == '_') {
      if (!digitInPart) return false;
      ++parts;
      digitInPart = false;
    } else if (c >= '0' && c <= '9') {
      digitInPart = true;
    } else {
      return false;
    }
  }
  return digitInPart && parts == 3;
}

// The limit is inclusive: a bubble stamped at 100 has expired at 159.
bool BubbleExpired(const IngameItemData& record, double now) {
  return now - record.BubbleTimeStamp >= kBubbleLifeSeconds;
}

// With StackRecharge 60, MaxStack 3, 4 drops per stack, 5 drops left and stamp 1000, a call at
// 1150 finds 2 periods: 5 + 8 is capped to 12 and the stamp moves to 1120, keeping the 30 seconds
// already waited.
void SetCurrentItemCandrop(IngameItemData& r, const ItemDataBase& k, double now) {
  // A recharge of 0 is treated as one second, which keeps the division below defined.
  const double period = k.StackRecharge == 0 ? 1.0 : k.StackRecharge;
  // A clock that reads earlier than the stamp yields 0 periods, so neither stock nor stamp moves
  // backwards.
  const double periods = std::max(0.0, std::floor((now - r.DropItemTimeStamp) / period));
  // Limited to MaxStack while still a double, so a very long absence cannot overflow the int.
  const int gained = static_cast<int>(std::min<double>(periods, std::max(0, k.MaxStack)));
  const int cap = k.NumberDropPerStack * k.MaxStack;
  r.CurrentItemCandrop = std::min(std::max(0, r.CurrentItemCandrop + gained * k.NumberDropPerStack), cap);
  // Every elapsed period is consumed, also those the cap wasted, so refills
  // stay on fixed boundaries counted from the stamp.
  r.DropItemTimeStamp += periods * period;
  r.Stack = r.CurrentItemCandrop > 0 ? 1 : 0;
}

// Without a positive SubTypeRecharge no period passes and the stamp stays put, though the cap
// still applies. StackSubType receives the number of periods just elapsed, not the stock.
void SetCurrentSubTypeItemCandrop(IngameItemData& r, const ItemDataBase& k, double now) {
  int periods = 0;
  if (k.SubTypeRecharge > 0) {
    periods = static_cast<int>(std::max(0.0, std::floor((now - r.SubTypeDropTimeStamp) / k.SubTypeRecharge)));
  }
  // Summed in 64 bits because periods times drops can exceed an int before the cap is applied.
  const long long sum = static_cast<long long>(r.CurrentSubTypeItemCandrop) +
                        static_cast<long long>(periods) * k.DropPerStackSubType;
  r.CurrentSubTypeItemCandrop = static_cast<int>(
      std::min<long long>(sum, static_cast<long long>(k.DropPerStackSubType) * k.MaxStackSubType));
  r.StackSubType = periods;
  r.SubTypeDropTimeStamp += static_cast<double>(periods) * k.SubTypeRecharge;
}

std::string GetItemCanDropID(IngameItemData& r, const ItemDataBase& k, BoardEnvironment& env) {
  if (!ListsMatch(k.DropItem, k.DropItemPoint)) {
    engine::Log::Warning("board: drop table of {} has {} weights and {} counters; nothing dropped", k.ID,
                         k.DropItem.size(), k.DropItemPoint.size());
    return "";
  }
  // The loops below use one index for both lists, so a record whose counter list has another
  // length restarts from the kind's counters.
  if (r.DropItemPoint.size() != k.DropItemPoint.size()) r.DropItemPoint = k.DropItemPoint;
  std::string pick;
  // A counter at 0 overrides the weights. If several are due, the last one in the list is picked.
  for (std::size_t i = 0; i < r.DropItemPoint.size(); ++i) {
    if (CounterValue(r.DropItemPoint[i]) == 0) {
      pick = r.DropItemPoint[i].Key;
      r.DropItemPoint[i].Value = k.DropItemPoint[i].Value;
    }
  }
  if (pick.empty()) {
    const int at = WeightedPick(k.DropItem, env);
    if (at >= 0) {
      pick = k.DropItem[static_cast<std::size_t>(at)].Key;
      r.DropItemPoint[static_cast<std::size_t>(at)].Value =
          k.DropItemPoint[static_cast<std::size_t>(at)].Value;
    }
  }
  SettleCounters(r.DropItemPoint, k.DropItemPoint, pick);
  // When the weights fall short of the draw, the first entry drops; ListsMatch has already ruled
  // out an empty table.
  return pick.empty() ? k.DropItem.front().Key : pick;
}

std::string GetItemSubTypeCanDropID(IngameItemData& r, const ItemDataBase& k, BoardEnvironment& env) {
  if (!ListsMatch(k.SubTypeDrop, k.SubTypeDropPoint)) {
    engine::Log::Warning("board: auto-drop table of {} has {} weights and {} counters; nothing dropped", k.ID,
                         k.SubTypeDrop.size(), k.SubTypeDropPoint.size());
    return "";
  }
  r.SubTypeDropPoint = k.SubTypeDropPoint;
  std::string pick;
  for (const auto& kv : r.SubTypeDropPoint) {
    if (CounterValue(kv) == 0) pick = kv.Key;
  }
  // Unlike GetItemCanDropID, a draw beyond the sum of the weights has no fallback here and returns
  // "".
  if (pick.empty()) {
    const int at = WeightedPick(k.SubTypeDrop, env);
    if (at >= 0) pick = k.SubTypeDrop[static_cast<std::size_t>(at)].Key;
  }
  SettleCounters(r.SubTypeDropPoint, k.SubTypeDropPoint, pick);
  return pick;
}

// Drops left in both inputs are pooled and converted to whole stacks of the new kind. Both are
// divided by dKind's stack size, which relies on D and T being the same kind.
void CarryMergeStock(IngameItemData& r, const ItemDataBase& k, const IngameItemData& d,
                     const ItemDataBase& dKind, const IngameItemData& t, double now) {
  if (k.ItemType == 2 || k.ItemType == 3 || k.ItemType == 5 || k.ItemType == 7) {
    int stacks = 0;
    if (dKind.ItemType == 1) {
      stacks = k.ItemType == 2 ? 1 : k.MaxStack;
    } else {
      const int per = dKind.NumberDropPerStack;
      // With 4 drops per stack and 3 + 6 left, 9 / 4 gives 2 stacks and the odd drop is lost. At
      // least one stack is granted, even from two empty inputs.
      stacks = per == 0 ? 0 : (t.CurrentItemCandrop + d.CurrentItemCandrop) / per;
      if (stacks == 0) stacks = 1;
    }
    r.Stack = stacks;
    r.CurrentItemCandrop = stacks * k.NumberDropPerStack;
    r.DropItemTimeStamp = now;
    r.DropItemPoint = k.DropItemPoint;
  }
  if (k.SubType == 1) {
    if (dKind.ItemType == 1) {
      r.StackSubType = 1;
      r.CurrentSubTypeItemCandrop = k.DropPerStackSubType;
    } else {
      const int per = dKind.DropPerStackSubType;
      // No minimum applies to the auto-dropper: two exhausted inputs give a result with no
      // auto-drops.
      const int s = per == 0 ? 0 : (t.CurrentSubTypeItemCandrop + d.CurrentSubTypeItemCandrop) / per;
      r.StackSubType = s;
      r.CurrentSubTypeItemCandrop = s * k.DropPerStackSubType;
    }
    r.SubTypeDropPoint = k.SubTypeDropPoint;
    r.SubTypeDropTimeStamp = now;
  }
}

// Of 100 equally likely rolls, 25 pay 5 and 8 pay 25, an average of 3.25 tickets.
int PassTicketsForRoll(int r) {
  if (r >= 0 && r <= 24) return 5;
  if (r >= 25 && r <= 32) return 25;
  return 0;
}

std::optional<int> ConsumableAmount(int itemTypeId, int level) {
  // These defaults serve until a ResourceHelper exists; being static, they stay valid for the
  // references taken below.
  static const ResourceHelper kDefaults;
  const ResourceHelper& tables = ResourceHelper::Existing() ? *ResourceHelper::Existing() : kDefaults;
  const std::vector<int>* table = nullptr;
  switch (itemTypeId) {
    case 202:
      table = &tables.EnergyItem;
      break;
    case 204:
      table = &tables.GoldItem;
      break;
    case 206:
      table = &tables.GemItem;
      break;
    case 209:
      table = &tables.TimeSipItem;
      break;
    case 210:
      table = &tables.UnlimitedEnergyTime;
      break;
    default:
      return std::nullopt;
  }
  // Levels count from 1, so level 1 reads index 0 and a table of 5 entries ends at level 5.
  if (level < 1 || level > static_cast<int>(table->size())) return std::nullopt;
  return (*table)[static_cast<std::size_t>(level - 1)];
}

}  // namespace mk::BoardRules
