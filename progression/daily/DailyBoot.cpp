/*
 * Ties the daily orders and missions to the rest of the game at startup. RegisterDaily adds the
 * missions button and the lucky gift to the Merge scene, creates the two managers, hands them to
 * the service registry and hooks up the order row and the day change. The two adapter classes hold
 * no state: they forward each service call to the singletons.
 */
#include "progression/daily/DailyBoot.h"

#include "core/services/ProgressionServices.h"
#include "core/startup/GameSceneParts.h"
#include "core/store/DataController.h"
#include "core/timers/GlobalTimer.h"
#include "platform/Scene.h"
#include "platform/ui/UiFactory.h"
#include "progression/NewTaskUIController.h"
#include "progression/daily/DailyMissionPanelController.h"
#include "progression/daily/DailyMissionsController.h"
#include "progression/daily/DailyTasksManager.h"
#include "progression/daily/IngameLuckyGift.h"

namespace mk {

namespace {

class DailyOrders final : public DailyOrdersService {
 public:
  // The missions table is loaded here as well, right after the orders, so one service call
  // prepares both.
  void PrepareGameData() override {
    DailyTasksManager::Instance()->PrepareGameData();
    DailyMissionsController::Instance()->LoadData();
  }
  void SetUpListItemTaskRequiredType() override {
    DailyTasksManager::Instance()->SetUpListItemTaskRequiredType();
  }
  void ResetNewDayData() override { DailyTasksManager::Instance()->ResetNewDayData(); }
  void CheckDailyTaskTimeOut() override { DailyTasksManager::Instance()->CheckDailyTaskTimeOut(); }
  void ResetDailyTask() override { DailyTasksManager::Instance()->ResetDailyTask(); }
  void CheckNewDailyUnlock(int) override { DailyTasksManager::Instance()->CheckNewDailyUnlock(); }
  bool DailyTaskConditionContainItem(const std::string& itemId) override {
    return DailyTasksManager::Instance()->DailyTaskConditionContainItem(itemId);
  }
  bool IsMainTaskRequiredItemTypeIDForBubble(int itemTypeId) override {
    return DailyTasksManager::Instance()->IsMainTaskRequiredItemTypeIDForBubble(itemTypeId);
  }
};

class DailyMissions final : public DailyMissionsService {
 public:
  void ReSetDailyMissions() override { DailyMissionsController::Instance()->ReSetDailyMissions(); }
  void OnAddDailyMissionsDataValue(int id, int value) override {
    DailyMissionsController::Instance()->OnAddDailyMissionsDataValue(id, value);
  }
};

}  // namespace

// Register is given addresses, so the adapters are function statics: they outlive this call, and a
// second call hands over the same two objects.
void RegisterDailyServices() {
  static DailyOrders orders;
  Service<DailyOrdersService>::Register(&orders);
  static DailyMissions missions;
  Service<DailyMissionsService>::Register(&missions);
}

void RegisterDaily() {
  GameSceneParts::Add("Merge", GameSceneParts::kOverlay, [] {
    auto* canvas = engine::ui::factory::MakeCanvas("DailyCanvas", 55)->gameObject();
    // In the top row's gap between the level bar and the orders button; the
    // bottom row holds the inventory button and the event buttons.
    auto* missions = DailyMissionBtn::Build(canvas, {0.5f, 1.f}, {-52.f, -540.f});
    missions->transform().SetLocalScale({0.75f, 0.75f});  // as tall as the orders button
    IngameLuckyGift::Build(canvas);
  });
  auto* orders = DailyTasksManager::Instance();
  DailyMissionsController::Instance();
  RegisterDailyServices();
  // The row is looked up at each change instead of being kept, so a change while no row exists
  // does nothing.
  orders->onOrdersChanged = [] {
    if (auto* row = engine::SceneManager::FindObjectOfType<NewTaskUIController>())
      row->ResetCurrentDailyTasks();
  };
  // Without loaded game data the reset is skipped. Otherwise the orders are reset before the save,
  // so the save holds the new day's state.
  GlobalTimer::SetDailyReset([orders] {
    auto* data = DataController::Existing();
    if (!data || !data->GetGameData()) return;
    orders->ResetNewDayData();
    data->SaveData(false);
  });
}

}  // namespace mk
