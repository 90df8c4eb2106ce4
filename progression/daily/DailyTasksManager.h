#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/data/KeyValue.h"
#include "core/data/TableRecords.h"

namespace mk {

// The daily orders: timed customer orders drawn from "DailyTask", one per
// item-type group the player's level has unlocked, on chains the level's
// current orders leave free. Finishing one brings the next harder order of its
// group, letting it run out the next easier one; the day's end draws anew.
class DailyTasksManager {
 public:
  static constexpr int kMinSet = 1;
  static constexpr int kMaxSet = 12;
  static constexpr std::size_t kMaxOrders = 6;

  static DailyTasksManager* Instance();

  std::vector<DailyGameTask> ListDailyGameTask;
  std::vector<int> ListItemTaskRequiredType;
  std::vector<std::string> ListItemTaskRequired;

  void PrepareGameData();
  const DailyGameTask* GetDailyGameTaskData(const std::string& TaskID) const;

  void SetUpListItemTaskRequiredType();
  bool IsMainTaskRequiredItemTypeID(int ItemTypeID) const;
  bool IsMainTaskRequiredItemID(const std::string& ItemID) const;
  bool IsMainTaskRequiredItemTypeIDForBubble(int ItemTypeID) const;
  bool DailyTaskConditionContainItem(const std::string& itemID) const;

  void ResetNewDayData();
  void ResetDailyTask();
  void CheckNewDailyUnlock();
  // Replaces the order whose id is `taskId` after a finish or an expiry; false
  // when it left the list instead.
  bool ResetDailyTask1Type(const std::string& taskId, bool IsDoneTask);
  void CheckDailyTaskTimeOut();
  // Whether an order drawn at `drawnAt` has run out at `now`. A time limit of
  // 0 or less reads as run out.
  static bool IsTimedOut(const DailyGameTask& task, double drawnAt, double now);

  // Seconds since 2000-01-01 local time: the stamp of a drawn order.
  static double Now();
  // What runs after a draw (the order row's daily cards); set by the boot code.
  std::function<void()> onOrdersChanged;

 private:
  using Groups = std::vector<std::vector<const DailyGameTask*>>;
  Groups GroupUnlocked(const std::vector<int>& excluded) const;
  void AddNewListCurrentDailyTasks(const Groups& groups);
  bool AvoidsMainTaskTypes(const DailyGameTask& task);
  static int StartSet(int top);
  void Changed(bool drawn);
};

}  // namespace mk
