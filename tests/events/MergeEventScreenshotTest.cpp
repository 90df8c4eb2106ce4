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
#include "ui/hub/HudScene.h"
#include "ui/popup/BasePanel.h"

namespace mk {
namespace {

namespace fs = std::filesystem;
constexpr const char* kOutEnv = "MK_MERGE_EVENT_SHOT_OUT";

fs::path OutputFolder() { return fs::path(MK_GAME_BINARY).parent_path() / "test-output" / "merge-event"; }

class MergeEventWindowChild : public testing::StoreFixture {};

TEST_F(MergeEventWindowChild, DISABLED_Shot) {
  const char* out = std::getenv(kOutEnv);
  if (!out) GTEST_SKIP() << "runs only under the merge event screenshot test";
  DataController& data = Loaded();
  data.gameData->Level = ConfigWrapperMergeEvent::GetLevelUnlockEvent();
  // A week in progress: no reset due, a few recipes made and a bubble to free.
  using D = DataWrapperMergeEvent;
  D::SetDayToReset(EventTime::DateIn(4));
  D::SetTicket(12);
  D::SetNewReward(3);
  D::SetCurrentReward(3);
  auto board = ConfigWrapperMergeEvent::StartingLayout();
  board.emplace_back("500_1_3", Point(2, 3));
  board.emplace_back("500_1_4", Point(3, 1));
  IngameItemData bubble("500_1_4", Point(3, 3));
  bubble.ITEM_STATUS = ITEM_STATUS::DOUBLE_BUBBLE;
  bubble.BubbleTimeStamp = EventTime::Now();
  board.push_back(bubble);
  data.gameData->IIDOnBoard_Mini = board;
  data.gameData->Tutorials.push_back(EventMergeDataController::kIntroTutorial);

  std::string error;
  auto backend = engine::render::MakeWindowBackend({}, &error);
  ASSERT_TRUE(backend) << error;
  BasePanel::ClearStack();
  engine::GameObject::Create("MessageManager")->AddComponent<MessageManager>();
  BuildHud(true);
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
  for (auto* image : engine::SceneManager::FindObjectsOfType<engine::ui::Image>()) {
    EXPECT_FALSE(image->sprite.placeholder) << "placeholder sprite on " << image->gameObject()->name();
  }
  BasePanel::ClearStack();
}

TEST(MergeEventScreenshot, ThePanelWithTheSmallBoardAndTheShopDrawInAWindowWithoutPlaceholders) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = OutputFolder();
  fs::create_directories(dir);
  const fs::path self = fs::read_symlink("/proc/self/exe");
  std::ofstream(dir / "lsan.supp")
      << "leak:libdbus-1.so\nleak:libX11.so\nleak:libxcb.so\nleak:libSDL2-2.0.so\n";
  const std::string command = fmt::format(
      "{}={} LSAN_OPTIONS=suppressions={} SDL_RENDER_DRIVER=software xvfb-run -a -s '-screen 0 1280x1024x24' "
      "{} --gtest_also_run_disabled_tests --gtest_filter=MergeEventWindowChild.DISABLED_Shot > {} 2>&1",
      kOutEnv, dir.string(), (dir / "lsan.supp").string(), self.string(), (dir / "child.log").string());
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (dir / "child.log");
  for (const char* shot : {"Panel.png", "Shop.png"}) {
    engine::render::PixelImage image;
    ASSERT_TRUE(engine::render::PixelImage::LoadPng((dir / shot).string(), image)) << shot;
    EXPECT_GT(image.width(), 0);
  }
}

}  // namespace
}  // namespace mk
