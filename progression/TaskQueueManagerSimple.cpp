/*
 * Keeps two lists of task ids per level, the active ones and those waiting, and mirrors them in
 * the preference store as one JSON text per list. LoadQueues fills the map at registration,
 * leaving out tasks that are done. InitializeLevelQueue and ReconcileLevelQueue build or repair a
 * level from its task list; finishing an active task moves the first waiting one up. Methods that
 * change a level's queue write to the store before returning, while ClearAllQueues empties memory
 * alone.
 */
#include "progression/TaskQueueManagerSimple.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <set>

#include "core/store/DataController.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace mk {

namespace {

// Saved queues are found by these prefixes; with a changed prefix the lists already stored would
// no longer be read.
constexpr std::string_view kActivePrefix = "TaskQueue_Active_";
constexpr std::string_view kQueuedPrefix = "TaskQueue_Queued_";

engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Current(); }

bool IsDone(const std::string& id) {
  auto* data = DataController::Existing();
  // Without a data controller no task counts as done, so the lists are kept whole.
  return data && data->IsDoneTask(id);
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// A level written by SaveQueues: plain decimal digits, no sign, no leading zero.
std::optional<int> LevelOfKey(std::string_view key, std::string_view prefix) {
  if (!key.starts_with(prefix)) return std::nullopt;
  const auto digits = key.substr(prefix.size());
  if (digits.empty() || digits.front() == '0') return std::nullopt;
  int level = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  // The number must fill the rest of the key: "TaskQueue_Active_12" gives 12, while a suffix "12x"
  // leaves characters over and one too large for an int sets the error.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return level;
}

// The ids of a stored list without the done ones; throws for a text that is
// not a list record.
std::vector<std::string> ParseStoredList(const std::string& text) {
  std::vector<std::string> ids;
  // No text means an empty list and not an error, so a level with only one of its two keys stored
  // still loads.
  if (text.empty()) return ids;
  const auto json = nlohmann::json::parse(text);
  if (!json.is_object()) throw std::runtime_error("not a list record");
  const auto items = json.find("items");
  if (items == json.end() || items->is_null()) return ids;
  // An entry that is not a string makes get throw, which discards the whole level and not just
  // that entry.
  for (const auto& item : items->get<std::vector<std::string>>()) {
    if (!IsDone(item)) ids.push_back(item);
  }
  return ids;
}

std::string Joined(const std::vector<std::string>& ids) { return fmt::format("{}", fmt::join(ids, ", ")); }

}  // namespace

// --- LevelTaskQueue ---------------------------------------------------------------

void LevelTaskQueue::AddToQueue(const std::string& taskID) {
  // An id sits in at most one of the two lists, and once; adding it again changes nothing.
  if (Contains(activeTasks, taskID) || Contains(queuedTasks, taskID)) return;
  queuedTasks.push_back(taskID);
}

std::optional<std::string> LevelTaskQueue::GetNextTask() {
  if (queuedTasks.empty()) return std::nullopt;
  // Copied before the erase, which would leave a reference to the front dangling.
  std::string next = queuedTasks.front();
  queuedTasks.erase(queuedTasks.begin());
  return next;
}

// Active a, b with c, d waiting: completing a leaves b, c active and d waiting, and returns c. If
// the id is not active, nothing moves up.
std::optional<std::string> LevelTaskQueue::CompleteTaskAndGetNext(const std::string& completedTaskID) {
  const auto it = std::find(activeTasks.begin(), activeTasks.end(), completedTaskID);
  if (it == activeTasks.end()) return std::nullopt;
  activeTasks.erase(it);
  auto next = GetNextTask();
  // An empty id leaves the waiting list and is returned, but never becomes active.
  if (next && !next->empty()) activeTasks.push_back(*next);
  return next;
}

// --- TaskQueueManagerSimple ---------------------------------------------------------

std::string TaskQueueManagerSimple::ActiveKey(int level) { return fmt::format("{}{}", kActivePrefix, level); }
std::string TaskQueueManagerSimple::QueuedKey(int level) { return fmt::format("{}{}", kQueuedPrefix, level); }

std::string TaskQueueManagerSimple::StoredList(const std::vector<std::string>& ids) {
  // Gives {"items":["0_1_1","0_1_2"]}, the shape ParseStoredList reads back.
  return nlohmann::json{{"items", ids}}.dump();
}

void TaskQueueManagerSimple::OnRegistration() {
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  LoadQueues();
}

// Every stored level is read back, whatever its number; a level whose text
// cannot be read is skipped (and rebuilt from its task list when it is next
// initialised) without losing the levels after it.
void TaskQueueManagerSimple::LoadQueues() {
  levelQueues.clear();
  // Either key is enough to name a level; the set keeps a level with both keys from being loaded
  // twice.
  std::set<int> levels;
  for (const auto& entry : Prefs().Entries()) {
    if (auto level = LevelOfKey(entry.key, kActivePrefix)) levels.insert(*level);
    if (auto level = LevelOfKey(entry.key, kQueuedPrefix)) levels.insert(*level);
  }
  for (int level : levels) {
    const std::string active = Prefs().GetString(ActiveKey(level));
    const std::string queued = Prefs().GetString(QueuedKey(level));
    if (active.empty() && queued.empty()) continue;
    try {
      // Built aside and moved in once both lists have parsed, so a failure in the second list
      // leaves no half-filled level in the map.
      LevelTaskQueue queue(level);
      queue.activeTasks = ParseStoredList(active);
      queue.queuedTasks = ParseStoredList(queued);
      levelQueues[level] = std::move(queue);
    } catch (const std::exception& e) {
      engine::Log::Warning("[TaskQueue] stored queue of level {} cannot be read ({}); it is rebuilt", level,
                           e.what());
    }
  }
}

void TaskQueueManagerSimple::SaveQueues() {
  // Writes every level in the map. A level missing from the map keeps its stored text, which is
  // why the methods that remove a level for good delete its keys themselves.
  for (const auto& [level, queue] : levelQueues) {
    Prefs().SetString(ActiveKey(level), StoredList(queue.activeTasks));
    Prefs().SetString(QueuedKey(level), StoredList(queue.queuedTasks));
  }
  Prefs().Save();
}

std::vector<std::string> TaskQueueManagerSimple::GetActiveTasks(int level) const {
  const auto it = levelQueues.find(level);
  return it == levelQueues.end() ? std::vector<std::string>{} : it->second.activeTasks;
}

std::vector<std::string> TaskQueueManagerSimple::GetQueuedTasks(int level) const {
  const auto it = levelQueues.find(level);
  return it == levelQueues.end() ? std::vector<std::string>{} : it->second.queuedTasks;
}

void TaskQueueManagerSimple::InitializeLevelQueue(int level, const std::vector<std::string>& allTasks) {
  auto [it, added] = levelQueues.try_emplace(level, LevelTaskQueue(level));
  auto& queue = it->second;
  // A level with anything in either list is left as it is. Only an empty one is filled, from the
  // tasks not yet done and in the order given.
  if (!queue.activeTasks.empty() || !queue.queuedTasks.empty()) return;
  engine::Log::Debug("[TaskQueue] Rebuilding queue for level {}", level);
  std::vector<std::string> open;
  for (const auto& id : allTasks) {
    if (!IsDone(id)) open.push_back(id);
  }
  // Taking the smaller number keeps the split inside the list: with a limit of 3, five open tasks
  // split into 3 and 2, and two open tasks are all active.
  const auto split = open.begin() + std::min<std::ptrdiff_t>(MAX_ACTIVE_TASKS, std::ssize(open));
  queue.activeTasks.assign(open.begin(), split);
  queue.queuedTasks.assign(split, open.end());
  engine::Log::Debug("[TaskQueue] Level {} initialized: {} active, {} queued", level,
                     queue.activeTasks.size(), queue.queuedTasks.size());
  SaveQueues();
}

// Example with a limit of 3: tasks a, b, c, d, e with b done, c active, and e, x waiting. The
// waiting list becomes a, d, e, x; then a and d move up, leaving c, a, d active and e, x waiting.
// Active ids are never removed here. Returns whether anything changed.
bool TaskQueueManagerSimple::ReconcileLevelQueue(int level, const std::vector<std::string>& allTasks) {
  auto [it, added] = levelQueues.try_emplace(level, LevelTaskQueue(level));
  auto& queue = it->second;
  const auto before = queue;
  // The waiting list in task-list order: what waited, plus what neither list
  // held; ids that are not in the task list stay behind them.
  std::vector<std::string> queued;
  for (const auto& id : allTasks) {
    if (IsDone(id) || Contains(queue.activeTasks, id) || Contains(queued, id)) continue;
    queued.push_back(id);
  }
  for (const auto& id : queue.queuedTasks) {
    if (!Contains(queued, id) && !IsDone(id)) queued.push_back(id);
  }
  // Replaced only after both loops, as the second one still reads the old list.
  queue.queuedTasks = std::move(queued);
  while (std::ssize(queue.activeTasks) < MAX_ACTIVE_TASKS && !queue.queuedTasks.empty()) {
    queue.activeTasks.push_back(queue.queuedTasks.front());
    queue.queuedTasks.erase(queue.queuedTasks.begin());
  }
  const bool changed =
      added || queue.activeTasks != before.activeTasks || queue.queuedTasks != before.queuedTasks;
  if (changed) {
    engine::Log::Debug("[TaskQueue] Level {} reconciled: {} active, {} queued", level,
                       queue.activeTasks.size(), queue.queuedTasks.size());
    SaveQueues();
  }
  return changed;
}

std::optional<std::string> TaskQueueManagerSimple::OnTaskCompleted(int level, const std::string& taskID) {
  const auto it = levelQueues.find(level);
  // The caller gets no value in three cases: the level has no queue, the task was not active, or
  // nothing was waiting.
  if (it == levelQueues.end()) return std::nullopt;
  auto next = it->second.CompleteTaskAndGetNext(taskID);
  SaveQueues();
  return next;
}

// Takes an id from the waiting list only. An active id gives false and stays, and no other task
// moves up.
bool TaskQueueManagerSimple::RemoveQueuedTask(int level, const std::string& taskID) {
  const auto it = levelQueues.find(level);
  if (it == levelQueues.end()) return false;
  auto& queued = it->second.queuedTasks;
  const auto at = std::find(queued.begin(), queued.end(), taskID);
  if (at == queued.end()) return false;
  queued.erase(at);
  SaveQueues();
  return true;
}

void TaskQueueManagerSimple::ClearLevelQueue(int level) {
  levelQueues.erase(level);
  // Without deleting the keys, the next LoadQueues would bring the level back.
  Prefs().DeleteKey(ActiveKey(level));
  Prefs().DeleteKey(QueuedKey(level));
  Prefs().Save();
}

bool TaskQueueManagerSimple::HasQueuedTasks(int level) const {
  const auto it = levelQueues.find(level);
  return it != levelQueues.end() && it->second.HasQueuedTasks();
}

bool TaskQueueManagerSimple::IsLevelComplete(int level) const {
  const auto it = levelQueues.find(level);
  // A level without a queue is not reported as complete.
  return it != levelQueues.end() && it->second.IsLevelComplete();
}

void TaskQueueManagerSimple::ClearAllQueues() {
  // The stored texts stay, so LoadQueues can restore the queues.
  levelQueues.clear();
  engine::Log::Debug("Cleared all queues from memory");
}

void TaskQueueManagerSimple::ForgetAllQueues() {
  levelQueues.clear();
  for (const auto& entry : Prefs().Entries()) {
    // Only keys that end in a readable level are deleted; other preferences stay. Unlike
    // ClearAllQueues, this leaves nothing for LoadQueues to restore.
    if (LevelOfKey(entry.key, kActivePrefix) || LevelOfKey(entry.key, kQueuedPrefix))
      Prefs().DeleteKey(entry.key);
  }
  Prefs().Save();
}

void TaskQueueManagerSimple::PrintQueueStatus(int level) const {
  const auto it = levelQueues.find(level);
  if (it == levelQueues.end()) {
    engine::Log::Debug("Level {} - No queue data found", level);
    return;
  }
  engine::Log::Debug("Level {} - Active: {} | Queued: {}", level, Joined(it->second.activeTasks),
                     Joined(it->second.queuedTasks));
}

}  // namespace mk
