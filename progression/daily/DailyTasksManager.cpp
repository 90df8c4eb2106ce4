/*
 * Draws timed orders from the daily table and keeps them in the save data's ListCurrentDailyTasks,
 * each entry a task id plus the time it was drawn. A draw sorts the unlocked rows into item-type
 * groups and takes at most one row from each; a finish or expiry overwrites the entry with a row
 * from a neighbouring set, or erases it. Both paths rebuild the cache of items the main orders
 * need before choosing, because the filters read that cache. PrepareGameData must have filled the
 * table first: an id without a row is treated as expired.
 */
#include "progression/daily/DailyTasksManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/config/FirebaseServiceController.h"
#include "core/services/ProgressionServices.h"
#include "core/store/DataController.h"
#include "core/tables/TableKeys.h"
#include "core/util/ToolHelper.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace mk {

namespace {

// Points into the live save data, so edits through it change the stored list itself. Null means
// the controller or its gameData does not exist yet, and callers then treat it as no orders to
// work on.
std::vector<KeyValue>* CurrentOrders() {
  auto* data = DataController::Existing();
  return data && data->gameData ? &data->gameData->ListCurrentDailyTasks : nullptr;
}

double StampOf(const KeyValue& kv) {
  try {
    return std::stod(kv.Value);
  } catch (const std::exception&) {
    return 0;  // an unreadable stamp counts from the epoch: the order has run out
  }
}

template <class T>
void AddOnce(std::vector<T>& list, const T& value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

DailyTasksManager* DailyTasksManager::Instance() {
  static DailyTasksManager instance;
  return &instance;
}

double DailyTasksManager::Now() { return ToolHelper::ConvertToUnixTimeNow(); }

void DailyTasksManager::PrepareGameData() {
  try {
    // The assignment happens only once Read has returned, so a JsonError leaves the previous rows
    // in place. Replacing the rows invalidates any row pointer handed out earlier.
    ListDailyGameTask = FirebaseServiceController::Instance()->Read(TableKeys::DailyTask);
  } catch (const engine::JsonError& e) {
    engine::Log::Error("table DailyTask cannot be read: {}", e.what());
  }
}

// The result points into ListDailyGameTask and is good only until that vector changes. With
// duplicate ids the first row wins.
const DailyGameTask* DailyTasksManager::GetDailyGameTaskData(const std::string& TaskID) const {
  for (const auto& row : ListDailyGameTask) {
    if (row.GameTask.TaskID == TaskID) return &row;
  }
  return nullptr;
}

void DailyTasksManager::SetUpListItemTaskRequiredType() {
  // Clearing comes before the null check, so without a store both lists end up empty and no item
  // counts as required.
  ListItemTaskRequiredType.clear();
  ListItemTaskRequired.clear();
  auto* data = DataController::Existing();
  if (!data) return;
  for (const auto& task : data->ListGameCurrentTasks) {
    for (const auto& line : task.CompleteCondition) {
      const auto* item = data->GetItemDataBase(line.Key);
      if (!item) continue;
      AddOnce(ListItemTaskRequiredType, item->ItemTypeID);
      AddOnce(ListItemTaskRequired, item->ID);
    }
  }
}

// Answers from the cached list, so it is only as current as the last SetUpListItemTaskRequiredType
// call.
bool DailyTasksManager::IsMainTaskRequiredItemTypeID(int ItemTypeID) const {
  return std::find(ListItemTaskRequiredType.begin(), ListItemTaskRequiredType.end(), ItemTypeID) !=
         ListItemTaskRequiredType.end();
}

bool DailyTasksManager::IsMainTaskRequiredItemID(const std::string& ItemID) const {
  return std::find(ListItemTaskRequired.begin(), ListItemTaskRequired.end(), ItemID) !=
         ListItemTaskRequired.end();
}

bool DailyTasksManager::IsMainTaskRequiredItemTypeIDForBubble(int ItemTypeID) const {
  return IsMainTaskRequiredItemTypeID(ItemTypeID) && ItemTypeID != 2 && ItemTypeID != 5 && ItemTypeID != 8;
}

bool DailyTasksManager::DailyTaskConditionContainItem(const std::string& itemID) const {
  const auto* orders = CurrentOrders();
  if (!orders) return false;
  for (const auto& kv : *orders) {
    const auto* row = GetDailyGameTaskData(kv.Key);
    if (!row) continue;
    for (const auto& line : row->GameTask.CompleteCondition) {
      if (line.Key == itemID) return true;
    }
  }
  return false;
}

void DailyTasksManager::ResetNewDayData() {
  if (auto* data = DataController::Existing(); data && data->gameData) data->gameData->BuyEnergyByGem = 0;
  ResetDailyTask();
  Service<DailyMissionsService>::Get().ReSetDailyMissions();
}

// The two vectors run in parallel: order[i] is the item type of groups[i]. Rows of types 3, 1, 3
// give the groups {3, 3} and {1}. Table order matters, since the kMaxOrders cap in the draw cuts
// off the later groups.
DailyTasksManager::Groups DailyTasksManager::GroupUnlocked(const std::vector<int>& excluded) const {
  auto* data = DataController::Existing();
  const int level = data ? data->Level() : 1;
  std::vector<int> order;
  Groups groups;
  for (const auto& row : ListDailyGameTask) {
    if (row.LevelUnlock > level) continue;
    if (std::find(excluded.begin(), excluded.end(), row.ItemType) != excluded.end()) continue;
    auto at = std::find(order.begin(), order.end(), row.ItemType);
    if (at == order.end()) {
      order.push_back(row.ItemType);
      groups.emplace_back();
      // push_back may have moved the storage, so the iterator is taken afresh before its index is
      // computed.
      at = order.end() - 1;
    }
    groups[static_cast<std::size_t>(at - order.begin())].push_back(&row);
  }
  return groups;
}

void DailyTasksManager::ResetDailyTask() {
  auto* orders = CurrentOrders();
  if (!orders) return;
  orders->clear();
  AddNewListCurrentDailyTasks(GroupUnlocked({}));
}

// Fills only the groups without an order and leaves running ones and their stamps alone. A group
// whose order was erased earlier counts as free here and can be drawn again.
void DailyTasksManager::CheckNewDailyUnlock() {
  auto* orders = CurrentOrders();
  if (!orders || orders->size() == kMaxOrders) return;
  std::vector<int> taken;
  for (const auto& kv : *orders) {
    if (const auto* row = GetDailyGameTaskData(kv.Key)) taken.push_back(row->ItemType);
  }
  AddNewListCurrentDailyTasks(GroupUnlocked(taken));
}

// Picks the set a fresh order starts from, given the highest set in its group. With top 12, a roll
// of 3 gives set 9 and a roll of 5 gives set 7; a top below 6 starts at set 1.
int DailyTasksManager::StartSet(int top) {
  if (top < 6) return 1;
  return top - engine::Random::Range(3, 6);
}

// Compares item types, not ids, so one required item rules out its whole type. Items missing from
// the database do not rule a row out.
bool DailyTasksManager::AvoidsMainTaskTypes(const DailyGameTask& task) {
  auto* data = DataController::Existing();
  for (const auto& line : task.GameTask.CompleteCondition) {
    const auto* item = data ? data->GetItemDataBase(line.Key) : nullptr;
    if (item && IsMainTaskRequiredItemTypeID(item->ItemTypeID)) return false;
  }
  return true;
}

void DailyTasksManager::AddNewListCurrentDailyTasks(const Groups& groups) {
  SetUpListItemTaskRequiredType();
  auto* orders = CurrentOrders();
  if (!orders) return;
  for (const auto& group : groups) {
    if (group.empty() || orders->size() >= kMaxOrders) continue;
    int top = 0;
    for (const auto* row : group) top = std::max(top, row->SetNo);
    // Rolled once per group, so all its rows are measured against the same set. A group with no
    // suitable row in that set gets no order from this draw.
    const int set = StartSet(top);
    std::vector<const DailyGameTask*> candidates;
    for (const auto* row : group) {
      if (row->SetNo == set && AvoidsMainTaskTypes(*row)) candidates.push_back(row);
    }
    if (candidates.empty()) continue;
    const DailyGameTask* pick = nullptr;
    // The first candidate in table order that rewards an item the main orders need wins outright;
    // the random pick is used only when there is none. This match is by item id, while
    // ResetDailyTask1Type matches rewards by type.
    for (const auto* row : candidates) {
      const auto& rewards = row->GameTask.Rewards;
      if (std::any_of(rewards.begin(), rewards.end(),
                      [&](const KeyValue& r) { return IsMainTaskRequiredItemID(r.Key); })) {
        pick = row;
        break;
      }
    }
    if (!pick) pick = ToolHelper::GetRandomInList(candidates);
    orders->push_back(KeyValue(pick->GameTask.TaskID, fmt::format("{}", Now())));
  }
  Changed(true);
}

// Nothing touches the list between finding the entry and rewriting or erasing it, which keeps the
// iterator valid. The change is made in memory only; the card's code calls SaveData afterwards.
bool DailyTasksManager::ResetDailyTask1Type(const std::string& taskId, bool IsDoneTask) {
  SetUpListItemTaskRequiredType();
  auto* orders = CurrentOrders();
  if (!orders) return false;
  auto entry =
      std::find_if(orders->begin(), orders->end(), [&](const KeyValue& kv) { return kv.Key == taskId; });
  if (entry == orders->end()) return false;
  const auto* rec = GetDailyGameTaskData(taskId);
  std::vector<const DailyGameTask*> candidates;
  if (rec) {
    // From set 4 a finish leads to 5 and a miss to 3. The clamp holds the ends: a miss at set 1
    // stays at 1 and a finish at 12 stays at 12, so the same order may come back with a new stamp.
    const int set = std::clamp(rec->SetNo + (IsDoneTask ? 1 : -1), kMinSet, kMaxSet);
    auto* data = DataController::Existing();
    const int level = data ? data->Level() : 1;
    for (const auto& row : ListDailyGameTask) {
      // A group only draws what the player's level has unlocked.
      if (row.ItemType == rec->ItemType && row.SetNo == set && row.LevelUnlock <= level &&
          AvoidsMainTaskTypes(row))
        candidates.push_back(&row);
    }
  } else {
    engine::Log::Warning("daily order {} is no longer in the table; it leaves the list", taskId);
  }
  if (candidates.empty()) {
    orders->erase(entry);
    Changed(false);
    return false;
  }
  std::vector<const DailyGameTask*> preferred;
  auto* data = DataController::Existing();
  for (const auto* row : candidates) {
    for (const auto& reward : row->GameTask.Rewards) {
      const auto* item = data ? data->GetItemDataBase(reward.Key) : nullptr;
      if (item && IsMainTaskRequiredItemTypeID(item->ItemTypeID)) {
        preferred.push_back(row);
        break;
      }
    }
  }
  const auto* pick = ToolHelper::GetRandomInList(preferred.empty() ? candidates : preferred);
  // Overwriting in place keeps the order's position in the list, and the new stamp starts its time
  // limit from the full length.
  entry->Key = pick->GameTask.TaskID;
  entry->Value = fmt::format("{}", Now());
  Changed(false);
  return true;
}

// The exact limit already counts as expired: a limit of 60 drawn at 1000 runs out at 1060.
bool DailyTasksManager::IsTimedOut(const DailyGameTask& task, double drawnAt, double now) {
  return task.TimeLimit <= 0 || task.TimeLimit <= now - drawnAt;
}

void DailyTasksManager::CheckDailyTaskTimeOut() {
  auto* orders = CurrentOrders();
  if (!orders) return;
  const double now = Now();
  // Every entry is looked at once: a replacement stays in its place and the
  // walk moves on; a removal moves the next entry into this index, which is
  // then looked at in turn.
  std::size_t i = 0;
  while (i < orders->size()) {
    // A copy, because the call below may rewrite or erase the entry this key comes from.
    const KeyValue kv = (*orders)[i];
    const auto* row = GetDailyGameTaskData(kv.Key);
    if (row && !IsTimedOut(*row, StampOf(kv), now)) {
      ++i;
    } else if (ResetDailyTask1Type(kv.Key, false)) {
      ++i;
    }
  }
}

void DailyTasksManager::Changed(bool drawn) {
  // A replaced order's card brings its successor's card itself.
  if (drawn && onOrdersChanged) onOrdersChanged();
}

}  // namespace mk
