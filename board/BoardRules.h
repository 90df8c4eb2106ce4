#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/IngameItemData.h"
#include "core/data/ItemDataBase.h"

namespace mk {

class BoardEnvironment;

// The item rules that depend only on a record, its kind and the clock.
namespace BoardRules {

inline constexpr const char* kCoinPouch = "204_4_3";    // expired bubbles, bonus after high merges
inline constexpr const char* kUnknownItem = "204_4_1";  // stands in for an id without a table row
inline constexpr const char* kTimeSkipBubble = "209_4_1";
inline constexpr const char* kLuckyGift = "300_1_1";
inline constexpr const char* kVanish = "999_999_999";  // last drop: the emptied item leaves
inline constexpr double kBubbleLifeSeconds = 59;

// What each status allows.
bool CanMove(ITEM_STATUS status);         // can be dragged
bool CanSwap(ITEM_STATUS status);         // can be displaced by a swap
bool CanTap(ITEM_STATUS status);          // a tap selects it
bool RecordCanMerge(ITEM_STATUS status);  // can merge as the dragged item
// Whether a status keeps an equal item from merging as the drop target.
bool BlocksMergeAsTarget(ITEM_STATUS status);

bool IsMaxLevel(const ItemDataBase* kind);
// An item with `status` and `kind` accepts the drop of an item with id `id`.
bool AcceptsMerge(ITEM_STATUS status, const ItemDataBase* kind, const std::string& ownId,
                  const std::string& id);
bool CanDropItem(const ItemDataBase& kind);  // producers: types 2, 3, 5, 7
bool CanGenerateRankTicket(int itemTypeId);

// "sfx_merge_0" followed by the smaller of the level and 8.
std::string MergeSoundName(int level);

// An item id is digits in three "_"-separated parts; only such ids become
// object, sprite or preference names.
bool IsValidItemId(std::string_view id);

bool BubbleExpired(const IngameItemData& record, double now);

// Recharge by whole periods of StackRecharge.
void SetCurrentItemCandrop(IngameItemData& record, const ItemDataBase& kind, double now);
// The auto-dropper's recharge by whole periods of SubTypeRecharge.
void SetCurrentSubTypeItemCandrop(IngameItemData& record, const ItemDataBase& kind, double now);
// The next drop from the kind's weighted table with the record's pity
// counters; a table whose two lists differ in length or are empty gives "".
std::string GetItemCanDropID(IngameItemData& record, const ItemDataBase& kind, BoardEnvironment& env);
// The auto-dropper's pick; "" when nothing is picked.
std::string GetItemSubTypeCanDropID(IngameItemData& record, const ItemDataBase& kind, BoardEnvironment& env);

// The stock a merge result R of kind `k` starts with, from the dragged item
// D and the target T.
void CarryMergeStock(IngameItemData& r, const ItemDataBase& k, const IngameItemData& d,
                     const ItemDataBase& dKind, const IngameItemData& t, double now);

// Tickets of the merge-ticket pass for a roll r in 0..99: 5 below 25, 25 up to 32, else 0.
int PassTicketsForRoll(int r);

// What a consumable of `itemTypeId` and `level` pays; none past its table
// or for a kind that pays nothing.
std::optional<int> ConsumableAmount(int itemTypeId, int level);

}  // namespace BoardRules
}  // namespace mk
