#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Singleton.h"

namespace mk {

// The orders of one player level: at most four on offer, the rest waiting in
// task-list order.
struct LevelTaskQueue {
  int level = 0;
  std::vector<std::string> activeTasks;
  std::vector<std::string> queuedTasks;

  LevelTaskQueue() = default;
  explicit LevelTaskQueue(int levelIn) : level(levelIn) {}

  void AddToQueue(const std::string& taskID);
  // Removes and returns the first waiting id; nullopt when none waits.
  std::optional<std::string> GetNextTask();
  // Completes an active id and moves the first waiting one up; nullopt when
  // the id was not active or nothing waited.
  std::optional<std::string> CompleteTaskAndGetNext(const std::string& completedTaskID);
  bool HasQueuedTasks() const { return !queuedTasks.empty(); }
  bool IsLevelComplete() const { return activeTasks.empty() && queuedTasks.empty(); }
};

// Keeps one queue per level in memory and in the preference store
// ("TaskQueue_Active_{level}", "TaskQueue_Queued_{level}"), so the orders on
// offer survive a restart. Lives for the whole run.
class TaskQueueManagerSimple final : public engine::Singleton<TaskQueueManagerSimple> {
 public:
  static constexpr int MAX_ACTIVE_TASKS = 4;
  static std::string ActiveKey(int level);
  static std::string QueuedKey(int level);
  // The stored form of a list: {"items":[...]} without spaces.
  static std::string StoredList(const std::vector<std::string>& ids);

  std::vector<std::string> GetActiveTasks(int level) const;
  std::vector<std::string> GetQueuedTasks(int level) const;
  // Makes sure the level has a queue; rebuilds it from `allTasks` when both
  // of its lists are empty.
  void InitializeLevelQueue(int level, const std::vector<std::string>& allTasks);
  // Puts every not-done task of `allTasks` that neither list holds back into
  // the waiting list (in list order) and tops the active list up to four.
  // True when something changed (the queues are then saved).
  bool ReconcileLevelQueue(int level, const std::vector<std::string>& allTasks);
  std::optional<std::string> OnTaskCompleted(int level, const std::string& taskID);
  // Takes a waiting id out of the queue (the restaurant's claim of an order
  // that was not on offer yet); true when it was waiting.
  bool RemoveQueuedTask(int level, const std::string& taskID);
  void ClearLevelQueue(int level);
  bool HasQueuedTasks(int level) const;
  bool IsLevelComplete(int level) const;
  bool HasQueue(int level) const { return levelQueues.contains(level); }
  void ClearAllQueues();
  // Forgets every queue, in memory and stored: a new game starts its levels afresh.
  void ForgetAllQueues();
  void PrintQueueStatus(int level) const;
  // Reads every stored level again (a new save was loaded).
  void LoadQueues();

  std::map<int, LevelTaskQueue> levelQueues;

 protected:
  void OnRegistration() override;

 private:
  void SaveQueues();
};

}  // namespace mk
