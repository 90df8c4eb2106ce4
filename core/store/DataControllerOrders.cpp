// The data store's order bookkeeping: current, done and finishable tasks, and
// the hand-over to the level task queue.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <map>

#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/services/BoardServices.h"
#include "core/services/ProgressionServices.h"
#include "core/store/DataController.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace mk {

namespace {

engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Current(); }

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

void Erase(std::vector<std::string>& list, const std::string& id) {
  list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

// The level-start event of a task goes out once, across restarts.
void ReportStartOnce(const std::string& id) {
  const std::string key = id + "start";
  // The key's presence is the marker, not its value: for the id "order_3_2" the key is
  // "order_3_2start".
  if (Prefs().HasKey(key)) return;
  FirebaseServiceController::Instance()->LogEventTaskStart(id);
  Prefs().SetString(key, "");
}

// The middle number of a task id: the level it belongs to.
std::optional<int> LevelOfTask(const std::string& id) {
  // "order_12_3" gives 12: the underscores are at 5 and 8, so two characters from index 6 are
  // taken. With a single underscore the rest of the id is used, so "order_12" gives 12 as well.
  const auto first = id.find('_');
  if (first == std::string::npos) return std::nullopt;
  const auto second = id.find('_', first + 1);
  const std::string middle =
      id.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (middle.empty() || middle.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  // A run of digits can still be too large for an int; stoi then throws and the id counts as
  // having no level.
  try {
    return std::stoi(middle);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Both callers pass 0, so a line whose count cannot be read asks for no items and takes none.
int ValueOr(const KeyValue& kv, int fallback) {
  try {
    return kv.GetValueToInt();
  } catch (const std::exception&) {
    return fallback;
  }
}

}  // namespace

bool DataController::IsDoneTask(const std::string& taskID) const {
  return gameData && Contains(gameData->DoneTasks, taskID);
}

bool DataController::IsInCurrentTask(const std::string& TaskID) const {
  return gameData && Contains(gameData->CurrentTasks, TaskID);
}

void DataController::AddGameDataCurrentTask(const std::string& TaskID) {
  EnsureGameData();
  gameData->CurrentTasks.push_back(TaskID);
}

int DataController::MaxLevel() {
  GetPlayerLevelData(1);  // loads the table on first use
  int top = 0;
  for (const auto& row : PlayerLevelDatas) top = std::max(top, row.Level);
  return top;
}

// A gap in the table also ends the climb: with rows for levels 1, 2 and 4, MaxLevel is 4, yet
// level 2 counts as the maximum because level 3 has no row.
bool DataController::IsMaxLevel() {
  EnsureGameData();
  return gameData->Level >= MaxLevel() || !GetPlayerLevelData(gameData->Level + 1);
}

// Rebuilds the shown rows and, for a level with required tasks, also replaces CurrentTasks with
// the orders its queue offers. Tasks of the level outside that offer are missing from CurrentTasks
// until ReCheckGameTask adds them back.
void DataController::ReSetListGameCurrentTasks() {
  EnsureGameData();
  ListGameCurrentTasks.clear();
  const int level = gameData->Level;
  const auto* pld = GetPlayerLevelData(level);
  if (pld && !pld->TaskRequire.empty()) {
    CleanupCompletedTasksFromCurrentTasks();
    auto* queues = &Service<OrderQueueService>::Get();
    queues->InitializeLevelQueue(level, pld->TaskRequire);
    // A queue saved before a kill or a restore may miss orders the save still
    // has open: they go back in line, and the offer is topped up.
    queues->ReconcileLevelQueue(level, pld->TaskRequire);
    const auto active = queues->GetActiveTasks(level);
    gameData->CurrentTasks = active;
    for (const auto& id : active) {
      if (const auto* row = GetGameTaskData(id)) {
        ListGameCurrentTasks.push_back(*row);
        ReportStartOnce(id);
      }
    }
  } else {
    // Also reached when the level has a row but an empty TaskRequire. CurrentTasks then stays as
    // saved, and only its first MAX_ACTIVE_TASKS ids are looked at; an id without a row still uses
    // up one of those places.
    engine::Log::Warning("[TaskQueue] No PlayerLevelData found for level {}", level);
    int taken = 0;
    for (const auto& id : gameData->CurrentTasks) {
      if (taken == OrderQueueService::MAX_ACTIVE_TASKS) break;
      ++taken;
      if (const auto* row = GetGameTaskData(id)) {
        ListGameCurrentTasks.push_back(*row);
        ReportStartOnce(id);
      }
    }
  }
  CheckCanDropBubble();
}

void DataController::CleanupCompletedTasksFromCurrentTasks() {
  if (!gameData) return;
  std::vector<std::string> done;
  for (const auto& id : gameData->CurrentTasks) {
    if (IsDoneTask(id)) done.push_back(id);
  }
  for (const auto& id : done) Erase(gameData->CurrentTasks, id);
  if (!done.empty()) {
    engine::Log::Debug("[TaskQueue] Cleaned up {} completed tasks from CurrentTasks: {}", done.size(),
                       fmt::join(done, ", "));
  }
}

// Adds each required task of the level that is neither done nor current, with no limit to the
// active count. A second run finds them all current and adds nothing.
void DataController::ReCheckGameTask() {
  EnsureGameData();
  if (const auto* pld = GetPlayerLevelData(gameData->Level)) {
    for (const auto& id : pld->TaskRequire) {
      if (IsDoneTask(id) || IsInCurrentTask(id)) continue;
      AddGameDataCurrentTask(id);
      // An id without a row stays current but has no row to show.
      if (const auto* row = GetGameTaskData(id)) ListGameCurrentTasks.push_back(*row);
      ReportStartOnce(id);
    }
  }
  CheckCanDropBubble();
  Service<DailyOrdersService>::Get().CheckNewDailyUnlock(gameData->Level);
}

// Keeps a running total per item: with lines asking for 2 and then 3 of one item and 4 on the
// board, the second line compares 4 with 5 and fails. An order without conditions passes.
bool DataController::BoardHoldsConditions(const GameTask& gameTask) const {
  std::map<std::string, int> totals;
  for (const auto& line : gameTask.CompleteCondition) {
    totals[line.Key] += ValueOr(line, 0);
    if (CountItem(line.Key, false) < totals[line.Key]) return false;
  }
  return true;
}

// More than a query: for an order with conditions it also adds the ID to CheckFADoneTasks or
// removes it, following what the board holds. The earlier returns leave that list alone.
bool DataController::IsCompleteTask(const std::string& ID) {
  if (IsDoneTask(ID)) return false;
  const auto* task = GetCurrentTaskData(ID);
  if (!task) return false;
  // For these two types key 1 names a task that must be done and key 2 the lowest level allowed: a
  // value of 5 fails at level 4 and passes at 5. Other keys block nothing.
  if (task->TaskType == 4 || task->TaskType == 5) {
    for (const auto& req : task->UnlockRequirements) {
      try {
        if (req.GetKeyToInt() == 1 && !IsDoneTask(req.Value)) return false;
        if (req.GetKeyToInt() == 2 && req.GetValueToInt() > Level()) return false;
      } catch (const std::exception&) {
        return false;  // a requirement that cannot be read is never met
      }
    }
  }
  if (task->CompleteCondition.empty()) return true;
  // Lines naming one item add up, as the order cards count them.
  if (!BoardHoldsConditions(*task)) {
    RemoveCheckFADoneTasks(ID);
    return false;
  }
  AddCheckFADoneTasks(ID);
  return true;
}

void DataController::AddCheckFADoneTasks(const std::string& TaskID) {
  EnsureGameData();
  if (!Contains(gameData->CheckFADoneTasks, TaskID)) gameData->CheckFADoneTasks.push_back(TaskID);
}

void DataController::RemoveCheckFADoneTasks(const std::string& TaskID) {
  if (gameData) Erase(gameData->CheckFADoneTasks, TaskID);
}

// Checks before reporting, so a refused order sends no end event and keeps its items on the board.
bool DataController::OnFinishTask(const GameTask& gameTask) {
  if (!BoardHoldsConditions(gameTask)) {
    engine::Log::Warning("order {} cannot be finished: the board no longer holds its items", gameTask.TaskID);
    return false;
  }
  FirebaseServiceController::Instance()->LogEventTaskEnd(gameTask.TaskID);
  TakeOrderItems(gameTask);
  OnFastFinishTask(gameTask);
  return true;
}

bool DataController::TakeOrderItems(const GameTask& gameTask) {
  if (!BoardHoldsConditions(gameTask)) return false;
  auto& board = Service<BoardScreenService>::Get();
  for (const auto& line : gameTask.CompleteCondition) {
    const int count = ValueOr(line, 0);
    for (int i = 0; i < count; ++i) {
      IngameItemData* picked = GetRandomIngameItemData(line.Key, false);
      if (!picked) break;  // counted above; cannot happen
      // A copy, because the board calls below may remove the entry that picked points to.
      const IngameItemData item = *picked;
      board.CheckResetWhenDestroyItemFinishTask(item.InstanceID);
      board.DestroyItem(item);
    }
  }
  return true;
}

// Finishes the order without checking or taking its items; OnFinishTask does both beforehand.
void DataController::OnFastFinishTask(const GameTask& gameTask) {
  EnsureGameData();
  // Copied because gameTask may be a row of ListGameCurrentTasks, which the erase below overwrites
  // or destroys. From here on only id is used.
  const std::string id = gameTask.TaskID;
  ListGameCurrentTasks.erase(std::remove_if(ListGameCurrentTasks.begin(), ListGameCurrentTasks.end(),
                                            [&](const GameTask& row) { return row.TaskID == id; }),
                             ListGameCurrentTasks.end());
  Erase(gameData->CurrentTasks, id);
  // Must come before ReCheckGameTask below, which would otherwise find the task neither done nor
  // current and add it again.
  gameData->DoneTasks.push_back(id);

  const int level = gameData->Level;
  auto* queues = &Service<OrderQueueService>::Get();
  const auto next = queues->OnTaskCompleted(level, id);
  if (next && !next->empty() && GetGameTaskData(*next)) {
    if (!IsInCurrentTask(*next)) {
      AddGameDataCurrentTask(*next);
      ListGameCurrentTasks.push_back(*GetGameTaskData(*next));
    }
    ReportStartOnce(*next);
    if (auto* bus = MessageManager::Instance()) {
      bus->SendMessage(Message(WexelMessageType::OnTaskQueueUpdated, {MessageValue(*next)}));
    }
  } else if (const auto* pld = GetPlayerLevelData(level)) {
    const bool allDone = std::all_of(pld->TaskRequire.begin(), pld->TaskRequire.end(),
                                     [&](const std::string& t) { return IsDoneTask(t); });
    if (allDone) {
      queues->ClearLevelQueue(level);
      int removed = 0;
      for (const auto& t : pld->TaskRequire) {
        if (IsInCurrentTask(t)) {
          Erase(gameData->CurrentTasks, t);
          ++removed;
        }
      }
      engine::Log::Debug("[TaskQueue] Cleared {} completed tasks from CurrentTasks for level {}", removed,
                         level);
    }
  }
  ReCheckGameTask();
  RemoveCheckFADoneTasks(id);
}

bool DataController::TaskConditionContainItem(const std::string& itemID) const {
  return std::any_of(ListGameCurrentTasks.begin(), ListGameCurrentTasks.end(), [&](const GameTask& task) {
    return std::any_of(task.CompleteCondition.begin(), task.CompleteCondition.end(),
                       [&](const KeyValue& line) { return line.Key == itemID; });
  });
}

float DataController::GetTaskLevelProgress() {
  EnsureGameData();
  const auto* pld = GetPlayerLevelData(gameData->Level);
  // Returning 1 here avoids a division by zero; otherwise 3 of 4 tasks done gives 0.75.
  if (!pld || pld->TaskRequire.empty()) return 1.f;
  const auto done = std::count_if(pld->TaskRequire.begin(), pld->TaskRequire.end(),
                                  [&](const std::string& t) { return IsDoneTask(t); });
  return static_cast<float>(done) / static_cast<float>(pld->TaskRequire.size());
}

// Run at the end of each rebuild so the flag follows the level: with an unlock level of 5 it is
// false at 4 and true at 5.
void DataController::CheckCanDropBubble() {
  CanDropBubble = gameData && gameData->Level >= DoubleBubbleConfig.UnlockLevelID;
}

// Removes done tasks, and also open ids whose level has all its required tasks done, such as an id
// the table does not require. An id without a readable level is kept unless it is done.
void DataController::ForceCleanupCurrentTasks() {
  if (!gameData) return;
  std::vector<std::string> removal;
  std::map<int, std::vector<std::string>> byLevel;
  for (const auto& id : gameData->CurrentTasks) {
    if (IsDoneTask(id)) {
      removal.push_back(id);
    } else if (auto level = LevelOfTask(id)) {
      byLevel[*level].push_back(id);
    }
  }
  for (const auto& [level, ids] : byLevel) {
    const auto* pld = GetPlayerLevelData(level);
    // An empty TaskRequire must be skipped: all_of is true for an empty range and would mark the
    // level's open ids for removal.
    if (!pld || pld->TaskRequire.empty()) continue;
    const bool allDone = std::all_of(pld->TaskRequire.begin(), pld->TaskRequire.end(),
                                     [&](const std::string& t) { return IsDoneTask(t); });
    if (!allDone) continue;
    for (const auto& id : ids) {
      if (!Contains(removal, id)) removal.push_back(id);
    }
  }
  for (const auto& id : removal) Erase(gameData->CurrentTasks, id);
  if (removal.empty()) {
    engine::Log::Debug("[TaskQueue] No orphaned tasks found in CurrentTasks");
  } else {
    engine::Log::Debug("[TaskQueue] Force cleaned {} orphaned tasks from CurrentTasks", removal.size());
  }
}

}  // namespace mk
