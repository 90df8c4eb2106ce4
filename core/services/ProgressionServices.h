#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/services/Service.h"

namespace mk {

// What the data store needs of the orders, daily orders and missions and the
// decoration (owned by progression).

// DailyTasksManager, the daily orders.
class DailyOrdersService {
 public:
  static constexpr const char* kServiceName = "DailyOrdersService (progression)";
  virtual ~DailyOrdersService() = default;

  // The daily orders' and missions' part of PrepareGameData.
  virtual void PrepareGameData() = 0;
  virtual void SetUpListItemTaskRequiredType() = 0;
  virtual void ResetNewDayData() = 0;
  virtual void CheckDailyTaskTimeOut() = 0;
  virtual void ResetDailyTask() = 0;
  // After the level changed to `level`.
  virtual void CheckNewDailyUnlock(int level) = 0;
  // An item some daily order wants; a chain the level's orders need for the bubble bonus.
  virtual bool DailyTaskConditionContainItem(const std::string& itemId) = 0;
  virtual bool IsMainTaskRequiredItemTypeIDForBubble(int itemTypeId) = 0;
};

// DailyMissionsController.
class DailyMissionsService {
 public:
  static constexpr const char* kServiceName = "DailyMissionsService (progression)";
  virtual ~DailyMissionsService() = default;

  virtual void ReSetDailyMissions() = 0;
  virtual void OnAddDailyMissionsDataValue(int id, int value) = 0;
};

// DecorationDataController.
class DecorationService {
 public:
  static constexpr const char* kServiceName = "DecorationService (progression)";
  virtual ~DecorationService() = default;

  // The decoration data's part of LoadData.
  virtual void LoadData() = 0;
};

// The task list, opened by the merge screen's order button.
class TaskListService {
 public:
  static constexpr const char* kServiceName = "TaskListService (progression)";
  virtual ~TaskListService() = default;

  virtual void OpenTaskList() = 0;
};

// NewTaskUIController, the order cards of the merge screen.
class OrderCardsService {
 public:
  static constexpr const char* kServiceName = "OrderCardsService (progression)";
  virtual ~OrderCardsService() = default;

  // The cards' item cells re-check their sale tags; nothing when no cards are shown.
  virtual void CheckSaleItem() = 0;
};

// The restaurant's feature introductions (its main screen), which go before
// an offer the game suggests there.
class RestaurantIntroductionService {
 public:
  static constexpr const char* kServiceName = "RestaurantIntroductionService (progression)";
  virtual ~RestaurantIntroductionService() = default;

  // In the restaurant scene, starts the first due introduction of the spin
  // wheel, the merge event, the daily missions, the second and the first pass;
  // true when one started. Elsewhere false.
  virtual bool StartDueIntroduction() = 0;
};

// TaskQueueManagerSimple: which of a level's orders are on offer, which wait.
class OrderQueueService {
 public:
  static constexpr const char* kServiceName = "OrderQueueService (progression)";
  static constexpr int MAX_ACTIVE_TASKS = 4;
  virtual ~OrderQueueService() = default;

  virtual void InitializeLevelQueue(int level, const std::vector<std::string>& allTasks) = 0;
  // Puts orders the save still has open but the queue lost back in line; true when it changed.
  virtual bool ReconcileLevelQueue(int level, const std::vector<std::string>& allTasks) = 0;
  virtual std::vector<std::string> GetActiveTasks(int level) = 0;
  virtual std::optional<std::string> OnTaskCompleted(int level, const std::string& taskID) = 0;
  virtual void ClearLevelQueue(int level) = 0;
  virtual void ForgetAllQueues() = 0;
};

}  // namespace mk
