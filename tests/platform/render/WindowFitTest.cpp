#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/render/Backend.h"
#include "platform/render/PixelImage.h"
#include "platform/render/WindowFit.h"
#include "platform/ui/UiFactory.h"
#include "support/TempFolder.h"
#include "support/WindowChild.h"

using namespace engine;
using render::WindowRect;
namespace fs = std::filesystem;

namespace {

constexpr const char* kOutEnv = "MK_WINDOW_FIT_OUT";
constexpr const char* kSizeEnv = "MK_WINDOW_FIT_SIZE";
constexpr std::uint32_t kFrameColour = 0xffd03020;  // the interface's outer frame
constexpr std::uint32_t kInsideColour = 0xfff0e0b0;

TEST(WindowFit, TheDefaultWindowIsTheLargest9By16WithinNinetyPercentAndCentred) {
  struct Case {
    WindowRect usable;
    int askedW, askedH;
    WindowRect expected;
  } cases[] = {
      {{0, 0, 1366, 768}, 0, 0, {489, 38, 388, 691}},
      {{0, 0, 1920, 1080}, 0, 0, {687, 54, 546, 972}},
      {{0, 0, 768, 1366}, 0, 0, {38, 69, 691, 1228}},
      // A panel at the top: the window stays below it.
      {{0, 32, 1366, 736}, 0, 0, {497, 69, 372, 662}},
      // A very wide and low display: the height still limits.
      {{0, 0, 3000, 400}, 0, 0, {1399, 20, 202, 360}},
      // A very narrow one: the width limits.
      {{0, 0, 300, 2000}, 0, 0, {15, 760, 270, 480}},
      // A size asked for is kept; a window larger than the display starts at its corner;
      // half a size asked for counts as none.
      {{0, 0, 1920, 1080}, 800, 600, {560, 240, 800, 600}},
      {{100, 50, 1366, 768}, 540, 960, {513, 50, 540, 960}},
      {{0, 0, 1366, 768}, 0, 500, {489, 38, 388, 691}},
  };
  for (const Case& c : cases) {
    const WindowRect r = render::PlaceWindow(c.usable, c.askedW, c.askedH);
    EXPECT_EQ(r, c.expected) << c.usable.width << "x" << c.usable.height << " asked " << c.askedW << "x"
                             << c.askedH << ": got " << r.x << "," << r.y << " " << r.width << "x"
                             << r.height;
  }
}

TEST(WindowFit, LetterboxKeepsTheWholeInterfaceAtTheSmallerRatio) {
  struct Case {
    int w, h;
    WindowRect expected;
  } cases[] = {
      {540, 960, {0, 0, 540, 960}},       // exactly 9:16
      {1920, 1080, {656, 0, 608, 1080}},  // wide: bars left and right
      {540, 1400, {0, 220, 540, 960}},    // tall: bars above and below
      {1000, 1000, {218, 0, 563, 1000}}, {1, 1, {0, 0, 1, 1}}, {0, 100, {0, 0, 0, 100}},
  };
  for (const Case& c : cases) {
    const WindowRect r = render::Letterbox(c.w, c.h);
    EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << ": got " << r.x << "," << r.y << " " << r.width << "x"
                             << r.height;
  }
}

TEST(WindowFit, PointsOfTheWindowLandOnTheLetterboxedScreen) {
  const WindowRect wide = render::Letterbox(1000, 500);  // {359, 0, 281, 500}
  struct Case {
    WindowRect box;
    Vec2 window, screen;
  } cases[] = {
      {wide, {359.f, 500.f}, {0.f, 0.f}},        // the interface's bottom-left corner
      {wide, {640.f, 0.f}, {281.f, 500.f}},      // its top-right corner
      {wide, {499.5f, 250.f}, {140.5f, 250.f}},  // the middle
      {wide, {100.f, 250.f}, {-259.f, 250.f}},   // on the left bar: off the screen
      {{0, 220, 540, 960}, {270.f, 220.f}, {270.f, 960.f}},
  };
  for (const Case& c : cases) {
    const Vec2 p = render::ToInterface(c.box, c.window);
    EXPECT_FLOAT_EQ(p.x, c.screen.x) << c.window.x << "," << c.window.y;
    EXPECT_FLOAT_EQ(p.y, c.screen.y) << c.window.x << "," << c.window.y;
  }
}

// A scene whose canvas is the interface's whole 1080 x 1920: a red frame with a
// light inside, so a picture shows at once whether every edge is on screen.
void BuildFrameScene(Scene&) {
  namespace f = ui::factory;
  auto* canvas = f::MakeCanvas("FrameCanvas")->gameObject();
  f::MakeFill(canvas, "Frame", render::PixelImage::Unpack(kFrameColour));
  auto* inside = f::MakeImage(canvas, "Inside", "", "", {0.5f, 0.5f}, {}, {1080.f - 160.f, 1920.f - 160.f});
  inside->color = render::PixelImage::Unpack(kInsideColour);
}

// Runs in a child process under Xvfb: opens the window, draws the frame scene
// and writes the whole window's picture and its place.
TEST(WindowFit, DISABLED_WindowChild) {
  const char* out = std::getenv(kOutEnv);
  if (!out) GTEST_SKIP() << "runs only under the Xvfb test";
  Application app;
  render::WindowOptions options;
  if (const char* size = std::getenv(kSizeEnv)) std::sscanf(size, "%dx%d", &options.width, &options.height);
  std::string error;
  auto backend = render::MakeWindowBackend(options, &error);
  ASSERT_TRUE(backend) << error;
  SceneManager::RegisterBuiltIn("WindowFitFrame", BuildFrameScene);
  SceneManager::LoadScene("WindowFitFrame");
  for (int i = 0; i < 4 && backend->PumpEvents(); ++i) {
    app.RunFrame(1.f / 60.f);
    backend->Present();
  }
  std::string shotError;
  ASSERT_TRUE(backend->Screenshot((fs::path(out) / "window.png").string(), &shotError)) << shotError;
  const WindowRect r = backend->WindowBounds();
  const Vec2 screen = backend->ScreenSize();
  std::ofstream(fs::path(out) / "window.json")
      << nlohmann::json{{"x", r.x},      {"y", r.y},       {"w", r.width},
                        {"h", r.height}, {"sw", screen.x}, {"sh", screen.y}}
             .dump();
}

bool Near(std::uint32_t a, std::uint32_t b) {
  const Color x = render::PixelImage::Unpack(a), y = render::PixelImage::Unpack(b);
  return std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b) < 0.08f;
}

TEST(WindowFit, UnderXvfbTheWindowFitsTheDisplayAndShowsTheWholeInterface) {
  if (!mk::testing::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  struct Case {
    int screenW, screenH;
    const char* asked;  // window.width x window.height, or "" for the default
  } cases[] = {
      {1366, 768, ""}, {1920, 1080, ""}, {768, 1366, ""}, {1920, 1080, "1000x500"}, {768, 1366, "400x900"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("screen {}x{}, window '{}'", c.screenW, c.screenH, c.asked));
    TempFolder dir;
    const std::string env = fmt::format("{}={} {}='{}'", kOutEnv, dir.Path().string(), kSizeEnv, c.asked);
    mk::testing::WindowChildOptions display;
    display.screen = fmt::format("{}x{}x24", c.screenW, c.screenH);
    ASSERT_EQ(mk::testing::RunWindowChild(env, "WindowFit.DISABLED_WindowChild", dir / "child.log", display),
              0)
        << std::ifstream(dir / "child.log").rdbuf();
    nlohmann::json place;
    std::ifstream(dir / "window.json") >> place;
    const int x = place["x"], y = place["y"], w = place["w"], h = place["h"];
    // On the display, whole.
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + w, c.screenW);
    EXPECT_LE(y + h, c.screenH);
    if (*c.asked == 0) {
      EXPECT_NEAR(static_cast<double>(w) / h, 9.0 / 16.0, 0.005);
      EXPECT_LE(h, c.screenH * 0.9 + 0.5);
      EXPECT_TRUE(h >= c.screenH * 0.9 - 2 || w >= c.screenW * 0.9 - 2) << "the largest such window";
    }

    render::PixelImage img;
    ASSERT_TRUE(render::PixelImage::LoadPng((dir / "window.png").string(), img));
    ASSERT_EQ(img.width(), w);
    ASSERT_EQ(img.height(), h);
    const WindowRect box = render::Letterbox(w, h);
    EXPECT_NEAR(place["sw"].get<float>(), box.width, 0.5f) << "the game's screen is the letterboxed part";
    EXPECT_NEAR(place["sh"].get<float>(), box.height, 0.5f);
    // The four corners of the interface hold its frame, its middle the inside.
    const int in = 3;
    for (auto [px, py] : {std::pair{box.x + in, box.y + in},
                          {box.x + box.width - 1 - in, box.y + in},
                          {box.x + in, box.y + box.height - 1 - in},
                          {box.x + box.width - 1 - in, box.y + box.height - 1 - in}}) {
      EXPECT_TRUE(Near(img.At(px, py), kFrameColour))
          << "corner " << px << "," << py << fmt::format(" {:x}", img.At(px, py));
    }
    EXPECT_TRUE(Near(img.At(box.x + box.width / 2, box.y + box.height / 2), kInsideColour));
    // Bars outside it, not the scene.
    if (box.x > 2) {
      EXPECT_FALSE(Near(img.At(box.x / 2, h / 2), kFrameColour)) << "left bar";
      EXPECT_FALSE(Near(img.At(w - 1 - box.x / 2, h / 2), kFrameColour)) << "right bar";
    }
    if (box.y > 2) {
      EXPECT_FALSE(Near(img.At(w / 2, box.y / 2), kFrameColour)) << "top bar";
      EXPECT_FALSE(Near(img.At(w / 2, h - 1 - box.y / 2), kFrameColour)) << "bottom bar";
    }
  }
}

}  // namespace
