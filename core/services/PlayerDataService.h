#pragma once

#include <string>

#include "core/services/Service.h"

namespace mk {

// What the configuration service and the analytics bridge read of the player
// (the data store, the device and the language); registered by the game's boot.
class PlayerDataService {
 public:
  static constexpr const char* kServiceName = "PlayerDataService (core boot)";
  virtual ~PlayerDataService() = default;

  // DataController.LoadData, run when the remote configuration is settled.
  virtual void LoadData(bool loadSceneDeco) = 0;
  // The player level; 0 before a save is loaded.
  virtual int Level() = 0;
  // TaskID of the last current order; empty when there is none.
  virtual std::string LastCurrentTaskId() = 0;
  virtual std::string DeviceUniqueId() = 0;
  virtual std::string CurrentLanguageName() = 0;
};

}  // namespace mk

namespace mk {

// The consent step that ends DataController.LoadData (UMPManager.ShowUMP);
// registered by the game's boot.
class ConsentStepService {
 public:
  static constexpr const char* kServiceName = "ConsentStepService (core boot)";
  virtual ~ConsentStepService() = default;

  virtual void ShowUMP() = 0;
};

}  // namespace mk
