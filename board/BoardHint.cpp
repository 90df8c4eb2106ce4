// The merge hint: which pair of equal items the board points at.

#include <algorithm>

#include "board/BoardEnvironment.h"
#include "board/BoardModel.h"
#include "board/BoardRules.h"

namespace mk {

// Gives 0, 1000 or 2000: 1000 for a cobwebbed or SEAL_TO_NONE item, and 1000 for a sealed carton
// beside it. The break keeps cartons from adding up, so a cobwebbed item between two cartons has
// 2000, not 3000.
int BoardModel::CalculatePriority(const IngameItemData& r) {
  int priority = 0;
  if (r.ITEM_STATUS == ITEM_STATUS::COBWEBBED || r.ITEM_STATUS == ITEM_STATUS::SEAL_TO_NONE) priority += 1000;
  for (Point n : GetNeighbor10Point(r.Point)) {
    if (const IngameItemData* around = At(n); around && around->ITEM_STATUS == ITEM_STATUS::SEAL_CARTON) {
      priority += 1000;
      break;
    }
  }
  return priority;
}

// Groups the candidates by id and scores one pair per group. When no pair is found, or a drag is
// on, icCanMerge1 and icCanMerge2 stay as they were.
bool BoardModel::CheckCanMerge() {
  if (!dragging.empty()) return false;
  struct Entry {
    std::string instanceId;
    ITEM_STATUS status;
    int priority;
  };
  std::vector<std::pair<std::string, std::vector<Entry>>> groups;
  for (const auto& r : *lists().IIDOnBoard) {
    if (!IsOnGrid(r.Point)) continue;
    const bool plainFree = r.ITEM_STATUS == ITEM_STATUS::NONE && !env_.TaskConditionContainItem(r.ID) &&
                           !env_.DailyTaskConditionContainItem(r.ID);
    const bool candidate = r.ITEM_STATUS == ITEM_STATUS::COBWEBBED || plainFree;
    if (!candidate) continue;
    if (BoardRules::IsMaxLevel(Kind(r))) continue;
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == r.ID; });
    if (group == groups.end()) {
      groups.emplace_back(r.ID, std::vector<Entry>{});
      group = std::prev(groups.end());
    }
    group->second.push_back({r.InstanceID, r.ITEM_STATUS, CalculatePriority(r)});
  }
  int bestScore = -1;
  std::pair<std::string, std::string> best;
  for (auto& [id, items] : groups) {
    if (items.size() < 2) continue;
    std::stable_sort(items.begin(), items.end(),
                     [](const Entry& a, const Entry& b) { return a.priority > b.priority; });
    auto plain = std::find_if(items.begin(), items.end(),
                              [](const Entry& e) { return e.status == ITEM_STATUS::NONE; });
    // A pair needs a free item, so two cobwebbed ones are not hinted.
    if (plain == items.end()) continue;
    // With cobwebbed 2000, free 1000 and free 0, the first two pair up and score 3000.
    const Entry& partner = plain == items.begin() ? items[1] : items.front();
    const int score = plain->priority + partner.priority;
    // A tie keeps the group met first; starting from -1 lets a score of 0 win.
    if (score > bestScore) {
      bestScore = score;
      best = {plain->instanceId, partner.instanceId};
    }
  }
  if (bestScore < 0) return false;
  icCanMerge1 = best.first;
  icCanMerge2 = best.second;
  return true;
}

// OnRemove and Change2OtherItem call this when either item of the pair is about to go.
void BoardModel::HardKillCanMerge() {
  icCanMerge1.clear();
  icCanMerge2.clear();
}

}  // namespace mk
