// Each event panel drawn by the window backend under Xvfb, left in the tests'
// output folder ("events/") for people to look at.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "events/common/EventProgressStore.h"
#include "events/endless/EndlessEventServices.h"
#include "events/endless/EndlessOffer.h"
#include "events/endless/EndlessPanel.h"
#include "events/pass/MergeTicketPass.h"
#include "events/pass/PassEventServices.h"
#include "events/pass/PassHud.h"
#include "events/pass/PassPanel.h"
#include "events/pass/TaskTicketPass.h"
#include "platform/render/Backend.h"
#include "platform/render/PixelImage.h"
#include "platform/ui/Image.h"
#include "progression/ProgressionFixture.h"
#include "support/TestOutput.h"
#include "support/WindowChild.h"
#include "ui/hub/HudScene.h"
#include "ui/popup/BasePanel.h"

namespace mk {
namespace {

namespace fs = std::filesystem;
// Draws event panels in a real window and checks the pictures, in two halves joined by two
// environment variables. The outer test starts the disabled one as a child process for each name
// in kShots, handing it the output folder and the name. The child sets up that event's progress,
// opens its panel and saves a PNG under the name. A failed check in the child reaches the outer
// test as a non-zero exit code; on zero the outer test loads the PNG back.
constexpr const char* kOutEnv = "MK_EVENT_SHOT_OUT";
constexpr const char* kShotEnv = "MK_EVENT_SHOT";
const char* const kShots[] = {"MergePass", "OrderPass", "Endless"};

class EventPanelWindowChild : public testing::ProgressionFixture {};

// One panel per run, over a player at level 8 part-way through each event.
TEST_F(EventPanelWindowChild, DISABLED_Shot) {
  const char* out = std::getenv(kOutEnv);
  const char* shot = std::getenv(kShotEnv);
  // Both variables come from the outer test; a run that forces disabled tests on lacks them and
  // skips here, before any window is made.
  if (!out || !shot) GTEST_SKIP() << "runs only under the event panel screenshot test";
  const std::string name = shot;
  data().gameData->Level = 8;
  std::string error;
  auto backend = engine::render::MakeWindowBackend({}, &error);
  ASSERT_TRUE(backend) << error;
  BasePanel::ClearStack();
  BuildHud(false);
  // Steps the game by a fixed 1/60 second, so frames(90) is 1.5 seconds of game time however slow
  // the drawing is. It stops early once PumpEvents returns false.
  auto frames = [&](int n) {
    for (int i = 0; i < n && backend->PumpEvents(); ++i) {
      app_->RunFrame(1.f / 60.f);
      backend->Present();
    }
  };
  frames(10);
  if (name == "MergePass") {
    MergeTicketPass::ResetData();
    DataWrapperPassEvent::SetFirstOpenPopup(1);
    DataWrapperPassEvent::SetNewTicket(70);
    MergeTicketPass::SetupNewLevelAndTicket();
    ASSERT_TRUE(MergeTicketPass::Claim(DataWrapperPassEvent::Free, 0));
    ASSERT_TRUE(OpenMergePass());
  } else if (name == "OrderPass") {
    EventProgressStore::SetInt("ep_after_open", 1);
    EventProgressStore::SetInt("FirstOpenEventPass", 1);
    TaskTicketPass::SetPackLifeTimeAndTimeStamp();
    TaskTicketPass::AddOrderTickets(20);
    ASSERT_TRUE(OpenTaskPass());
  } else {
    // Any name but the two above lands here, so a new entry in kShots needs its own branch, or the
    // endless panel is saved under its name.
    EventEndlessDataController::ResetData();
    ASSERT_TRUE(EndlessOffer::ClaimFree(0));
    ASSERT_TRUE(EventEndlessPanelController::Spawn());
  }
  frames(90);
  ASSERT_TRUE(backend->Screenshot((fs::path(out) / (name + ".png")).string(), &error)) << error;
  // Checked after the picture is saved, and with EXPECT, so a placeholder still leaves an image to
  // look at and every object that has one is named.
  for (auto* image : engine::SceneManager::FindObjectsOfType<engine::ui::Image>()) {
    EXPECT_FALSE(image->sprite.placeholder) << "placeholder sprite on " << image->gameObject()->name();
  }
}

TEST(EventPanelScreenshot, EachEventPanelDrawsInAWindowWithoutPlaceholders) {
  if (!mk::testing::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = TestOutputFolder() / "events";
  fs::create_directories(dir);
  for (const char* shot : kShots) {
    SCOPED_TRACE(shot);
    const fs::path log = dir / (std::string(shot) + ".log");
    ASSERT_EQ(mk::testing::RunWindowChild(fmt::format("{}={} {}={}", kOutEnv, dir.string(), kShotEnv, shot),
                                          "EventPanelWindowChild.DISABLED_Shot", log),
              0)
        << "see " << log;
    engine::render::PixelImage image;
    ASSERT_TRUE(engine::render::PixelImage::LoadPng((dir / (std::string(shot) + ".png")).string(), image));
    EXPECT_GT(image.width(), 0);
  }
}

}  // namespace
}  // namespace mk
