// Finishing an order and a level-up, headless: the grant, the save and the
// level panel's build.

#include <benchmark/benchmark.h>

#include "bench/BenchStore.h"
#include "core/messaging/MessageManager.h"
#include "platform/art/DrawnArt.h"
#include "progression/DecorationDataController.h"
#include "progression/LevelUp.h"
#include "progression/OrderFinisher.h"
#include "progression/PanelLevelController.h"
#include "progression/TaskQueueManagerSimple.h"
#include "ui/ShellArt.h"

namespace {

// A new game in a scratch folder, with the bus and the furniture table.
struct Game {
  bench::Store store;
  mk::DataController* data = store.data;

  Game() {
    engine::GameObject::Create("MessageManager")->AddComponent<mk::MessageManager>();
    store.app->RunFrames(1);
    data->PrepareGameData();
    data->LoadLocalData();
    mk::DecorationDataController::Instance()->LoadData();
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
  // No boot here draws the game's and the shell's art (the panel's close button), and this may run first.
  mk::EnsureShellArt();
  Game game;
  const auto all = game.data->GetPlayerLevelData(1)->TaskRequire;
  for (auto _ : state) {
    state.PauseTiming();
    game.FreshLevel();
    game.data->gameData->DoneTasks = all;
    state.ResumeTiming();
    benchmark::DoNotOptimize(mk::LevelUp::CheckFinishAllTask());
    auto* panel = mk::PanelLevelController::Spawn();
    game.store.app->RunFrames(1);
    state.PauseTiming();
    game.store.app->DestroyImmediate(panel->gameObject());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelUpWithPanel)->Unit(benchmark::kMicrosecond);

}  // namespace
