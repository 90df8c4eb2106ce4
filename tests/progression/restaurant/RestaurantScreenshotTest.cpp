/*
 * Draws the restaurant in a separate process and fails when a picture cannot be written or read
 * back, or when an image in the scene still has a placeholder sprite. The parent test starts the
 * disabled fixture test once per shot and passes the folder and the shot name through two
 * environment variables. The child prepares the save, builds the scene, runs enough frames for it
 * to settle and writes the PNG that the parent then loads.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/render/Backend.h"
#include "platform/render/PixelImage.h"
#include "platform/ui/Image.h"
#include "progression/DecorationDataController.h"
#include "progression/ProgressionFixture.h"
#include "progression/restaurant/RestaurantRoom.h"
#include "progression/restaurant/RestaurantScreen.h"
#include "support/WindowChild.h"
#include "ui/hub/HudScene.h"
#include "ui/popup/BasePanel.h"

namespace mk::restaurant {
namespace {

namespace fs = std::filesystem;
constexpr const char* kOutEnv = "MK_RESTAURANT_SHOT_OUT";
constexpr const char* kShotEnv = "MK_RESTAURANT_SHOT";

fs::path OutputFolder() { return fs::path(MK_GAME_BINARY).parent_path() / "test-output" / "restaurant"; }

class RestaurantWindowChild : public testing::ProgressionFixture {};

// One picture per run: "Level1", "Level5" (four pieces built, two restyled) or "Chooser".
TEST_F(RestaurantWindowChild, DISABLED_Shot) {
  const char* out = std::getenv(kOutEnv);
  const char* shot = std::getenv(kShotEnv);
  if (!out || !shot) GTEST_SKIP() << "runs only under the restaurant screenshot test";
  const std::string name = shot;
  auto* deco = DecorationDataController::Instance();
  deco->LoadData();
  // "Level1" keeps the fixture's own save; the other two shots share the level 5 setup, so
  // "Chooser" opens over the same room that "Level5" shows.
  if (name != "Level1") {
    data().gameData->Level = 5;
    for (int level = 1; level < 5; ++level) {
      for (const auto& id : data().GetPlayerLevelData(level)->TaskRequire)
        data().gameData->DoneTasks.push_back(id);
    }
    // Runs after both Level and DoneTasks have changed, so the current tasks are worked out from
    // the finished state.
    data().ReSetListGameCurrentTasks();
    const int skins[] = {2, 1, 3, 2};
    for (int id = 100; id <= 103; ++id) {
      auto* state = deco->GetDecorationState(id);
      // Clears the old entries first, so the skin set next is the piece's sole selection; piece
      // 102, for example, takes skins[2], which is 3.
      for (auto& entry : state->skins) entry = 0;
      state->SetSkin(skins[id - 100]);
    }
  }
  std::string error;
  auto backend = engine::render::MakeWindowBackend({}, &error);
  ASSERT_TRUE(backend) << error;
  BasePanel::ClearStack();
  RestaurantRoom::Build();
  RestaurantScreen::Build();
  BuildHud(false);
  auto frames = [&](int n) {
    for (int i = 0; i < n && backend->PumpEvents(); ++i) {
      app_->RunFrame(1.f / 60.f);
      backend->Present();
    }
  };
  frames(30);
  if (name == "Chooser") {
    RestaurantScreen::OpenSkinChooser(102, false);
    frames(100);
  } else {
    frames(60);
  }
  // The picture is written before the sprite checks, so a placeholder failure still leaves an
  // image to look at.
  ASSERT_TRUE(backend->Screenshot((fs::path(out) / (name + ".png")).string(), &error)) << error;
  for (auto* image : engine::SceneManager::FindObjectsOfType<engine::ui::Image>()) {
    EXPECT_FALSE(image->sprite.placeholder) << "placeholder sprite on " << image->gameObject()->name();
  }
}

TEST(RestaurantScreenshot, TheRestaurantAtLevelsOneAndFiveAndWithTheChooserOpenDrawsWithoutPlaceholders) {
  if (!mk::testing::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = OutputFolder();
  fs::create_directories(dir);
  for (const char* shot : {"Level1", "Level5", "Chooser"}) {
    SCOPED_TRACE(shot);
    const fs::path log = dir / (std::string(shot) + ".log");
    // A non-zero exit ends the whole test here, so later shots are not attempted and no picture
    // from an earlier run is taken for a new one.
    ASSERT_EQ(mk::testing::RunWindowChild(fmt::format("{}={} {}={}", kOutEnv, dir.string(), kShotEnv, shot),
                                          "RestaurantWindowChild.DISABLED_Shot", log),
              0)
        << "see " << log;
    engine::render::PixelImage image;
    ASSERT_TRUE(engine::render::PixelImage::LoadPng((dir / (std::string(shot) + ".png")).string(), image));
    EXPECT_GT(image.width(), 0);
  }
}

}  // namespace
}  // namespace mk::restaurant
