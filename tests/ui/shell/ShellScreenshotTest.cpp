/*
 * Draws the game scenes and two popups in a real window and fails on any placeholder sprite. The
 * work is split between two tests: the outer one starts the disabled one as a child process under
 * a virtual display, once per scene, and passes the folder and scene name in environment
 * variables. The child builds the scene and writes the pictures; the parent then checks the exit
 * code and the files.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/messaging/MessageManager.h"
#include "core/store/StoreFixture.h"
#include "monetization/StoreServices.h"
#include "platform/render/Backend.h"
#include "platform/render/PixelImage.h"
#include "platform/ui/Image.h"
#include "support/WindowChild.h"
#include "ui/hub/HudScene.h"
#include "ui/popup/BasePanel.h"
#include "ui/reward/RewardPanelController.h"
#include "ui/settings/SettingPanelController.h"

namespace mk {
namespace {

namespace fs = std::filesystem;
// The parent sets these two variables and the child reads them, so both sides must use the same
// names.
constexpr const char* kOutEnv = "MK_SHELL_SHOT_OUT";
constexpr const char* kSceneEnv = "MK_SHELL_SHOT_SCENE";

// Where the screenshots stay for people to look at: next to the game binary.
fs::path OutputFolder() { return fs::path(MK_GAME_BINARY).parent_path() / "test-output" / "shell"; }

class ShellWindowChild : public testing::StoreFixture {
 public:
  // Runs frames on the window and writes a screenshot; returns the sprites that are placeholders.
  int Shoot(engine::render::Backend& backend, const fs::path& png) {
    // Forty frames of 1/60 s give about 0.67 s of game time before the picture. The loop ends
    // early if PumpEvents returns false.
    for (int i = 0; i < 40 && backend.PumpEvents(); ++i) {
      app_->RunFrame(1.f / 60.f);
      backend.Present();
    }
    std::string error;
    EXPECT_TRUE(backend.Screenshot(png.string(), &error)) << error;
    int placeholders = 0;
    for (auto* image : engine::SceneManager::FindObjectsOfType<engine::ui::Image>()) {
      // Each placeholder is also reported by object name, since the returned count alone would not
      // tell which image lacks its art.
      if (image->sprite.placeholder) {
        ADD_FAILURE() << "placeholder sprite on " << image->gameObject()->name();
        ++placeholders;
      }
    }
    return placeholders;
  }
};

// The DISABLED_ prefix keeps this out of ordinary runs. Even when disabled tests are asked for, it
// skips itself unless both variables are set.
TEST_F(ShellWindowChild, DISABLED_Scene) {
  const char* out = std::getenv(kOutEnv);
  const char* scene = std::getenv(kSceneEnv);
  if (!out || !scene) GTEST_SKIP() << "runs only under the window screenshot test";
  DataController& data = Loaded();
  (void)data;
  std::string error;
  // Without a window the test stops here, before anything is built that Shoot would have to draw.
  auto backend = engine::render::MakeWindowBackend({}, &error);
  ASSERT_TRUE(backend) << error;
  BasePanel::ClearStack();
  engine::GameObject::Create("MessageManager")->AddComponent<MessageManager>();
  const bool merge = std::string(scene) == "Merge";
  BuildHud(merge);
  const fs::path dir(out);
  EXPECT_EQ(Shoot(*backend, dir / (std::string(scene) + ".png")), 0);
  // The popups are photographed only over the restaurant, so the second child does not write the
  // same files again.
  if (merge) return;
  auto* settings = SettingPanelController::Spawn();
  EXPECT_EQ(Shoot(*backend, dir / "Settings.png"), 0);
  settings->Close();
  Pack pack;
  // Mixes three currencies with two board items, so the reward popup has to find art for both
  // kinds.
  pack.Items = {{"Coin", "120"}, {"Gem", "5"}, {"Energy", "20"}, {"209_4_1", "2"}, {"210_4_1", "1"}};
  RewardPanelController::Spawn(pack);
  EXPECT_EQ(Shoot(*backend, dir / "Reward.png"), 0);
  BasePanel::ClearStack();
}

TEST(ShellScreenshot, BothGameScenesAndTheSettingsAndRewardPopupsDrawInAWindowWithoutPlaceholders) {
  if (!mk::testing::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = OutputFolder();
  fs::create_directories(dir);
  for (const char* scene : {"Decoration", "Merge"}) {
    SCOPED_TRACE(scene);
    const fs::path log = dir / (std::string(scene) + ".log");
    // The variables go in front of the command as NAME=value pairs. Any result but 0 stops the
    // test and points to the log, which is kept per scene.
    ASSERT_EQ(mk::testing::RunWindowChild(fmt::format("{}={} {}={}", kOutEnv, dir.string(), kSceneEnv, scene),
                                          "ShellWindowChild.DISABLED_Scene", log),
              0)
        << "see " << log;
    engine::render::PixelImage image;
    // Loading the picture proves that it is a readable PNG and not merely a file that exists.
    ASSERT_TRUE(engine::render::PixelImage::LoadPng((dir / (std::string(scene) + ".png")).string(), image));
    EXPECT_GT(image.width(), 0);
  }
  // Checked after the loop, because both come from the "Decoration" child alone.
  for (const char* shot : {"Settings.png", "Reward.png"}) EXPECT_TRUE(fs::exists(dir / shot)) << shot;
}

}  // namespace
}  // namespace mk
