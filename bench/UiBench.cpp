/*
 * Times one frame of a made-up merge screen, once as layout, input and draw-list work and once
 * with the pixels drawn in software. Each benchmark builds its own Screen, whose constructor
 * registers the art, creates the objects and runs a first frame, so that setup stays outside the
 * timed loop. Both loops then step the app by a fixed 1/60 s, which keeps the simulated time per
 * iteration equal on fast and slow machines.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "core/art/GameArt.h"
#include "platform/Application.h"
#include "platform/art/DrawnArt.h"
#include "platform/render/Backend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRuntime.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A merge screen: a top bar with four counters, a 9 x 7 board of cells with
// item icons, and ten labels.
void BuildBoardScreen() {
  Canvas* canvas = factory::MakeCanvas("Screen");
  GameObject* root = canvas->gameObject();
  factory::MakeFill(root, "Background", Color::FromRgb(0xf6e7cf));
  Image* bar = factory::MakeImage(root, "TopBar", art::kInterfaceAtlas, "top_bar", {0.5f, 1.f}, {0.f, -10.f},
                                  {1060.f, 150.f});
  bar->type = Image::Type::Sliced;
  const char* icons[] = {"icon_Exp", "icon_gold", "icon_Gem", "icon_Energy"};
  // Counters sit 260 units apart: icons at x = 70, 330, 590 and 850, each with its number 120
  // further right.
  for (int i = 0; i < 4; ++i) {
    factory::MakeImage(bar->gameObject(), icons[i], art::kItemAtlas, icons[i], {0.f, 0.5f},
                       {70.f + 260.f * i, 0.f}, {90.f, 90.f});
    factory::MakeText(bar->gameObject(), "Value", std::to_string(1234 * (i + 1)), 40.f, {0.f, 0.5f},
                      {190.f + 260.f * i, 0.f}, {140.f, 60.f}, Color::White());
  }
  RectTransform* board = RectTransform::Create("Board", root);
  // 148 is a 144 cell plus its 4 gap. Seven columns need 7 * 144 + 6 * 4 = 1032 units, so the 1036
  // width leaves one gap to spare.
  board->Place({0.5f, 0.5f}, {0.f, -100.f}, {7 * 148.f, 9 * 148.f});
  auto* grid = board->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {144.f, 144.f};
  grid->spacing = {4.f, 4.f};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 7;
  const std::vector<std::string> ids = mk::art::KnownItemIds();
  for (int i = 0; i < 63; ++i) {
    Image* cell = factory::MakeImage(board->gameObject(), "Cell" + std::to_string(i), art::kInterfaceAtlas,
                                     "cell", {0.5f, 0.5f}, {}, {144.f, 144.f});
    cell->type = Image::Type::Sliced;
    // The fallback id also keeps the modulo from dividing by zero; a list shorter than 63 repeats
    // from its start.
    const std::string id = ids.empty() ? "1_1_1" : ids[i % ids.size()];
    factory::MakeImage(cell->gameObject(), "Item", art::kItemAtlas, "icon_" + id, {0.5f, 0.5f}, {},
                       {130.f, 130.f});
  }
  for (int i = 0; i < 10; ++i) {
    factory::MakeText(root, "Label" + std::to_string(i),
                      "Order " + std::to_string(i) + ": <color=#005ed2>3 items</color> left", 32.f,
                      {0.f, 0.f}, {20.f + 100.f * (i % 2), 40.f + 50.f * i}, {500.f, 48.f});
  }
}

// Members are built in declaration order, so the app and the backend both exist before the
// constructor body creates objects and runs a frame.
struct Screen {
  Application app;
  std::unique_ptr<render::Backend> backend = render::MakeHeadlessBackend(1080, 1920);
  Screen() {
    mk::art::EnsureGameArt();  // no game boot here registers the item art, and this may run first
    BuildBoardScreen();
    app.RunFrame(1.f / 60.f);
  }
};

// One frame with a finger dragging across the board: layout, input routing
// and the draw list.
void BM_BoardFrame(benchmark::State& state) {
  Screen s;
  float x = 200.f;
  Input::PointerDown(0, {x, 900.f});
  for (auto _ : state) {
    // The finger goes 207, 214 and on to 907, the first value above 900, then jumps back to 200,
    // so each iteration brings a real move.
    x = x > 900.f ? 200.f : x + 7.f;
    Input::PointerMove(0, {x, 900.f});
    s.app.RunFrame(1.f / 60.f);
    // Using the command count keeps the compiler from dropping the list build as unused work.
    benchmark::DoNotOptimize(UiRuntime::Current()->BuildRenderList().commands().size());
  }
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond);

// The same frame drawn with SDL's software renderer into 1080 x 1920 pixels.
void BM_BoardSoftwareRender(benchmark::State& state) {
  Screen s;
  render::PixelImage image;
  for (auto _ : state) {
    // The frame step is inside the timing too, so the result is frame plus capture, not drawing
    // alone.
    s.app.RunFrame(1.f / 60.f);
    benchmark::DoNotOptimize(s.backend->Capture(image));
  }
}
BENCHMARK(BM_BoardSoftwareRender)->Unit(benchmark::kMillisecond);

}  // namespace
