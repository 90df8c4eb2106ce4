/*
 * Draws the widget gallery with a headless backend and in a real window, then checks the saved
 * pictures and the screen rectangles of the scene's objects. RunGallery is the shared path: it
 * loads the scene, steps it, taps a toggle, saves a PNG and returns the layout as JSON keyed by
 * object path. The window run happens in a child process, which runs the disabled test below and
 * passes its picture and layout back through a folder named in an environment variable. The test
 * of the items page drives the scene itself, since it has to open and close a page.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "core/art/GameArt.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/render/Backend.h"
#include "platform/render/PixelImage.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Gallery.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "support/TempFolder.h"
#include "support/TestOutput.h"
#include "support/WindowChild.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Set in the child process that draws the gallery in a window under Xvfb.
constexpr const char* kWindowOutEnv = "MK_UI_GALLERY_WINDOW_OUT";

// The process id keeps test processes that run at the same time out of each other's folders.
fs::path TempDir(const std::string& name) {
  fs::path dir = TestTempRoot() / ("mk-ui-" + name + "-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

// Screen rectangles of every object of the loaded scenes, by path.
nlohmann::json LayoutOf(GameObject* go, const std::string& prefix, nlohmann::json& out) {
  // Paths have the form GameObject::Find takes, such as "GalleryCanvas/SafeArea/TopBar". Siblings
  // with the same name share one key, and the later one wins.
  const std::string path = prefix.empty() ? go->name() : prefix + "/" + go->name();
  // An object without a RectTransform gets no entry, but its name still counts in the paths of its
  // children.
  if (auto* rt = go->GetComponent<ui::RectTransform>()) {
    const render::ScreenRect r = rt->ScreenBounds();
    out[path] = {r.x, r.y, r.width, r.height};
  }
  // Children write into the same out object, so the copy each call returns is ignored here.
  for (int i = 0; i < go->ChildCount(); ++i) LayoutOf(go->Child(i), path, out);
  return out;
}

// Runs the gallery on the backend, writes the screenshot and returns the layout.
nlohmann::json RunGallery(render::Backend& backend, Application& app, const fs::path& png) {
  mk::art::RegisterGameArt();
  ui::RegisterGalleryScene();
  SceneManager::LoadScene(ui::kGallerySceneName);
  // Both backends get the same number of fixed steps, so their layouts and pictures can be
  // compared. The loop ends early if PumpEvents returns false.
  for (int i = 0; i < 5 && backend.PumpEvents(); ++i) {
    app.RunFrame(1.f / 60.f);
    backend.Present();
  }
  // A scripted step: tap the toggle by its path, as the script driver does.
  GameObject* toggle = GameObject::Find("GalleryCanvas/SafeArea/WidgetsPanel/Toggle");
  // ASSERT_NE would not compile here, because it returns without a value and this function returns
  // JSON. The null case is therefore checked again further down.
  EXPECT_NE(toggle, nullptr);
  if (auto centre = ui::EventSystem::ScreenCentre(toggle)) ui::Input::Tap(*centre);
  // The tap is handled while frames run, so these steps come before the toggle is read and the
  // picture is taken.
  for (int i = 0; i < 2 && backend.PumpEvents(); ++i) {
    app.RunFrame(1.f / 60.f);
    backend.Present();
  }
  if (toggle) {
    EXPECT_FALSE(toggle->GetComponent<ui::Toggle>()->isOn()) << "the tap reached the toggle";
  }
  std::string error;
  EXPECT_TRUE(backend.Screenshot(png.string(), &error)) << error;
  // Starting from an object rather than null makes an empty layout compare and serialise as {}.
  nlohmann::json layout = nlohmann::json::object();
  for (Scene* scene : SceneManager::AllScenes()) {
    for (GameObject* root : scene->GetRootGameObjects()) LayoutOf(root, "", layout);
  }
  return layout;
}

// Keeps the pictures for looking at when MK_UI_KEEP_SCREENSHOTS is set.
void CleanUp(const fs::path& dir) {
  // The variable only has to exist; its value is not looked at.
  if (std::getenv("MK_UI_KEEP_SCREENSHOTS")) {
    std::printf("screenshots kept in %s\n", dir.c_str());
    return;
  }
  fs::remove_all(dir);
}

// Two measures that tell a drawn scene from a blank or nearly blank frame.
struct ImageStats {
  int distinctColours = 0;
  double dominantShare = 0.0;  // share of the most common colour
};

ImageStats Stats(const render::PixelImage& img) {
  std::map<std::uint32_t, int> counts;
  // The mask keeps the upper four bits of three channels and drops the top byte: 0x12 and 0x1f
  // both count as 0x10. That leaves at most 4096 distinct colours.
  for (std::uint32_t p : img.pixels()) ++counts[p & 0xf0f0f0u];  // ignore tiny differences
  int most = 0;
  for (auto& [_, n] : counts) most = std::max(most, n);
  // The cast makes this a floating-point division: 300 of 1000 pixels give 0.3, where whole
  // numbers would give 0.
  return {static_cast<int>(counts.size()), static_cast<double>(most) / img.pixels().size()};
}

TEST(GalleryScreenshot, HeadlessPngHasTheScreenSizeAndShowsTheScene) {
  const fs::path dir = TempDir("headless");
  nlohmann::json layout;
  {
    // The app and the backend end with this scope; the checks below work from the saved PNG and
    // the layout alone.
    Application app;
    auto backend = render::MakeHeadlessBackend(540, 960);
    layout = RunGallery(*backend, app, dir / "gallery.png");
  }
  render::PixelImage img;
  ASSERT_TRUE(render::PixelImage::LoadPng((dir / "gallery.png").string(), img));
  EXPECT_EQ(img.width(), 540);
  EXPECT_EQ(img.height(), 960);
  const ImageStats s = Stats(img);
  EXPECT_GT(s.distinctColours, 200) << "icons, panels and text make a varied picture";
  EXPECT_LT(s.dominantShare, 0.6) << "no single colour covers most of the frame";
  // Half-size screen: reference units map to half pixels, the top bar spans the top.
  ASSERT_TRUE(layout.contains("GalleryCanvas/SafeArea/TopBar"));
  // A layout entry is x, y, width, height, so [2] is the width and [1] + [3] the top edge. A width
  // of 530 is 1060 reference units halved, and a top edge at 955 lies 5 pixels below the top of
  // the 960-pixel screen.
  const auto bar = layout["GalleryCanvas/SafeArea/TopBar"];
  EXPECT_NEAR(bar[2].get<float>(), 530.f, 0.5f);
  EXPECT_NEAR(bar[1].get<float>() + bar[3].get<float>(), 955.f, 0.5f);

  // The board's first row is one chain through its levels, the second row the
  // first items of seven chains: every cell must look clearly unlike its neighbour.
  auto cell = [&](int i) {
    const auto r = layout["GalleryCanvas/SafeArea/BoardPanel/Cells/Cell" + std::to_string(i)];
    // Position and size are cut to whole pixels separately, so cells of equal size give pictures
    // of equal size wherever they start.
    const int x0 = static_cast<int>(r[0].get<float>()), w = static_cast<int>(r[2].get<float>());
    const int h = static_cast<int>(r[3].get<float>());
    // In a picture 960 high, a cell at y 100 with height 60 starts at pixel row 960 - 100 - 60 =
    // 800.
    const int y0 = img.height() - static_cast<int>(r[1].get<float>()) - h;  // the layout counts y upwards
    render::PixelImage out(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out.Set(x, y, img.At(x0 + x, y0 + y));
    return out;
  };
  for (int row : {0, 1}) {
    // Compares cells 0-1 to 5-6 and 7-8 to 12-13. The pair 6-7 is left out because it spans the
    // end of a row.
    for (int i = row * 7; i < row * 7 + 6; ++i) {
      const render::PixelImage a = cell(i), b = cell(i + 1);
      ASSERT_EQ(a.width(), b.width());
      int differing = 0;
      for (size_t k = 0; k < a.pixels().size(); ++k) {
        const engine::Color x = render::PixelImage::Unpack(a.pixels()[k]);
        const engine::Color y = render::PixelImage::Unpack(b.pixels()[k]);
        // The comparison adds 0 or 1. Differences of 0.2 in red and 0.15 in green sum to 0.35 and
        // count; alpha is not compared.
        differing += std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b) > 0.3f;
      }
      // More than a twentieth of the cell must differ: for 60 by 60 pixels, more than 180 of 3600.
      EXPECT_GT(differing, static_cast<int>(a.pixels().size() / 20))
          << (row == 0 ? "levels " : "chains ") << "in cells " << i << " and " << i + 1 << " look alike";
    }
  }
  // The copy lies outside the temporary folder, so it outlives CleanUp. Without the overwrite
  // option copy_file would throw when an earlier run left a picture there.
  std::filesystem::copy_file(dir / "gallery.png", TestOutputFolder() / "gallery.png",
                             std::filesystem::copy_options::overwrite_existing);
  // A failed ASSERT returns before this line, so the pictures of a failed run stay on disk.
  CleanUp(dir);
}

TEST(GalleryScreenshot, ThePageOfEveryItemShowsEachIconOfTheTable) {
  Application app;
  auto backend = render::MakeHeadlessBackend(1080, 1920);
  mk::art::RegisterGameArt();
  ui::RegisterGalleryScene();
  SceneManager::LoadScene(ui::kGallerySceneName);
  // Steps the app without pumping events or presenting, unlike RunGallery.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) app.RunFrame(1.f / 60.f);
  };
  frames(3);
  GameObject* open = GameObject::Find("GalleryCanvas/SafeArea/ItemsPanel/AllItems");
  ASSERT_NE(open, nullptr);
  ui::Input::Tap(*ui::EventSystem::ScreenCentre(open));
  frames(2);
  GameObject* icons = GameObject::Find(std::string(ui::kItemsPageName) + "/Icons");
  ASSERT_NE(icons, nullptr) << "the page opened";
  const std::vector<std::string> ids = mk::art::KnownItemIds();
  // Equal counts keep ids[i] within range in the loop below, which also expects the icons in the
  // order of the table.
  ASSERT_EQ(icons->ChildCount(), static_cast<int>(ids.size()));
  const render::ScreenRect page{0.f, 0.f, 1080.f, 1920.f};
  for (int i = 0; i < icons->ChildCount(); ++i) {
    GameObject* icon = icons->Child(i);
    EXPECT_EQ(icon->name(), ids[i]);
    const render::ScreenRect r = icon->GetComponent<ui::RectTransform>()->ScreenBounds();
    // Two opposite corners inside the page mean that the whole upright rectangle is inside.
    EXPECT_TRUE(page.Contains({r.x, r.y}) && page.Contains({r.x + r.width, r.y + r.height}))
        << ids[i] << " is on screen";
  }
  std::string error;
  EXPECT_TRUE(backend->Screenshot((TestOutputFolder() / "gallery-items.png").string(), &error)) << error;
  GameObject* back = GameObject::Find(std::string(ui::kItemsPageName) + "/Back");
  ASSERT_NE(back, nullptr);
  ui::Input::Tap(*ui::EventSystem::ScreenCentre(back));
  frames(2);
  EXPECT_EQ(GameObject::Find(ui::kItemsPageName), nullptr) << "Back closes the page";
}

// The same gallery in the window backend; the test below runs it in a child
// process under Xvfb.
TEST(GalleryScreenshot, DISABLED_WindowChild) {
  // The parent test sets this variable for the child. Without it the test skips, even when
  // disabled tests are asked for.
  const char* out = std::getenv(kWindowOutEnv);
  if (!out) GTEST_SKIP() << "runs only under the window comparison";
  Application app;
  std::string error;
  render::WindowOptions options;  // the headless screen's size, so both lay out the same
  options.width = 540;
  options.height = 960;
  auto backend = render::MakeWindowBackend(options, &error);
  ASSERT_TRUE(backend) << error;
  const nlohmann::json layout = RunGallery(*backend, app, fs::path(out) / "window.png");
  // The temporary stream closes at the end of the statement, so the file is complete when the
  // parent reads it.
  std::ofstream(fs::path(out) / "window.json") << layout.dump();
}

TEST(GalleryScreenshot, WindowUnderXvfbGivesTheSameLayoutAsHeadless) {
  if (!mk::testing::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = TempDir("window");
  nlohmann::json headless;
  {
    Application app;
    auto backend = render::MakeHeadlessBackend(540, 960);
    headless = RunGallery(*backend, app, dir / "headless.png");
  }
  // Under the leak checker, the display libraries' own allocations are not ours.
  ASSERT_EQ(mk::testing::RunWindowChild(fmt::format("{}={}", kWindowOutEnv, dir.string()),
                                        "GalleryScreenshot.DISABLED_WindowChild", dir / "child.log"),
            0)
      << "see " << (dir / "child.log");
  nlohmann::json window;
  std::ifstream(dir / "window.json") >> window;
  // Equal sizes, together with finding each headless path in the window layout, prove that both
  // hold the same set of paths.
  ASSERT_EQ(window.size(), headless.size());
  for (auto& [path, rect] : headless.items()) {
    ASSERT_TRUE(window.contains(path)) << path;
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(window[path][i].get<float>(), rect[i].get<float>(), 0.01f) << path;
  }
  render::PixelImage a, b;
  ASSERT_TRUE(render::PixelImage::LoadPng((dir / "headless.png").string(), a));
  ASSERT_TRUE(render::PixelImage::LoadPng((dir / "window.png").string(), b));
  EXPECT_EQ(a.width(), b.width());
  EXPECT_EQ(a.height(), b.height());
  // Both frames are drawn from the same list; count pixels that differ clearly.
  int differing = 0;
  // The size checks above do not end the test, so the loop stops at the shorter of the two
  // pictures.
  for (size_t i = 0; i < a.pixels().size() && i < b.pixels().size(); ++i) {
    const engine::Color x = render::PixelImage::Unpack(a.pixels()[i]);
    const engine::Color y = render::PixelImage::Unpack(b.pixels()[i]);
    if (std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b) > 0.3f) ++differing;
  }
  // Up to a fiftieth may differ: fewer than 10368 of the 518400 pixels of a 540 by 960 frame.
  EXPECT_LT(differing, static_cast<int>(a.pixels().size() / 50)) << "the two backends draw the same picture";
  CleanUp(dir);
}

}  // namespace
