#include "progression/ProgressionBoot.h"

#include "core/startup/GameSceneParts.h"
#include "core/store/DataController.h"
#include "progression/DecorationDataController.h"
#include "progression/NewTaskUIController.h"
#include "progression/RestaurantLevelUp.h"
#include "progression/tutorial/TutorialBoot.h"

namespace mk {

void RegisterProgression() {
  GameSceneParts::Add("Merge", GameSceneParts::kOverlay, [] { NewTaskUIController::Build(); });
  auto& hooks = DataController::GetHooks();
  auto before = hooks.decorationLoadData;
  hooks.decorationLoadData = [before] {
    if (before) before();
    DecorationDataController::Instance()->LoadData();
    RestaurantLevelUp::Instance();
  };
  RegisterTutorials();
}

}  // namespace mk
