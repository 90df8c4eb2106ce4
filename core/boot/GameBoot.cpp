#include "core/boot/GameBoot.h"

#include "core/art/GameArt.h"
#include "core/audio/GameSounds.h"
#include "core/boot/GameScriptCommands.h"
#include "core/config/FirebaseServiceController.h"
#include "core/notifications/PushNotificationController.h"
#include "core/services/PlayerDataService.h"
#include "core/services/Service.h"
#include "core/startup/StartupScenes.h"
#include "core/startup/UMPManager.h"
#include "core/store/DataController.h"
#include "core/tables/CoreTables.h"
#include "platform/Localization.h"
#include "sdk/core/VDeviceInfoRepo.h"

namespace mk {

namespace {

// The data store, the device and the language as the configuration service reads them.
class StorePlayerData final : public PlayerDataService {
 public:
  void LoadData(bool loadSceneDeco) override { DataController::Instance()->LoadData(loadSceneDeco); }
  int Level() override {
    auto* data = DataController::Existing();
    return data && data->gameData ? data->gameData->Level : 0;
  }
  std::string LastCurrentTaskId() override {
    auto* data = DataController::Existing();
    return data && !data->ListGameCurrentTasks.empty() ? data->ListGameCurrentTasks.back().TaskID
                                                       : std::string();
  }
  // The device's identifier as the platform keeps it: the one the SDK reports
  // as its engine identifier, made once and kept in the data folder.
  std::string DeviceUniqueId() override {
    return vantor::VDeviceInfoRepo::EngineDeviceIdentifier().value_or("");
  }
  std::string CurrentLanguageName() override { return engine::Localization::Current().CurrentLanguage(); }
};

}  // namespace

void RegisterGameServices() {
  static StorePlayerData playerData;
  Service<PlayerDataService>::Register(&playerData);
  RegisterConsentStep();
  PushNotificationController::RegisterSources();
}

void RegisterGame() {
  RegisterCoreTables();
  RegisterGameSounds();
  art::RegisterGameArt();
  StartupScenes::Register();
  RegisterGameServices();
  RegisterGameScriptCommands();
}

std::string FirstSceneName() { return StartupScenes::kFirstScene; }

}  // namespace mk
