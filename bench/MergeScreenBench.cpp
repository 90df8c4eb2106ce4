// A frame of the whole merge screen: the full board, the selected-item bar
// showing a record (redrawn every frame, as on a countdown tick), the
// inventory button, and the hub with its top bar and queue button.

#include <benchmark/benchmark.h>

#include "bench/AllocationCount.h"
#include "bench/BenchStore.h"
#include "board/BoardController.h"
#include "board/screen/InfoDetailController.h"
#include "board/screen/InventoryPanelController.h"
#include "board/screen/ItemInQueueController.h"
#include "core/art/GameArt.h"
#include "platform/art/DrawnArt.h"
#include "platform/render/Backend.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRuntime.h"
#include "ui/hub/HudScene.h"

namespace {

// The full board with a queued item, the bar showing the first record, and the hub.
mk::InfoDetailController* BuildMergeScreen(bench::Store& store) {
  mk::art::EnsureGameArt();
  store.FullBoard();
  auto& records = store.data->gameData->IIDOnBoard;
  records.pop_back();  // a free cell for the queued item
  store.data->gameData->ListItemInQueue.emplace_back("2_1_1", mk::Point(0, 0));
  auto* canvas = engine::ui::factory::MakeCanvas("BoardScreen")->gameObject();
  auto* board = mk::BoardController::Build(canvas);
  auto* bar = mk::InfoDetailController::Build(canvas, *board);
  mk::InventoryHolder::Build(canvas, *board);
  mk::BuildHud(true);
  store.app->RunFrames(2);
  mk::ItemInQueueController::InitInQueueItem();
  bar->bar().SetUpData(&records.front());
  store.app->RunFrames(2);
  return bar;
}

void BM_MergeScreenFrame(benchmark::State& state) {
  bench::Store store;
  auto backend = engine::render::MakeHeadlessBackend(1080, 1920);
  auto* bar = BuildMergeScreen(store);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    bar->bar().OnTick();
    store.app->RunFrame(1.f / 60.f);
    benchmark::DoNotOptimize(engine::ui::UiRuntime::Current()->BuildRenderList().commands().size());
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
  state.counters["queue"] = mk::ItemInQueueController::Current() ? 1 : 0;
}
BENCHMARK(BM_MergeScreenFrame)->Unit(benchmark::kMicrosecond);

// The same screen's frame when nothing changes and nothing is drawn.
void BM_MergeScreenIdleFrame(benchmark::State& state) {
  bench::Store store;
  auto backend = engine::render::MakeHeadlessBackend(1080, 1920);
  BuildMergeScreen(store);
  for (auto _ : state) store.app->RunFrame(1.f / 60.f);
}
BENCHMARK(BM_MergeScreenIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
