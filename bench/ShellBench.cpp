#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/ScratchFolder.h"
#include "core/data/GameData.h"
#include "core/store/DataController.h"
#include "platform/Application.h"
#include "platform/ContentFolder.h"
#include "platform/DataFolder.h"
#include "platform/LocalClock.h"
#include "platform/PreferenceStore.h"
#include "platform/Settings.h"
#include "platform/render/Backend.h"
#include "platform/ui/UiRuntime.h"
#include "ui/hub/HudScene.h"
#include "ui/topbar/TopBarController.h"

namespace {

using namespace engine;

// A data store with a save record in a folder of its own, for the shell to show.
struct Services {
  std::filesystem::path dir = bench::NewScratchFolder();
  Settings settings = Settings::LoadFrom(std::filesystem::path(MK_SOURCE_DATA_DIR) / "settings.json",
                                         dir / "no-settings.json", {});
  TestLocalClock clock{LocalClock::Current().Now()};
  std::unique_ptr<PreferenceStore> prefs;
  Services() {
    std::filesystem::create_directories(dir);
    DataFolder::SetPath(dir);
    Settings::SetCurrent(&settings);
    LocalClock::SetCurrent(&clock);
    prefs = std::make_unique<PreferenceStore>(dir / "prefs.sqlite3");
    PreferenceStore::SetCurrent(prefs.get());
  }
  ~Services() {
    PreferenceStore::SetCurrent(nullptr);
    prefs.reset();
    LocalClock::SetCurrent(nullptr);
    Settings::SetCurrent(nullptr);
    DataFolder::SetPath({});
    std::filesystem::remove_all(dir);
  }
};

struct Restaurant {
  Services services;
  Application app;
  std::unique_ptr<render::Backend> backend = render::MakeHeadlessBackend(1080, 1920);
  explicit Restaurant(bool withShell) {
    auto* data = GameObject::Create("DataController")->AddComponent<mk::DataController>();
    data->SetGameData(std::make_unique<mk::GameData>());
    data->SetGold(1500);
    data->SetGem(40);
    if (withShell) mk::BuildHud(false);
    app.RunFrames(2);
  }
};

// A frame of the engine with nothing in the scene, the baseline.
void BM_EmptyFrame(benchmark::State& state) {
  Application app;
  auto backend = render::MakeHeadlessBackend(1080, 1920);
  app.RunFrames(2);
  for (auto _ : state) {
    app.RunFrame(1.f / 60.f);
    benchmark::DoNotOptimize(ui::UiRuntime::Current()->BuildRenderList().commands().size());
  }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// The floor of a headless idle frame: the engine's frame with nothing in it and nothing drawn.
void BM_EmptyIdleFrame(benchmark::State& state) {
  Application app;
  auto backend = render::MakeHeadlessBackend(1080, 1920);
  app.RunFrames(2);
  for (auto _ : state) app.RunFrame(1.f / 60.f);
}
BENCHMARK(BM_EmptyIdleFrame)->Unit(benchmark::kMicrosecond);

// The restaurant screen with the hub and the top bar; with 20 coin tokens in
// flight (four earn effects of five tokens, started again as they land).
void BM_RestaurantShellFrame(benchmark::State& state) {
  Restaurant screen(true);
  auto* bar = mk::TopBarController::Current();
  const int tokens = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (tokens > 0 && bar->FlyingTokens() == 0) {
      for (int i = 0; i < tokens / 5; ++i) bar->SpawnEarnGoldEffect({540.f, 900.f}, 5);
    }
    screen.app.RunFrame(1.f / 60.f);
    benchmark::DoNotOptimize(ui::UiRuntime::Current()->BuildRenderList().commands().size());
  }
}
BENCHMARK(BM_RestaurantShellFrame)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
