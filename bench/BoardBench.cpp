// A frame of the merge board: 63 items, effects on ten of them, a finger
// dragging an item across the cells, beside the engine's empty frame.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/AllocationCount.h"
#include "bench/BenchStore.h"
#include "bench/ScratchFolder.h"
#include "board/BoardArt.h"
#include "board/BoardController.h"
#include "board/ItemController.h"
#include "core/art/GameArt.h"
#include "platform/art/DrawAhead.h"
#include "platform/art/DrawnArt.h"
#include "platform/art/KeptArt.h"
#include "platform/render/Backend.h"
#include "platform/render/Sprite.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRuntime.h"

namespace {

using engine::Vec2;

struct BoardScreen {
  bench::Store store;
  std::unique_ptr<engine::render::Backend> backend = engine::render::MakeHeadlessBackend(1080, 1920);
  mk::BoardController* board = nullptr;

  BoardScreen() {
    mk::art::EnsureGameArt();
    store.FullBoard();
    const char* ids[] = {"1_1_1", "1_1_2", "2_1_1", "3_1_1", "4_1_1", "1_2_4", "204_4_3", "101_6_1"};
    auto& records = store.data->gameData->IIDOnBoard;
    for (std::size_t i = 0; i < records.size(); ++i) {
      records[i].ID = ids[i % 8];
      if (i % 9 == 4)
        records[i].ITEM_STATUS = i % 2 ? mk::ITEM_STATUS::COBWEBBED : mk::ITEM_STATUS::DOUBLE_BUBBLE;
      records[i].BubbleTimeStamp = 1e12;  // never expires during the run
    }
    auto* canvas = engine::ui::factory::MakeCanvas("BoardScreen")->gameObject();
    board = mk::BoardController::Build(canvas);
    // Effects on ten items: the merge glow on eight, the hint's nudge on two.
    int shown = 0;
    for (auto& r : records) {
      if (shown == 10) break;
      if (auto* view = board->ViewOf(r.InstanceID)) {
        if (shown < 8)
          view->SetCanMerge(true);
        else
          view->SetHint({shown == 8 ? 1.f : -1.f, 0.f});
        ++shown;
      }
    }
    store.app->RunFrames(2);
  }
};

void BM_BoardFrameWithDrag(benchmark::State& state) {
  BoardScreen s;
  const bool resync = state.range(0) != 0;
  auto cell = [&](int x, int y) {
    return *engine::ui::EventSystem::ScreenCentre(s.board->CellObject({x, y}));
  };
  const Vec2 from = cell(4, 0);  // a plain item that can be dragged
  engine::ui::Input::PointerDown(0, from);
  engine::ui::Input::PointerMove(0, from + Vec2{30.f, 0.f});
  s.store.app->RunFrame(1.f / 60.f);
  const Vec2 left = cell(4, 0), right = cell(4, 6);
  float t = 0.f;
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    t = t >= 1.f ? 0.f : t + 0.02f;
    engine::ui::Input::PointerMove(0, Vec2::Lerp(left, right, t));
    if (resync) s.board->MarkDirty();
    s.store.app->RunFrame(1.f / 60.f);
    benchmark::DoNotOptimize(engine::ui::UiRuntime::Current()->BuildRenderList().commands().size());
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
  state.counters["dragging"] = s.board->model().dragging.empty() ? 0 : 1;
  state.SetLabel(resync ? "views re-read every frame" : "views re-read on changes");
}
BENCHMARK(BM_BoardFrameWithDrag)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The board with nothing moving but its effects: what a steady frame costs.
void BM_BoardFrameSteady(benchmark::State& state) {
  BoardScreen s;
  // Warm up as a window does, drawing every frame, so the lists the draw
  // keeps between frames have grown before counting.
  for (int i = 0; i < 30; ++i) {
    s.store.app->RunFrame(1.f / 60.f);
    engine::ui::UiRuntime::Current()->BuildRenderList();
  }
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    s.store.app->RunFrame(1.f / 60.f);
    benchmark::DoNotOptimize(engine::ui::UiRuntime::Current()->BuildRenderList().commands().size());
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoardFrameSteady)->Unit(benchmark::kMicrosecond);

// The first frame of a board whose icons were never drawn: drawn on that
// frame (0), drawn ahead over the frames before it (1), or drawn ahead with
// the rest of the art kept by an earlier run (2).
void BM_BoardFirstFrame(benchmark::State& state) {
  const bool ahead = state.range(0) != 0;
  const bool kept = state.range(0) == 2;
  const std::filesystem::path scratch = bench::NewScratchFolder();
  const std::filesystem::path keptFile = scratch / std::string(engine::art::KeptArt::kFileName);
  if (kept) {
    engine::render::Sprites::Clear();
    engine::art::KeptArt::Open(keptFile);
    mk::EnsureBoardArt();
    engine::art::KeptArt::Save();
  }
  const char* ids[] = {"1_1_1", "1_1_2",   "1_1_3",   "2_1_1", "2_1_2", "3_1_1", "3_1_2", "4_1_1",
                       "1_2_4", "204_4_3", "101_6_1", "5_1_1", "6_1_1", "7_1_1", "8_1_1", "9_1_1"};
  for (auto _ : state) {
    state.PauseTiming();
    engine::render::Sprites::Clear();
    if (kept) engine::art::KeptArt::Open(keptFile);
    {
      bench::Store store;
      auto backend = engine::render::MakeHeadlessBackend(1080, 1920);
      store.FullBoard();
      auto& records = store.data->gameData->IIDOnBoard;
      std::vector<std::string> names;
      for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].ID = ids[i % std::size(ids)];
        names.push_back("icon_" + records[i].ID);
      }
      if (ahead) {
        engine::art::DrawSpritesAhead(engine::art::kItemAtlas, names);
        while (engine::art::SpritesWaitingToBeDrawn() > 0) store.app->RunFrame(1.f / 60.f);
      }
      auto* canvas = engine::ui::factory::MakeCanvas("BoardScreen")->gameObject();
      state.ResumeTiming();
      mk::BoardController::Build(canvas);
      store.app->RunFrame(1.f / 60.f);
      benchmark::DoNotOptimize(engine::ui::UiRuntime::Current()->BuildRenderList().commands().size());
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  engine::art::KeptArt::Close();
  std::filesystem::remove_all(scratch);
}
BENCHMARK(BM_BoardFirstFrame)->Arg(0)->Arg(1)->Arg(2)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
  engine::Application app;
  auto backend = engine::render::MakeHeadlessBackend(1080, 1920);
  app.RunFrame(1.f / 60.f);
  for (auto _ : state) {
    app.RunFrame(1.f / 60.f);
    benchmark::DoNotOptimize(engine::ui::UiRuntime::Current()->BuildRenderList().commands().size());
  }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
