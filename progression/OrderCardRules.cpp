/*
 * Rules for order cards that keep no state between calls: CheckOrderLines scores an order against
 * the board, OrderByScore turns such scores into the row's order, and CustomerIndex derives the
 * customer's look.
 */
#include "progression/OrderCardRules.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace mk {

OrderLineCheck CheckOrderLines(const GameTask& task,
                               const std::function<int(const std::string&)>& countOnBoard) {
  OrderLineCheck check;
  std::map<std::string, int> totals;
  for (const auto& line : task.CompleteCondition) {
    const int count = line.GetValueToIntOr(0);
    totals[line.Key] += count;
    const bool met = countOnBoard(line.Key) >= totals[line.Key];
    check.met.push_back(met);
    if (met) ++check.score;
    check.allMet = check.allMet && met;
  }
  // A complete three-line order scores 103 and an incomplete one at most 2, so finishable cards
  // lead. An order without lines scores 100.
  if (check.allMet) check.score += 100;
  return check;
}

std::vector<std::size_t> OrderByScore(const std::vector<int>& scores) {
  std::vector<std::size_t> order(scores.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
  return order;
}

int CustomerIndex(const std::string& taskId, int level) {
  const auto last = taskId.rfind('_');
  try {
    // "0_2_3" at level 2 gives 3 + 2 = 5; a last part that does not parse gives the level alone.
    return std::stoi(taskId.substr(last == std::string::npos ? 0 : last + 1)) + level;
  } catch (const std::exception&) {
    return level;
  }
}

}  // namespace mk
