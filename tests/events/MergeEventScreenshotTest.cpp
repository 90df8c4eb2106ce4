// The merge event's panel with its small board, and its ticket shop, drawn by
// the window backend under Xvfb: pictures for people in test-output.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/messaging/MessageManager.h"
#include "core/store/StoreFixture.h"
#include "events/common/EventTime.h"
#include "events/merge/MergeEventHud.h"
#include "events/merge/MergeEventPanel.h"
#include "events/merge/MergeEventServices.h"
#include "platform/render/Backend.h"
#include "platform/render/PixelImage.h"
#include "platform/ui/Image.h"
#include "support/WindowChild.h"
#include "ui/hub/HudScene.h"
#include "ui/popup/BasePanel.h"

namespace mk {
namespace {

namespace fs = std::filesystem;
// The parent test sets this variable and the child reads it, so both sides have to use the same
// name.
constexpr const char* kOutEnv = "MK_MERGE_EVENT_SHOT_OUT";

fs::path OutputFolder() { return fs::path(MK_GAME_BINARY).parent_path() / "test-output" / "merge-event"; }

// The child gets a fixture name of its own because the parent selects it by the text
// "MergeEventWindowChild.DISABLED_Shot". Renaming either part means changing that text too.
class MergeEventWindowChild : public testing::StoreFixture {};

// The DISABLED_ prefix keeps GoogleTest from running this in an ordinary run, where there may be
// no display. If disabled tests are switched on by hand, the missing variable still skips it.
TEST_F(MergeEventWindowChild, DISABLED_Shot) {
  const char* out = std::getenv(kOutEnv);
  if (!out) GTEST_SKIP() << "runs only under the merge event screenshot test";
  DataController& data = Loaded();
  data.gameData->Level = ConfigWrapperMergeEvent::GetLevelUnlockEvent();
  // A week in progress: no reset due, a few recipes made and a bubble to free.
  using D = DataWrapperMergeEvent;
  // A reset date four days ahead keeps the weekly reset from replacing the tickets, rewards and
  // board staged below.
  D::SetDayToReset(EventTime::DateIn(4));
  D::SetTicket(12);
  D::SetNewReward(3);
  D::SetCurrentReward(3);
  auto board = ConfigWrapperMergeEvent::StartingLayout();
  board.emplace_back("500_1_3", Point(2, 3));
  board.emplace_back("500_1_4", Point(3, 1));
  IngameItemData bubble("500_1_4", Point(3, 3));
  bubble.ITEM_STATUS = ITEM_STATUS::DOUBLE_BUBBLE;
  // The bubble's time counts from this stamp, so it is set to the present moment.
  bubble.BubbleTimeStamp = EventTime::Now();
  board.push_back(bubble);
  data.gameData->IIDOnBoard_Mini = board;
  // The introduction is recorded as seen before the panel is opened.
  data.gameData->Tutorials.push_back(EventMergeDataController::kIntroTutorial);

  std::string error;
  auto backend = engine::render::MakeWindowBackend({}, &error);
  ASSERT_TRUE(backend) << error;
  BasePanel::ClearStack();
  engine::GameObject::Create("MessageManager")->AddComponent<MessageManager>();
  BuildHud(true);
  // Each frame advances the game by a fixed sixtieth of a second, so 60 frames are one second of
  // animation whatever the real speed. The loop ends early if the window stops pumping events.
  auto frames = [&](int n) {
    for (int i = 0; i < n && backend->PumpEvents(); ++i) {
      app_->RunFrame(1.f / 60.f);
      backend->Present();
    }
  };
  frames(10);
  auto* panel = OpenEventMerge();
  ASSERT_TRUE(panel);
  frames(60);
  ASSERT_TRUE(backend->Screenshot((fs::path(out) / "Panel.png").string(), &error)) << error;
  panel->OnOpenShop();
  frames(40);
  ASSERT_TRUE(backend->Screenshot((fs::path(out) / "Shop.png").string(), &error)) << error;
  // This looks at the images in the scene while the shop is still open, so it has to come before
  // the stack is cleared.
  for (auto* image : engine::SceneManager::FindObjectsOfType<engine::ui::Image>()) {
    EXPECT_FALSE(image->sprite.placeholder) << "placeholder sprite on " << image->gameObject()->name();
  }
  BasePanel::ClearStack();
}

TEST(MergeEventScreenshot, ThePanelWithTheSmallBoardAndTheShopDrawInAWindowWithoutPlaceholders) {
  if (!mk::testing::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = OutputFolder();
  // The folder must exist before the child starts, as its log and both pictures go there.
  fs::create_directories(dir);
  // The exit code is asserted before the pictures are read, because files from an earlier run may
  // still lie in the folder.
  ASSERT_EQ(mk::testing::RunWindowChild(fmt::format("{}={}", kOutEnv, dir.string()),
                                        "MergeEventWindowChild.DISABLED_Shot", dir / "child.log"),
            0)
      << "see " << (dir / "child.log");
  for (const char* shot : {"Panel.png", "Shop.png"}) {
    engine::render::PixelImage image;
    ASSERT_TRUE(engine::render::PixelImage::LoadPng((dir / shot).string(), image)) << shot;
    EXPECT_GT(image.width(), 0);
  }
}

}  // namespace
}  // namespace mk
