#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/data/TableRecords.h"

namespace mk {

// What an order card shows of its lines against the board.
struct OrderLineCheck {
  std::vector<bool> met;  // per line of CompleteCondition
  int score = 0;          // lines met, plus 100 when all are
  bool allMet = true;
};

// Lines naming one item add up: a later line is met only when the board holds
// the running total of that item. `countOnBoard` counts plain items by id.
OrderLineCheck CheckOrderLines(const GameTask& task,
                               const std::function<int(const std::string&)>& countOnBoard);

// The display order of cards with these scores: highest first, equal scores
// keeping their order. Returns indices into `scores`.
std::vector<std::size_t> OrderByScore(const std::vector<int>& scores);

// The customer look of an order: its number within the level plus the level.
int CustomerIndex(const std::string& taskId, int level);

}  // namespace mk
