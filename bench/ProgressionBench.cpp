// Finishing an order and a level-up, headless: the grant, the save and the
// level panel's build.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/store/DataController.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Settings.h"
#include "progression/DecorationDataController.h"
#include "progression/LevelUp.h"
#include "progression/OrderFinisher.h"
#include "progression/PanelLevelController.h"
#include "progression/TaskQueueManagerSimple.h"

namespace {

class Offline final : public mk::IRemoteConfigService {
 public:
  void CheckDependencies(std::function<void(DependencyStatus)> done) override {
    done(DependencyStatus::UnavailableOther);
  }
  void Fetch(std::chrono::seconds, std::function<void(FetchResult)> done) override {
    done({false, "offline"});
  }
  void Activate() override {}
  std::optional<std::string> GetValue(std::string_view) const override { return std::nullopt; }
};

// A new game in a scratch folder, with the bus and the furniture table.
struct Game {
  std::filesystem::path dir;
  engine::Settings settings;
  std::unique_ptr<engine::PreferenceStore> prefs;
  std::unique_ptr<engine::Application> app;
  mk::DataController* data = nullptr;

  Game()
      : dir(MakeDir()),
        settings(engine::Settings::LoadFrom(std::filesystem::path(MK_SOURCE_DATA_DIR) / "settings.json",
                                            dir / "none.json", {})) {
    engine::DataFolder::SetPath(dir);
    engine::Settings::SetCurrent(&settings);
    prefs = std::make_unique<engine::PreferenceStore>(dir / "prefs.sqlite3");
    engine::PreferenceStore::SetCurrent(prefs.get());
    mk::FirebaseServiceController::SetRemoteConfigService(std::make_shared<Offline>());
    app = std::make_unique<engine::Application>();
    data = engine::GameObject::Create("DataController")->AddComponent<mk::DataController>();
    engine::GameObject::Create("MessageManager")->AddComponent<mk::MessageManager>();
    app->RunFrames(1);
    data->PrepareGameData();
    data->LoadLocalData();
    mk::DecorationDataController::Instance()->LoadData();
  }
  ~Game() {
    app.reset();
    mk::FirebaseServiceController::SetRemoteConfigService(nullptr);
    engine::PreferenceStore::SetCurrent(nullptr);
    prefs.reset();
    engine::Settings::SetCurrent(nullptr);
    std::filesystem::remove_all(dir);
  }
  static std::filesystem::path MakeDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mk-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
  }
  // Level 1 afresh: no order done, the queue rebuilt, the first order's item on the board.
  void FreshLevel() {
    data->gameData->Level = 1;
    data->gameData->DoneTasks.clear();
    mk::TaskQueueManagerSimple::Instance()->ClearLevelQueue(1);
    data->ReSetListGameCurrentTasks();
    data->gameData->IIDOnBoard.emplace_back("2_1_1", mk::Point{8, 6});
  }
};

void BM_FinishOrder(benchmark::State& state) {
  Game game;
  const mk::GameTask order = *game.data->GetGameTaskData("0_1_1");
  for (auto _ : state) {
    state.PauseTiming();
    game.FreshLevel();
    state.ResumeTiming();
    benchmark::DoNotOptimize(mk::OrderFinisher::CompleteOrder(order));
  }
}
BENCHMARK(BM_FinishOrder)->Unit(benchmark::kMicrosecond);

void BM_LevelUpWithPanel(benchmark::State& state) {
  Game game;
  const auto all = game.data->GetPlayerLevelData(1)->TaskRequire;
  for (auto _ : state) {
    state.PauseTiming();
    game.FreshLevel();
    game.data->gameData->DoneTasks = all;
    state.ResumeTiming();
    benchmark::DoNotOptimize(mk::LevelUp::CheckFinishAllTask());
    auto* panel = mk::PanelLevelController::Spawn();
    game.app->RunFrames(1);
    state.PauseTiming();
    game.app->DestroyImmediate(panel->gameObject());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelUpWithPanel)->Unit(benchmark::kMicrosecond);

}  // namespace
