/*
 * Takes pictures of the test banner and the rewarded ad in a real window and checks their size.
 * The parent test starts this same program again under Xvfb, naming the child test and passing the
 * output folder in an environment variable. The child starts the ads, draws frames and saves two
 * PNG files, which the parent then loads.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "monetization/AdsFixture.h"
#include "monetization/IronSourceAdsController.h"
#include "monetization/TestAdNetwork.h"
#include "platform/render/Backend.h"
#include "platform/render/PixelImage.h"
#include "support/WindowChild.h"

namespace mk {
namespace {

namespace fs = std::filesystem;

// Set in the child process that draws the test ads in a window under Xvfb.
constexpr const char* kOutEnv = "MK_ADS_WINDOW_OUT";

// The tests' output folder: the pictures stay there for looking at.
fs::path OutputFolder() {
  fs::path dir = fs::current_path() / "screenshots";
  fs::create_directories(dir);
  return dir;
}

// The parent names this fixture in a string, so a new name here must be changed there too.
class TestAdWindow : public testing::AdsFixture {};

// The DISABLED_ prefix keeps the child out of ordinary runs, and the check of the variable skips
// it when it is started without an output folder.
TEST_F(TestAdWindow, DISABLED_Child) {
  const char* out = std::getenv(kOutEnv);
  if (!out) GTEST_SKIP() << "runs only in a window under Xvfb";
  std::string error;
  // A fixed window, so the pictures have the same size on any screen.
  engine::render::WindowOptions options;
  options.width = 540;
  options.height = 960;
  auto backend = engine::render::MakeWindowBackend(options, &error);
  ASSERT_TRUE(backend) << error;
  auto* mediation = IronSourceAdsController::Current();
  auto* network = mediation->gameObject()->GetComponent<TestAdNetwork>();
  // Under Player the ad waits for a close that never comes here, so it is still on screen for the
  // picture.
  network->policy = TestAdNetwork::Policy::Player;
  ads_->UseNetworks({mediation});
  SetLevel(8);
  ads_->activeBanner = true;
  IronSourceAdsController::SetAdsTrackingAndInitIronsource();
  // Steps the game at 60 frames a second and presents each one: 1.5 seconds are 90 frames. It
  // stops early when PumpEvents returns false.
  auto frames = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && backend->PumpEvents(); ++i) {
      app_->RunFrame(1.f / 60.f);
      backend->Present();
    }
  };
  frames(1.5);
  ASSERT_TRUE(network->BannerVisible());
  ASSERT_TRUE(backend->Screenshot((fs::path(out) / "test_banner.png").string(), &error)) << error;
  ads_->ShowVideoReward([] {}, [] {}, "Ad_Test");
  frames(2);
  ASSERT_TRUE(network->AdOnScreen());
  ASSERT_TRUE(backend->Screenshot((fs::path(out) / "test_rewarded_ad.png").string(), &error)) << error;
}

TEST(TestAdScreenshot, TheRewardedAdAndTheBannerInAWindowUnderXvfb) {
  if (!mk::testing::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = OutputFolder();
  ASSERT_EQ(mk::testing::RunWindowChild(fmt::format("{}={}", kOutEnv, dir.string()),
                                        "TestAdWindow.DISABLED_Child", dir / "ads-child.log"),
            0)
      << "see " << (dir / "ads-child.log");
  // A skipped test also exits with 0, so the pictures themselves must load and have the child's
  // window size.
  for (const char* name : {"test_banner.png", "test_rewarded_ad.png"}) {
    engine::render::PixelImage image;
    ASSERT_TRUE(engine::render::PixelImage::LoadPng((dir / name).string(), image)) << name;
    EXPECT_EQ(image.width(), 540) << name;
    EXPECT_EQ(image.height(), 960) << name;
  }
  std::printf("test ad screenshots in %s\n", dir.c_str());
}

}  // namespace
}  // namespace mk
