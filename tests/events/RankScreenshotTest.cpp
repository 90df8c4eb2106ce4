// The leaderboard and the reward popup drawn by the window backend under
// Xvfb, over a won round; the pictures stay in the tests' output folder.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/store/StoreFixture.h"
#include "events/rank/DataWrapperRankEvent.h"
#include "events/rank/EventRank2Panel.h"
#include "events/rank/EventRank2RoundManager.h"
#include "events/rank/EventRankManager.h"
#include "platform/GameObject.h"
#include "platform/render/Backend.h"
#include "platform/render/PixelImage.h"
#include "platform/ui/Image.h"
#include "support/WindowChild.h"
#include "ui/ShellArt.h"
#include "ui/popup/BasePanel.h"

namespace mk {
namespace {

namespace fs = std::filesystem;
// The parent test hands the output folder to the child as NAME=path in this variable; when it is
// unset, the child test skips itself.
constexpr const char* kOutEnv = "MK_RANK_SHOT_OUT";

// The folder sits beside the game binary: a binary at /b/game gives /b/test-output/rank.
fs::path OutputFolder() { return fs::path(MK_GAME_BINARY).parent_path() / "test-output" / "rank"; }

class RankWindowChild : public testing::StoreFixture {};

// The DISABLED_ prefix keeps gtest from running this by default, and the variable check skips it
// when someone runs disabled tests without the parent.
TEST_F(RankWindowChild, DISABLED_Shots) {
  const char* out = std::getenv(kOutEnv);
  if (!out) GTEST_SKIP() << "runs only under the rank screenshot test";
  auto& data = Loaded();
  data.gameData->Level = 9;
  std::string error;
  engine::render::WindowOptions options;
  // The parent test expects both pictures to be exactly 540 by 960, so these sizes and its checks
  // change together.
  options.width = 540;
  options.height = 960;
  auto backend = engine::render::MakeWindowBackend(options, &error);
  ASSERT_TRUE(backend) << error;
  EnsureShellArt();
  auto* root = engine::GameObject::Create("EventRank2");
  root->AddComponent<EventRankManager>();
  auto* rounds = root->AddComponent<EventRank2RoundManager>();
  rounds->StartNewEvent();
  rounds->StartRoundPressed();
  // A round well played: the player second behind the strongest cook.
  for (int i = 0; i < DataWrapperRankEvent::kBots; ++i)
    DataWrapperRankEvent::SetBotDualRankScore(i, 70 - 3 * i);
  DataWrapperRankEvent::SetPlayerScore(64);
  auto frames = [&](int n) {
    // Each pass advances the game by a fixed 1/60 s, so 60 frames are one second of game time. The
    // loop ends early once PumpEvents returns false.
    for (int i = 0; i < n && backend->PumpEvents(); ++i) {
      app_->RunFrame(1.f / 60.f);
      backend->Present();
    }
  };
  BasePanel::ClearStack();
  auto* panel = EventRank2Panel::Spawn();
  ASSERT_NE(panel, nullptr);
  frames(60);
  ASSERT_TRUE(backend->Screenshot((fs::path(out) / "rank-leaderboard.png").string(), &error)) << error;
  // The leaderboard is not closed here first; the win is reported in the same running session.
  rounds->OnPlayerWin(2);
  frames(60);
  ASSERT_TRUE(backend->Screenshot((fs::path(out) / "rank-reward-popup.png").string(), &error)) << error;
  // Checked after both pictures are written, so a failure still leaves them to look at. EXPECT
  // rather than ASSERT lets one run name every offending object.
  for (auto* image : engine::SceneManager::FindObjectsOfType<engine::ui::Image>()) {
    EXPECT_FALSE(image->sprite.placeholder) << "placeholder sprite on " << image->gameObject()->name();
  }
}

TEST(RankScreenshot, TheLeaderboardAndTheRewardPopupInAWindowUnderXvfb) {
  if (!mk::testing::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = OutputFolder();
  fs::create_directories(dir);
  // A nonzero result stops the test here, before any picture is opened, and points to the child's
  // log.
  ASSERT_EQ(mk::testing::RunWindowChild(fmt::format("{}={}", kOutEnv, dir.string()),
                                        "RankWindowChild.DISABLED_Shots", dir / "rank-child.log"),
            0)
      << "see " << (dir / "rank-child.log");
  for (const char* name : {"rank-leaderboard.png", "rank-reward-popup.png"}) {
    engine::render::PixelImage image;
    ASSERT_TRUE(engine::render::PixelImage::LoadPng((dir / name).string(), image)) << name;
    EXPECT_EQ(image.width(), 540) << name;
    EXPECT_EQ(image.height(), 960) << name;
  }
}

}  // namespace
}  // namespace mk
