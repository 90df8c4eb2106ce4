#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

namespace mk {

// Developer components for inspecting and repairing the level task queue and
// the save's current-task list. Nothing in the game attaches them; every
// action asks CheatAccess first and writes log lines only.

class TaskQueueDebugger final : public engine::Component {
 public:
  void Refresh();
  void PrintDebugInfo();
  void ForceInitializeQueue();

  int currentLevel = 0;
  int totalTasksInLevel = 0;
  int activeTasks = 0;
  int queuedTasks = 0;
  bool hasQueueData = false;
  bool hasPlayerLevelData = false;
  std::vector<std::string> activeTaskIDs;
  std::vector<std::string> allTaskRequire;

 protected:
  void Update() override { Refresh(); }
};

class CurrentTasksCleanup final : public engine::Component {
 public:
  void Refresh();
  void ForceCleanup();
  void PrintCurrentTasksDetails();

  int totalCurrentTasks = 0;
  int completedTasks = 0;
  int orphanedTasks = 0;
  std::vector<std::string> currentTasksList;

 protected:
  void Update() override { Refresh(); }
};

class ClearQueueData final : public engine::Component {
 public:
  static constexpr int kLevels = 100;
  void ClearAllQueueData();
  void ClearLevel5QueueData();
};

}  // namespace mk
