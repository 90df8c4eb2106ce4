// The daily reward calendar (with a chest won) and the lucky wheel (turning,
// then its prize) drawn by the window backend under Xvfb, left in the tests'
// output folder to look at.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/messaging/MessageManager.h"
#include "core/store/StoreFixture.h"
#include "events/common/EventProgressStore.h"
#include "events/daily_reward/DailyRewardEventServices.h"
#include "events/daily_reward/DailyRewardPanel.h"
#include "events/spin/SpinEventServices.h"
#include "events/spin/SpinPanel.h"
#include "platform/render/Backend.h"
#include "platform/render/PixelImage.h"
#include "platform/ui/Image.h"
#include "support/WindowChild.h"
#include "ui/hub/HudScene.h"
#include "ui/popup/BasePanel.h"

namespace mk {
namespace {

namespace fs = std::filesystem;
// Environment variable through which the parent test hands the output folder to its child process;
// the child skips itself when it is unset.
constexpr const char* kOutEnv = "MK_EVENT_SHOT_OUT";
// The order matters: the child writes each picture by its index here, and the parent deletes and
// then checks every name in the list.
const char* const kShots[] = {"Calendar.png", "CalendarChest.png", "Wheel.png", "WheelPrize.png"};

fs::path OutputFolder() { return fs::path(MK_GAME_BINARY).parent_path() / "test-output" / "events"; }

class EventWindowChild : public testing::StoreFixture {
 public:
  // Runs up to 40 frames of 1/60 s, about two thirds of a second of game time, so a panel can
  // settle or a turn can get under way before the picture is taken. The loop ends early once
  // PumpEvents returns false.
  void Shoot(engine::render::Backend& backend, const fs::path& png) {
    for (int i = 0; i < 40 && backend.PumpEvents(); ++i) {
      app_->RunFrame(1.f / 60.f);
      backend.Present();
    }
    std::string error;
    EXPECT_TRUE(backend.Screenshot(png.string(), &error)) << error;
    // Checked after the picture is written, and without stopping the test, so a missing sprite
    // still leaves a PNG to look at.
    for (auto* image : engine::SceneManager::FindObjectsOfType<engine::ui::Image>())
      EXPECT_FALSE(image->sprite.placeholder) << "placeholder sprite on " << image->gameObject()->name();
  }
};

// The DISABLED_ prefix keeps this out of an ordinary run; the test at the end of the file starts
// it by name in a process that has a window.
TEST_F(EventWindowChild, DISABLED_Shots) {
  const char* out = std::getenv(kOutEnv);
  if (!out) GTEST_SKIP() << "runs only under the calendar and wheel screenshot test";
  DataController& data = Loaded();
  data.gameData->Level = 10;
  std::string error;
  auto backend = engine::render::MakeWindowBackend({}, &error);
  ASSERT_TRUE(backend) << error;
  BasePanel::ClearStack();
  engine::GameObject::Create("MessageManager")->AddComponent<MessageManager>();
  BuildHud(false);
  const fs::path dir(out);
  // Nine days taken leaves the tenth as the next one. It has to be stored before Spawn for the
  // calendar to show it.
  EventProgressStore::SetInt("DayDayClaimDailyReward", 9);
  auto* week = DailyRewardPanel::Spawn();
  ASSERT_NE(week, nullptr);
  Shoot(*backend, dir / kShots[0]);
  week->Close(0.f);
  for (int i = 0; i < 2; ++i) app_->RunFrame(1.f / 60.f);
  BasePanel::ClearStack();
  EventProgressStore::SetInt("DayDayClaimDailyReward", 14);
  EventProgressStore::SetInt("ChestDailyReward", 0);
  DailyRewardCalendar::TakeDay(1);  // the fifteenth day wins the second chest
  auto* calendar = DailyRewardPanel::Spawn();
  ASSERT_NE(calendar, nullptr);
  Shoot(*backend, dir / kShots[1]);
  calendar->Close(0.f);
  for (int i = 0; i < 2; ++i) app_->RunFrame(1.f / 60.f);
  BasePanel::ClearStack();
  auto* wheel = SpinPanel::Spawn();
  ASSERT_NE(wheel, nullptr);
  // Starts the turn, so the 40 frames of the next Shoot catch the wheel still moving.
  wheel->OnSpinFree();
  Shoot(*backend, dir / kShots[2]);
  // Another 200 frames, about 3.3 s, let the turn finish; with the 40 frames of the following
  // Shoot the prize picture comes some 4.7 s after the spin began.
  for (int i = 0; i < 200 && backend->PumpEvents(); ++i) app_->RunFrame(1.f / 60.f);
  Shoot(*backend, dir / kShots[3]);
  BasePanel::ClearStack();
}

TEST(CalendarAndWheelScreenshot, TheCalendarAndTheWheelDrawInAWindow) {
  if (!mk::testing::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = OutputFolder();
  fs::create_directories(dir);
  // Pictures left by an earlier run would satisfy the checks below even if the child drew nothing.
  for (const char* shot : kShots) fs::remove(dir / shot);
  ASSERT_EQ(mk::testing::RunWindowChild(fmt::format("{}={}", kOutEnv, dir.string()),
                                        "EventWindowChild.DISABLED_Shots", dir / "events.log"),
            0)
      << "see " << (dir / "events.log");
  // A gtest run whose test was skipped still exits with 0, so the exit code alone does not prove
  // that anything was drawn; each file must load and have a width.
  for (const char* shot : kShots) {
    engine::render::PixelImage image;
    EXPECT_TRUE(engine::render::PixelImage::LoadPng((dir / shot).string(), image)) << shot;
    EXPECT_GT(image.width(), 0) << shot;
  }
}

}  // namespace
}  // namespace mk
