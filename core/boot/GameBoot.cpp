#include "core/boot/GameBoot.h"

#include "core/boot/GameScriptCommands.h"
#include "core/config/FirebaseServiceController.h"
#include "core/segment/PlayerClassifyController.h"
#include "core/startup/StartupScenes.h"
#include "core/store/DataController.h"
#include "platform/Localization.h"
#include "sdk/core/VDeviceInfoRepo.h"

namespace mk {

namespace {

// The device's identifier as the platform keeps it: the one the SDK reports
// as its engine identifier, made once and kept in the data folder.
std::string DeviceUniqueId() { return vantor::VDeviceInfoRepo::EngineDeviceIdentifier().value_or(""); }

}  // namespace

void RegisterGame() {
  StartupScenes::Register();

  DataController::Hooks dataHooks;
  dataHooks.currentLanguageName = [] { return engine::Localization::Current().CurrentLanguage(); };
  dataHooks.deviceUniqueId = DeviceUniqueId;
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
  configHooks.deviceUniqueId = DeviceUniqueId;
  FirebaseServiceController::SetHooks(std::move(configHooks));

  RegisterGameScriptCommands();
}

std::string FirstSceneName() { return StartupScenes::kFirstScene; }

}  // namespace mk
