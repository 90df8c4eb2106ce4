// The cost of an idle window: the restaurant with nothing touched, against a
// bare window with the same renderer and pacing that only clears. Both run
// paced to 60 frames a second, so compare their CPU time per frame (process
// time, the renderer's threads included). They need a display (for example
// under xvfb-run) and skip without one.

#include <benchmark/benchmark.h>

#include "bench/BenchStore.h"
#include "board/BoardController.h"
#include "core/messaging/MessageManager.h"
#include "platform/render/Backend.h"
#include "platform/render/ReferenceWindow.h"
#include "platform/ui/UiFactory.h"
#include "progression/DecorationDataController.h"
#include "progression/restaurant/RestaurantRoom.h"
#include "progression/restaurant/RestaurantScreen.h"
#include "ui/hub/HudScene.h"

namespace {

engine::render::WindowOptions Options() {
  engine::render::WindowOptions options;
  options.width = 540;
  options.height = 960;
  return options;
}

void BM_IdleBareWindow(benchmark::State& state) {
  std::string error;
  auto window = engine::render::MakeReferenceWindow(Options(), &error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  for (int i = 0; i < 10; ++i) window->Frame();
  for (auto _ : state) window->Frame();
}
BENCHMARK(BM_IdleBareWindow)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMicrosecond);

// Opens the game's window, builds a screen into it with `build` and runs it
// untouched: settles for a second, then times frames.
template <class Build>
void RunIdleWindow(benchmark::State& state, Build&& build) {
  bench::Store store;
  std::string error;
  auto backend = engine::render::MakeWindowBackend(Options(), &error);
  if (!backend) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  build(store);
  auto frame = [&] {
    backend->PumpEvents();
    store.app->RunFrame(1.f / 60.f);
    backend->Present();
  };
  for (int i = 0; i < 60; ++i) frame();
  const std::uint64_t shownBefore = backend->FramesShown();
  for (auto _ : state) frame();
  state.counters["shown"] = benchmark::Counter(static_cast<double>(backend->FramesShown() - shownBefore),
                                               benchmark::Counter::kAvgIterations);
}

// The restaurant with its customers walking: every frame is shown, but only
// around the figures that moved is redrawn.
void BM_IdleRestaurantWindow(benchmark::State& state) {
  RunIdleWindow(state, [](bench::Store& store) {
    engine::GameObject::Create("MessageManager")->AddComponent<mk::MessageManager>();
    store.data->PrepareGameData();
    store.data->LoadLocalData();
    mk::DecorationDataController::Instance()->LoadData();
    mk::restaurant::RestaurantRoom::Build();
    mk::restaurant::RestaurantScreen::Build();
    mk::BuildHud(false);
  });
}
BENCHMARK(BM_IdleRestaurantWindow)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMicrosecond);

// The full board in a window with nothing moving: every frame after the
// first draws what the window already shows.
void BM_IdleBoardWindow(benchmark::State& state) {
  RunIdleWindow(state, [](bench::Store& store) {
    store.FullBoard();
    auto* canvas = engine::ui::factory::MakeCanvas("BoardScreen")->gameObject();
    mk::BoardController::Build(canvas);
  });
}
BENCHMARK(BM_IdleBoardWindow)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
