// The daily orders: a draw over the whole shipped table, and one second's
// tick of six daily cards.

#include <benchmark/benchmark.h>

#include "BenchStore.h"
#include "core/art/GameArt.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/RectTransform.h"
#include "progression/daily/DailyBoot.h"
#include "progression/daily/DailyTasksManager.h"
#include "progression/daily/DailytaskUIController.h"

namespace {

// A level-30 game, where all six groups are open, with the day's orders drawn.
struct DailyGame {
  bench::Store store;
  mk::DailyTasksManager& daily = *mk::DailyTasksManager::Instance();
  DailyGame() {
    mk::RegisterDaily();
    store.data->PrepareGameData();
    store.data->LoadLocalData();
    store.data->gameData->Level = 30;
    store.data->ReSetListGameCurrentTasks();
    daily.onOrdersChanged = nullptr;
    daily.ResetDailyTask();
  }
};

void BM_DailyDrawOverTheWholeTable(benchmark::State& state) {
  DailyGame game;
  for (auto _ : state) {
    game.daily.ResetDailyTask();
    benchmark::DoNotOptimize(game.store.data->gameData->ListCurrentDailyTasks.size());
  }
  state.counters["orders"] = static_cast<double>(game.store.data->gameData->ListCurrentDailyTasks.size());
  state.counters["rows"] = static_cast<double>(game.daily.ListDailyGameTask.size());
}
BENCHMARK(BM_DailyDrawOverTheWholeTable);

void BM_DailyCardsTickSixCards(benchmark::State& state) {
  mk::art::EnsureGameArt();  // no interface runtime here draws the art, and this may run first
  DailyGame game;
  auto* parent = engine::ui::RectTransform::Create("TaskContainer", nullptr)->gameObject();
  std::vector<mk::DailytaskUIController*> cards;
  for (const auto& kv : game.store.data->gameData->ListCurrentDailyTasks) {
    auto* card = mk::DailytaskUIController::Create(parent, nullptr);
    card->SetUpData(kv);
    cards.push_back(card);
  }
  for (auto _ : state) {
    for (auto* card : cards) card->OnTick();
  }
  state.counters["cards"] = static_cast<double>(cards.size());
}
BENCHMARK(BM_DailyCardsTickSixCards);

}  // namespace
