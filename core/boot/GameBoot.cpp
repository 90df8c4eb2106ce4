#include "core/boot/GameBoot.h"

#include "core/boot/GameScriptCommands.h"
#include "core/config/FirebaseServiceController.h"
#include "core/segment/PlayerClassifyController.h"
#include "core/startup/StartupScenes.h"
#include "core/store/DataController.h"
#include "platform/Localization.h"

namespace mk {

void RegisterGame() {
  StartupScenes::Register();

  DataController::Hooks dataHooks;
  dataHooks.currentLanguageName = [] { return engine::Localization::Current().CurrentLanguage(); };
  dataHooks.playerClassifyLoadData = [] { PlayerClassifyController::LoadData(); };
  DataController::SetHooks(std::move(dataHooks));

  FirebaseServiceController::Hooks configHooks;
  configHooks.loadData = [](bool loadSceneDeco) { DataController::Instance()->LoadData(loadSceneDeco); };
  configHooks.playerLevel = [] {
    auto* data = DataController::Existing();
    return data && data->gameData ? data->gameData->Level : 0;
  };
  configHooks.lastCurrentTaskId = [] {
    auto* data = DataController::Existing();
    return data && !data->ListGameCurrentTasks.empty() ? data->ListGameCurrentTasks.back().TaskID : std::string();
  };
  configHooks.currentLanguageName = [] { return engine::Localization::Current().CurrentLanguage(); };
  FirebaseServiceController::SetHooks(std::move(configHooks));

  RegisterGameScriptCommands();
}

std::string FirstSceneName() { return StartupScenes::kFirstScene; }

}  // namespace mk
