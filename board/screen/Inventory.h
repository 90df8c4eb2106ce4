#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/data/IngameItemData.h"
#include "core/tables/TableKeys.h"

namespace mk {

class BoardModel;

// The inventory's rules: storing a board item, taking it out with its timers
// moved on by the time it spent inside, and the price of the next slot.
namespace Inventory {

inline constexpr int kMaxSlots = 32;
inline constexpr const auto& kBuySlotTable = TableKeys::Buy_Slot;
inline const Point kStoredPoint{999, 999};

enum class StoreResult { Stored, Full, OpeningChest, Refused };

// Moves the board item into `inventory` (kept sorted by chain and level).
StoreResult Store(BoardModel& board, std::vector<IngameItemData>& inventory, int slots,
                  const std::string& instanceId);
// Timers paused while stored resume: their stamps move later by the time stored.
void ShiftStamps(IngameItemData& record, double now);
// Takes the stored record out onto a random free cell; the placed instance id, or nullopt on a full board.
std::optional<std::string> TakeOut(BoardModel& board, std::vector<IngameItemData>& inventory,
                                   const std::string& instanceId);
// The gem price of going from `slots` to one more; nullopt at the largest
// inventory or when the table has no entry for that count.
std::optional<int> BuySlotCost(const std::vector<int>& table, int slots);

}  // namespace Inventory
}  // namespace mk
