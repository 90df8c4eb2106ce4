// The restaurant frame, headless: every piece of furniture in its look, the
// host and six wandering customers, the hub and top bar.

#include <benchmark/benchmark.h>

#include "BenchStore.h"
#include "core/messaging/MessageManager.h"
#include "platform/render/Backend.h"
#include "platform/ui/UiRuntime.h"
#include "progression/DecorationDataController.h"
#include "progression/restaurant/RestaurantRoom.h"
#include "progression/restaurant/RestaurantScreen.h"
#include "ui/hub/HudScene.h"

namespace {

// Every piece built, in its second look where it has one, with the hub.
void BuildRoom(bench::Store& store) {
  engine::GameObject::Create("MessageManager")->AddComponent<mk::MessageManager>();
  store.data->PrepareGameData();
  store.data->LoadLocalData();
  auto* deco = mk::DecorationDataController::Instance();
  deco->LoadData();
  for (auto& s : store.data->gameData->decorationStates) {
    for (auto& entry : s.skins) entry = 0;
    s.SetSkin(2);
  }
  mk::restaurant::RestaurantRoom::Build();
  mk::restaurant::RestaurantScreen::Build();
  mk::BuildHud(false);
  store.app->RunFrames(30);
}

void BM_RestaurantRoomFrame(benchmark::State& state) {
  bench::Store store;
  auto backend = engine::render::MakeHeadlessBackend(1080, 1920);
  BuildRoom(store);
  for (auto _ : state) {
    store.app->RunFrame(1.f / 60.f);
    benchmark::DoNotOptimize(engine::ui::UiRuntime::Current()->BuildRenderList().commands().size());
  }
}
BENCHMARK(BM_RestaurantRoomFrame)->Unit(benchmark::kMicrosecond);

// The same room's frame without drawing: what a headless run pays each frame.
void BM_RestaurantIdleFrame(benchmark::State& state) {
  bench::Store store;
  auto backend = engine::render::MakeHeadlessBackend(1080, 1920);
  BuildRoom(store);
  for (auto _ : state) store.app->RunFrame(1.f / 60.f);
}
BENCHMARK(BM_RestaurantIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
