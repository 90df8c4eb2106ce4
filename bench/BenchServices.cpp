// The benchmarks run the game's own services, registered once per process as
// the game's boot does; only the configuration service's data source leaves
// loading to each benchmark, which drives its data store itself.

#include "board/BoardBoot.h"
#include "board/BoardTables.h"
#include "core/services/PlayerDataService.h"
#include "core/startup/UMPManager.h"
#include "core/store/DataController.h"
#include "core/tables/CoreTables.h"
#include "events/EventServiceRegistration.h"
#include "events/EventTables.h"
#include "monetization/MonetizationBoot.h"
#include "monetization/store/StoreTables.h"
#include "progression/ProgressionBoot.h"
#include "progression/ProgressionTables.h"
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
  mk::RegisterCoreTables();
  mk::RegisterBoardTables();
  mk::RegisterProgressionTables();
  mk::RegisterStoreTables();
  mk::RegisterEventTables();
  return true;
}();

}  // namespace
