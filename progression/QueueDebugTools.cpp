/*
 * Shows and repairs the level task queue and the save's current-task list from developer
 * components. The two Refresh methods copy the state of DataController and TaskQueueManagerSimple
 * into public fields, on each Update and again before a report is logged. The actions ask
 * CheatAccess first and return without effect when it refuses. ClearQueueData works on the stored
 * preference keys directly and does not go through the queue manager.
 */
#include "progression/QueueDebugTools.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <optional>

#include "core/devtools/CheatAccess.h"
#include "core/store/DataController.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "progression/TaskQueueManagerSimple.h"

namespace mk {

namespace {

using engine::Log;

std::string Joined(const std::vector<std::string>& ids) { return fmt::format("{}", fmt::join(ids, ", ")); }

// The level of a task id "type_level_n", when its second part is an integer.
std::optional<int> LevelOf(const std::string& id) {
  const auto first = id.find('_');
  if (first == std::string::npos) return std::nullopt;
  // The third part is optional: "0_3_2" and "0_3" both give level 3, while a text without any
  // underscore gives none.
  const auto second = id.find('_', first + 1);
  // std::stoi throws when the part has no number at the front or the number does not fit an int;
  // both cases mean there is no level.
  try {
    std::size_t used = 0;
    const std::string part =
        id.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    const int level = std::stoi(part, &used);
    // std::stoi stops at the first character it cannot use: for "3a" it returns 3 with used at 1,
    // so comparing with the length 2 rejects the part.
    if (used != part.size()) return std::nullopt;
    return level;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Whether a level has a record and every one of its tasks is done.
bool LevelCompleted(DataController& data, int level) {
  const auto* pld = data.GetPlayerLevelData(level);
  // A level that has a record but an empty task list counts as completed, because all_of holds for
  // an empty range.
  return pld && std::all_of(pld->TaskRequire.begin(), pld->TaskRequire.end(),
                            [&](const std::string& id) { return data.IsDoneTask(id); });
}

}  // namespace

// --- TaskQueueDebugger -------------------------------------------------------------

void TaskQueueDebugger::Refresh() {
  auto* data = DataController::Existing();
  // Before a save is loaded the fields keep their last values.
  if (!data || !data->GetGameData()) return;
  currentLevel = data->Level();
  const auto* pld = data->GetPlayerLevelData(currentLevel);
  hasPlayerLevelData = pld != nullptr;
  // A level without a record shows an empty list and a total of 0, not the tasks of the level
  // shown before.
  allTaskRequire = pld ? pld->TaskRequire : std::vector<std::string>{};
  totalTasksInLevel = static_cast<int>(allTaskRequire.size());
  auto* queues = TaskQueueManagerSimple::Instance();
  activeTaskIDs = queues->GetActiveTasks(currentLevel);
  activeTasks = static_cast<int>(activeTaskIDs.size());
  hasQueueData = activeTasks > 0;
  // Worked out from the level's full task list and not read from the waiting list: 12 tasks with 5
  // active show 7. It is 0 when nothing waits.
  queuedTasks = queues->HasQueuedTasks(currentLevel) ? totalTasksInLevel - activeTasks : 0;
}

void TaskQueueDebugger::PrintDebugInfo() {
  if (!CheatAccess::Permit("queue debug info")) return;
  // Brings the fields up to date, so the lines below describe the present state and not that of
  // the last Update.
  Refresh();
  Log::Info("=== TASK QUEUE DEBUG INFO ===");
  Log::Info("Current Level: {}", currentLevel);
  Log::Info("Has PlayerLevelData: {}", hasPlayerLevelData);
  Log::Info("Total tasks in level: {}", totalTasksInLevel);
  Log::Info("Active tasks: {}", activeTasks);
  Log::Info("Queued tasks: {}", queuedTasks);
  Log::Info("Has queue data: {}", hasQueueData);
  Log::Info("Active task IDs: {}", Joined(activeTaskIDs));
  Log::Info("All task require: {}", Joined(allTaskRequire));
  TaskQueueManagerSimple::Instance()->PrintQueueStatus(currentLevel);
  Log::Info("=== END DEBUG INFO ===");
}

void TaskQueueDebugger::ForceInitializeQueue() {
  if (!CheatAccess::Permit("force queue initialisation")) return;
  Refresh();
  auto* data = DataController::Existing();
  const auto* pld = data ? data->GetPlayerLevelData(currentLevel) : nullptr;
  // A record with an empty task list is refused like a missing one, since no queue can be built
  // from it.
  if (!pld || pld->TaskRequire.empty()) {
    Log::Error("Cannot initialize queue - no PlayerLevelData for level {}", currentLevel);
    return;
  }
  Log::Info("Force initializing queue for level {} with {} tasks", currentLevel, pld->TaskRequire.size());
  auto* queues = TaskQueueManagerSimple::Instance();
  queues->InitializeLevelQueue(currentLevel, pld->TaskRequire);
  queues->PrintQueueStatus(currentLevel);
}

// --- CurrentTasksCleanup -------------------------------------------------------------

void CurrentTasksCleanup::Refresh() {
  auto* data = DataController::Existing();
  if (!data || !data->GetGameData()) return;
  currentTasksList = data->GetGameData()->CurrentTasks;
  totalCurrentTasks = static_cast<int>(currentTasksList.size());
  completedTasks = 0;
  orphanedTasks = 0;
  // The two counts are independent, so one id can add to both: completed looks at the task itself,
  // orphaned at whether the whole level in its id is done. An id without a readable level is never
  // orphaned.
  for (const auto& id : currentTasksList) {
    completedTasks += data->IsDoneTask(id);
    if (const auto level = LevelOf(id); level && LevelCompleted(*data, *level)) ++orphanedTasks;
  }
}

void CurrentTasksCleanup::ForceCleanup() {
  if (!CheatAccess::Permit("current task cleanup")) return;
  auto* data = DataController::Existing();
  if (!data || !data->GetGameData()) return;
  // The fields are copies, so they are refreshed before the cleanup for the first report and again
  // after it for the second. Without the second call the closing lines would repeat the old list.
  Refresh();
  Log::Info("=== BEFORE CLEANUP ===");
  Log::Info("Total CurrentTasks: {}", totalCurrentTasks);
  Log::Info("Completed tasks: {}", completedTasks);
  Log::Info("Orphaned tasks: {}", orphanedTasks);
  Log::Info("Tasks: {}", Joined(currentTasksList));
  data->ForceCleanupCurrentTasks();
  Log::Info("=== AFTER CLEANUP ===");
  Refresh();
  Log::Info("Total CurrentTasks: {}", totalCurrentTasks);
  Log::Info("Remaining tasks: {}", Joined(currentTasksList));
}

void CurrentTasksCleanup::PrintCurrentTasksDetails() {
  if (!CheatAccess::Permit("current task analysis")) return;
  auto* data = DataController::Existing();
  if (!data || !data->GetGameData()) return;
  Log::Info("=== CURRENT TASKS ANALYSIS ===");
  // Walks the save's own list and leaves the component's fields as they are.
  for (const auto& id : data->GetGameData()->CurrentTasks) {
    const auto level = LevelOf(id);
    const std::string where = level ? fmt::format("Level {}", *level) : "Unknown";
    const std::string status = data->IsDoneTask(id) ? "COMPLETED" : "ACTIVE";
    const bool levelDone = level && LevelCompleted(*data, *level);
    Log::Info("Task: {} | {} | Status: {}{}", id, where, status, levelDone ? " (LEVEL COMPLETED)" : "");
  }
  Log::Info("=== END ANALYSIS ===");
}

// --- ClearQueueData ---------------------------------------------------------------------

void ClearQueueData::ClearAllQueueData() {
  if (!CheatAccess::Permit("clear queue data")) return;
  auto& prefs = engine::PreferenceStore::Current();
  for (int level = 1; level <= kLevels; ++level) {
    // These names must match the key prefixes in TaskQueueManagerSimple, or the stored lists are
    // not found. Levels 1 to kLevels are covered, both keys of each; queues already held in memory
    // are not touched.
    for (const auto& key :
         {fmt::format("TaskQueue_Active_{}", level), fmt::format("TaskQueue_Queued_{}", level)}) {
      // Keeps the log to keys that were really there.
      if (!prefs.HasKey(key)) continue;
      prefs.DeleteKey(key);
      Log::Info("Deleted {}", key);
    }
  }
  prefs.Save();
  Log::Info("All task queue data cleared");
}

void ClearQueueData::ClearLevel5QueueData() {
  if (!CheatAccess::Permit("clear level 5 queue data")) return;
  auto& prefs = engine::PreferenceStore::Current();
  // Deletes without asking whether the keys exist, so the closing log line appears either way.
  prefs.DeleteKey("TaskQueue_Active_5");
  prefs.DeleteKey("TaskQueue_Queued_5");
  prefs.Save();
  Log::Info("Level 5 queue data cleared!");
}

}  // namespace mk
