#include "progression/ProgressionBoot.h"

#include "board/BoardHubSeam.h"
#include "core/startup/GameSceneParts.h"
#include "core/store/DataController.h"
#include "platform/Scene.h"
#include "progression/DecorationDataController.h"
#include "progression/PanelLevelController.h"
#include "progression/NewTaskUIController.h"
#include "progression/RestaurantLevelUp.h"
#include "progression/daily/DailyBoot.h"
#include "ui/topbar/TopBarController.h"
#include "progression/restaurant/RestaurantBoot.h"
#include "progression/restaurant/TaskPanelController.h"

namespace mk {

void RegisterProgression() {
  GameSceneParts::Add("Merge", GameSceneParts::kOverlay, [] { NewTaskUIController::Build(); });
  // The top bar's level button opens the level panel.
  for (const char* scene : {"Decoration", "Merge"}) {
    GameSceneParts::Add(scene, GameSceneParts::kHud + 1, [] {
      if (auto* topBar = engine::SceneManager::FindObjectOfType<TopBarController>()) {
        topBar->levelPanelPrefab = [] { PanelLevelController::Spawn(); };
      }
    });
  }
  // The merge screen's order button shows the level's tasks.
  BoardHubSeam::Current().openTaskList = [] { TaskPanelController::Spawn(); };
  restaurant::RegisterRestaurant();
  auto& hooks = DataController::GetHooks();
  auto before = hooks.decorationLoadData;
  hooks.decorationLoadData = [before] {
    if (before) before();
    DecorationDataController::Instance()->LoadData();
    RestaurantLevelUp::Instance();
  };
  RegisterDaily();
}

}  // namespace mk
