#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <utility>

#include "AnalyticsTestSupport.h"
#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/VantorAnalytics.h"
#include "sdk/analytics/VantorLogs.h"
#include "sdk/core/VantorRuntime.h"

namespace vantor {
namespace {

using nlohmann::json;

// The SDK as the application starts it: installed once, then driven by the
// engine's three load stages. Installation is once per process, so this is
// the one test that does it.
TEST_F(AnalyticsFixture, TheInstalledSdkFetchesOnceAndUploadsFromTheLoadStages) {
  static bool installedBefore = false;
  if (std::exchange(installedBefore, true))
    GTEST_SKIP() << "the SDK installs once per process (repeated run)";
  engine::LoadStages::ClearAll();
  UseSettings(true, {"sdk.package_name=com.example.kitchen", "sdk.app_version=2.3.4"});
  InstallRuntime();
  InstallAnalytics();  // takes the package name and version from the settings
  InstallAnalytics();  // a second call adds nothing

  engine::LoadStages::Raise(engine::LoadStage::BeforeSplashScreen);
  engine::LoadStages::Raise(engine::LoadStage::BeforeSceneLoad);
  engine::LoadStages::Raise(engine::LoadStage::AfterSceneLoad);
  ASSERT_TRUE(RunUntil([] { return VantorMain::InitState() == ExecState::Succeed; }));
  EXPECT_EQ(server_.Count(kAbPath), 1u);
  EXPECT_EQ(json::parse(server_.Requests(kAbPath)[0].body)["packageName"], "com.example.kitchen");

  // The first launch's retention record goes out with the first batch that
  // has records. On a slow machine the uploader's first run can come before
  // the record is queued; its next run is a period later on the test clock,
  // so the clock moves on a period for each run that found nothing.
  std::chrono::milliseconds waited{0};
  std::uint64_t runs = 0;
  ASSERT_TRUE(RunUntil([&] {
    if (!BatchRecords().empty()) return true;
    const std::uint64_t done = LogSendService::Instance().FlushCount();
    if (done > runs) {
      runs = done;
      Advance(std::chrono::milliseconds(LogSendService::kFlushPeriodMs));
      waited += std::chrono::milliseconds(LogSendService::kFlushPeriodMs);
    }
    return false;
  }));
  EXPECT_EQ(BatchRecords()[0]["localDate"], "2026-12-27");
  EXPECT_EQ(BatchRecords()[0]["appVersion$"], "2.3.4");

  Advance(std::chrono::seconds(20));
  app_->SetPaused(true);
  PlayTimeCheckService::WaitForSends();
  ASSERT_EQ(server_.Count(kSinglePath), 1u);
  const json envelope = json::parse(server_.Requests(kSinglePath)[0].body);
  EXPECT_EQ(json::parse(envelope["data"].get<std::string>())["sessionTime"],
            20 + std::chrono::duration_cast<std::chrono::seconds>(waited).count());
  EXPECT_EQ(server_.Count(kAbPath), 1u);
  engine::LoadStages::ClearAll();
}

}  // namespace
}  // namespace vantor
