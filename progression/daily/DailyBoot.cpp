#include "progression/daily/DailyBoot.h"

#include "core/startup/GameSceneParts.h"
#include "core/store/DataController.h"
#include "core/timers/GlobalTimer.h"
#include "platform/Scene.h"
#include "progression/NewTaskUIController.h"
#include "progression/daily/DailyMissionPanelController.h"
#include "progression/daily/DailyMissionsController.h"
#include "progression/daily/IngameLuckyGift.h"
#include "platform/ui/UiFactory.h"
#include "progression/daily/DailyTasksManager.h"

namespace mk {

void RegisterDaily() {
  GameSceneParts::Add("Merge", GameSceneParts::kOverlay, [] {
    auto* canvas = engine::ui::factory::MakeCanvas("DailyCanvas", 55)->gameObject();
    DailyMissionBtn::Build(canvas);
    IngameLuckyGift::Build(canvas);
  });
  auto* orders = DailyTasksManager::Instance();
  auto* missions = DailyMissionsController::Instance();
  auto& hooks = DataController::GetHooks();
  hooks.dailyTasksPrepareGameData = [orders, missions] {
    orders->PrepareGameData();
    missions->LoadData();
  };
  hooks.dailyTasksSetUpListItemTaskRequiredType = [orders] { orders->SetUpListItemTaskRequiredType(); };
  hooks.dailyTasksResetNewDayData = [orders] { orders->ResetNewDayData(); };
  hooks.dailyTasksCheckDailyTaskTimeOut = [orders] { orders->CheckDailyTaskTimeOut(); };
  hooks.dailyTasksResetDailyTask = [orders] { orders->ResetDailyTask(); };
  hooks.dailyTasksCheckNewDailyUnlock = [orders](int) { orders->CheckNewDailyUnlock(); };
  hooks.dailyMissionsReSetDailyMissions = [missions] { missions->ReSetDailyMissions(); };
  hooks.dailyMissionsAddValue = [missions](int id, int value) { missions->OnAddDailyMissionsDataValue(id, value); };
  hooks.dailyTaskConditionContainItem = [orders](const std::string& id) {
    return orders->DailyTaskConditionContainItem(id);
  };
  hooks.isMainTaskRequiredItemTypeIDForBubble = [orders](int type) {
    return orders->IsMainTaskRequiredItemTypeIDForBubble(type);
  };
  orders->onOrdersChanged = [] {
    if (auto* row = engine::SceneManager::FindObjectOfType<NewTaskUIController>()) row->ResetCurrentDailyTasks();
  };
  GlobalTimer::SetDailyReset([orders] {
    auto* data = DataController::Existing();
    if (!data || !data->GetGameData()) return;
    orders->ResetNewDayData();
    data->SaveData(false);
  });
}

}  // namespace mk
