// The benchmarks run the game's own services, registered once per process as
// the game's boot does; only the configuration service's data source leaves
// loading to each benchmark, which drives its data store itself.

#include "board/BoardBoot.h"
#include "core/services/PlayerDataService.h"
#include "core/startup/UMPManager.h"
#include "core/store/DataController.h"
#include "events/EventServiceRegistration.h"
#include "monetization/MonetizationBoot.h"
#include "progression/ProgressionBoot.h"
#include "ui/UiBoot.h"

namespace {

class BenchPlayerData final : public mk::PlayerDataService {
 public:
  void LoadData(bool) override {}
  int Level() override {
    auto* data = mk::DataController::Existing();
    return data && data->gameData ? data->gameData->Level : 0;
  }
  std::string LastCurrentTaskId() override { return {}; }
  std::string DeviceUniqueId() override { return "bench-device"; }
  std::string CurrentLanguageName() override { return "English"; }
};

const bool kRegistered = [] {
  static BenchPlayerData player;
  mk::Service<mk::PlayerDataService>::Register(&player);
  mk::RegisterConsentStep();
  mk::RegisterUiServices();
  mk::RegisterBoardServices();
  mk::RegisterProgressionServices();
  mk::RegisterMonetizationServices();
  mk::RegisterEventServices();
  return true;
}();

}  // namespace
