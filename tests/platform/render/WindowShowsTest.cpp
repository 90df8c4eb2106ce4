// What the player sees after many frames that each redrew only around what
// moved must be the frame drawn whole. The picture is read from the virtual X
// server's own screen memory (Xvfb -fbdir), so it is what the window shows, not
// what the renderer believes it drew.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/render/Backend.h"
#include "platform/render/PixelImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "support/TempFolder.h"
#include "support/WindowChild.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kFbEnv = "MK_WINDOW_SHOWS_FB";
constexpr const char* kWholeEnv = "MK_WINDOW_SHOWS_WHOLE";
constexpr const char* kCopyingLog = "frames copy only what changed";

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// The part `r` of the screen Xvfb keeps in `file` (an XWD image, 32 bits a
// pixel, least significant byte first), as opaque ARGB.
std::optional<render::PixelImage> ReadScreen(const fs::path& file, render::WindowRect r) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 100) return std::nullopt;
  const std::uint32_t headerSize = BigEndian(bytes, 0), width = BigEndian(bytes, 16),
                      height = BigEndian(bytes, 20), byteOrder = BigEndian(bytes, 28),
                      bitsPerPixel = BigEndian(bytes, 44), bytesPerLine = BigEndian(bytes, 48),
                      colours = BigEndian(bytes, 76);
  if (bitsPerPixel != 32 || byteOrder != 0 || r.x < 0 || r.y < 0 ||
      static_cast<std::uint32_t>(r.x + r.width) > width ||
      static_cast<std::uint32_t>(r.y + r.height) > height)
    return std::nullopt;
  const std::size_t pixels = headerSize + static_cast<std::size_t>(colours) * 12;
  if (bytes.size() < pixels + static_cast<std::size_t>(bytesPerLine) * height) return std::nullopt;
  render::PixelImage out(r.width, r.height);
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      const std::size_t at = pixels + static_cast<std::size_t>(r.y + y) * bytesPerLine + (r.x + x) * 4;
      std::uint32_t p = 0;
      for (int i = 3; i >= 0; --i) p = p << 8 | static_cast<unsigned char>(bytes[at + i]);
      out.Set(x, y, p | 0xff000000u);
    }
  }
  return out;
}

// Pixels further apart than rounding in any channel.
int Differing(const render::PixelImage& a, const render::PixelImage& b, std::string* first) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const std::uint32_t p = a.At(x, y), q = b.At(x, y);
      bool near = true;
      for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff);
        near = near && std::abs(d) <= 2;
      }
      if (near) continue;
      if (count++ == 0) *first = fmt::format("at {},{}: shown {:08x}, drawn whole {:08x}", x, y, p, q);
    }
  }
  return count;
}

// Compares what the X server shows in the window with the frame drawn whole.
void ExpectWindowShowsWholeFrame(render::Backend& backend, const char* fb) {
  render::PixelImage drawn;
  ASSERT_TRUE(backend.Capture(drawn));
  const render::WindowRect place = backend.WindowBounds();
  // The X server may still be working through the last copies.
  std::string first;
  int differing = -1;
  for (int attempt = 0; attempt < 50; ++attempt) {
    backend.PumpEvents();
    const auto shown = ReadScreen(fs::path(fb) / "Xvfb_screen0", place);
    ASSERT_TRUE(shown) << "the X server's screen file cannot be read";
    ASSERT_EQ(shown->width(), drawn.width());
    ASSERT_EQ(shown->height(), drawn.height());
    differing = Differing(*shown, drawn, &first);
    if (differing == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(differing, 0) << first;
}

// A still room of coloured blocks and a text, with two blocks walking across
// it in different directions and one changing colour: every frame changes a
// small part of the screen.
struct MovingScene {
  ui::RectTransform* walkerA = nullptr;
  ui::RectTransform* walkerB = nullptr;
  ui::Image* blinker = nullptr;

  void Build() {
    namespace f = ui::factory;
    auto* canvas = f::MakeCanvas("ShowsCanvas")->gameObject();
    f::MakeFill(canvas, "Backdrop", render::PixelImage::Unpack(0xff6a8fb0));
    for (int i = 0; i < 6; ++i) {
      auto* block = f::MakeImage(canvas, fmt::format("Block{}", i), "", "", {0.5f, 0.5f},
                                 {-400.f + 160.f * i, -300.f + 90.f * i}, {180.f, 260.f});
      block->color = render::PixelImage::Unpack(0xff203040u + 0x1a2b0cu * i);
    }
    f::MakeText(canvas, "Label", "Table for two", 64.f, {0.5f, 0.5f}, {0.f, 600.f}, {800.f, 120.f});
    walkerA = f::MakeImage(canvas, "WalkerA", "", "", {0.5f, 0.5f}, {-450.f, 0.f}, {140.f, 200.f})
                  ->gameObject()
                  ->GetComponent<ui::RectTransform>();
    walkerB = f::MakeImage(canvas, "WalkerB", "", "", {0.5f, 0.5f}, {300.f, -500.f}, {120.f, 120.f})
                  ->gameObject()
                  ->GetComponent<ui::RectTransform>();
    blinker = f::MakeImage(canvas, "Blinker", "", "", {0.5f, 0.5f}, {350.f, 500.f}, {100.f, 100.f});
  }

  // In whole pixels (two reference units): a texture target rounds an edge
  // on a half pixel the other way than the window does, which is not what
  // this is about.
  void Step(int frame) {
    walkerA->SetAnchoredPosition({-450.f + 24.f * frame, 2.f * std::round(20.f * std::sin(frame * 0.3f))});
    walkerB->SetAnchoredPosition({300.f - 18.f * frame, -500.f + 30.f * frame});
    blinker->color = render::PixelImage::Unpack(frame % 2 ? 0xffe0c040u : 0xff40c0e0u);
  }
};

// Runs in a child process under Xvfb: plays the moving scene for a while,
// then compares what the X server shows in the window with the frame drawn whole.
TEST(WindowShows, DISABLED_Child) {
  const char* fb = std::getenv(kFbEnv);
  if (!fb) GTEST_SKIP() << "runs only under the Xvfb test";
  Application app;
  render::WindowOptions options;
  options.width = 600;  // wider than 9:16, so the interface sits between bars
  options.height = 960;
  options.showChangedPartsOnly = std::getenv(kWholeEnv) == nullptr;
  std::string error;
  auto backend = render::MakeWindowBackend(options, &error);
  ASSERT_TRUE(backend) << error;
  static MovingScene scene;
  SceneManager::RegisterBuiltIn("WindowShows", [](Scene&) { scene.Build(); });
  SceneManager::LoadScene("WindowShows");
  app.RunFrame(1.f / 60.f);  // builds the scene
  ASSERT_TRUE(scene.walkerA && scene.walkerB && scene.blinker);
  for (int frame = 0; frame < 40 && backend->PumpEvents(); ++frame) {
    scene.Step(frame);
    app.RunFrame(1.f / 60.f);
    backend->Present();
  }
  EXPECT_GE(backend->FramesShown(), 30u);
  ExpectWindowShowsWholeFrame(*backend, fb);
}

// Runs in a child process under Xvfb: the window is resized while the scene
// moves; after each size the window must show the frame drawn whole, at the new size.
TEST(WindowShows, DISABLED_ResizedChild) {
  const char* fb = std::getenv(kFbEnv);
  if (!fb) GTEST_SKIP() << "runs only under the Xvfb test";
  Application app;
  render::WindowOptions options;
  options.width = 600;
  options.height = 960;
  options.showChangedPartsOnly = true;
  std::string error;
  auto backend = render::MakeWindowBackend(options, &error);
  ASSERT_TRUE(backend) << error;
  static MovingScene scene;
  SceneManager::RegisterBuiltIn("WindowResized", [](Scene&) { scene.Build(); });
  SceneManager::LoadScene("WindowResized");
  app.RunFrame(1.f / 60.f);
  ASSERT_TRUE(scene.walkerA && scene.walkerB && scene.blinker);
  int frame = 0;
  struct Size {
    int width, height;
  } sizes[] = {{700, 900}, {400, 700}, {900, 500}, {600, 960}};
  for (const Size& size : sizes) {
    SCOPED_TRACE(fmt::format("{}x{}", size.width, size.height));
    backend->Resize(size.width, size.height);
    for (int i = 0; i < 12 && backend->PumpEvents(); ++i, ++frame) {
      scene.Step(frame % 40);
      app.RunFrame(1.f / 60.f);
      backend->Present();
    }
    const render::WindowRect place = backend->WindowBounds();
    EXPECT_EQ(place.width, size.width);
    EXPECT_EQ(place.height, size.height);
    ExpectWindowShowsWholeFrame(*backend, fb);
  }
}

TEST(WindowShows, AfterFramesRedrawnInPartsTheWindowShowsTheWholeFrame) {
  if (!mk::testing::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  struct Case {
    const char* name;
    const char* driver;
    bool whole;               // swap in every frame instead of copying the changed parts
    const char* expectedLog;  // how the window says it shows frames
  } cases[] = {
      {"GL copying the changed parts", "opengl", false, kCopyingLog},
      {"GL swapping a kept frame", "opengl", true, "with the opengl renderer"},
      {"software renderer", "software", false, "with the software renderer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const std::string env =
        fmt::format("{}={} {}", kFbEnv, dir.Path().string(), c.whole ? fmt::format("{}=1", kWholeEnv) : "");
    mk::testing::WindowChildOptions display;
    display.driver = c.driver;
    display.serverArgs = "-fbdir " + dir.Path().string();
    const int status =
        mk::testing::RunWindowChild(env, "WindowShows.DISABLED_Child", dir / "child.log", display);
    std::ifstream in(dir / "child.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(log.find(c.expectedLog), std::string::npos) << log;
    if (c.whole) {
      EXPECT_EQ(log.find(kCopyingLog), std::string::npos) << log;
    }
  }
}

TEST(WindowShows, AResizedWindowShowsEachNewSizeWhole) {
  if (!mk::testing::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  for (const char* driver : {"opengl", "software"}) {
    SCOPED_TRACE(driver);
    TempFolder dir;
    mk::testing::WindowChildOptions display;
    display.driver = driver;
    display.serverArgs = "-fbdir " + dir.Path().string();
    const int status =
        mk::testing::RunWindowChild(fmt::format("{}={}", kFbEnv, dir.Path().string()),
                                    "WindowShows.DISABLED_ResizedChild", dir / "child.log", display);
    std::ifstream in(dir / "child.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << log;
    if (std::string_view(driver) == "opengl") {
      EXPECT_NE(log.find(kCopyingLog), std::string::npos) << log;
    }
  }
}

}  // namespace
