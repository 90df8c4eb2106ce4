#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../SdkTestSupport.h"
#include "platform/Application.h"
#include "platform/HttpClient.h"
#include "platform/LoadStages.h"
#include "platform/Settings.h"
#include "sdk/analytics/AnalyticConfig.h"
#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/PlayTimeCheckService.h"
#include "sdk/core/VAction.h"
#include "sdk/core/VDataPool.h"
#include "sdk/core/VDeviceInfoRepo.h"
#include "sdk/core/VGameObj.h"
#include "sdk/core/VPlayerInfoRepo.h"
#include "sdk/core/VThreadService.h"
#include "sdk/core/VTime.h"
#include "sdk/core/VantorAdvertisingId.h"
#include "sdk/core/VantorConfig.h"
#include "sdk/core/VantorMain.h"
#include "support/IngestServer.h"

namespace vantor {

inline constexpr const char* kSinglePath = "/event-log-v2";
inline constexpr const char* kBatchPath = "/batch/event-log-v2";
inline constexpr const char* kAbPath = "/kapigateway/abtestingservice/sdk-request/get-config";

// Fixed device facts, so request bodies are exact.
inline DeviceFacts TestFacts() {
  DeviceFacts f;
  f.packageName = "com.marigold.kitchen";
  f.gameName = "marigold";
  f.appVersion = "0.1.0";
  f.deviceName = "test-box";
  f.deviceOs = "linux 6.1";
  f.deviceModel = "pc";
  f.deviceType = "desktop";
  f.graphicsApi = "none";
  f.screenWidth = 540;
  f.screenHeight = 960;
  f.ram = 8192;
  f.screenDpi = 96.f;
  f.deviceGpu = "gpu";
  f.deviceCpu = "cpu";
  f.language = "English";
  return f;
}

// One launch of the SDK in a headless application: its own store folder, a
// fixed clock (2026-12-27 10:00 local, UTC+2, also the monotonic reading), fixed
// device facts and settings that point at a local server.
class AnalyticsFixture : public ::testing::Test {
 protected:
  AnalyticsFixture()
      : clock_(std::chrono::local_days(std::chrono::year(2026) / 12 / 27) + std::chrono::hours(10),
               std::chrono::hours(2)) {
    UseSettings(true);
    Launch();
  }
  ~AnalyticsFixture() override {
    Shutdown();
    engine::Settings::SetCurrent(nullptr);
  }

  // Settings that point the SDK at the local server (or leave it offline).
  void UseSettings(bool online, std::vector<std::string> extra = {}) {
    std::vector<std::string> assignments = std::move(extra);
    if (online) {
      assignments.push_back("sdk.ab_base_url=" + server_.Url(""));
      assignments.push_back("sdk.single_url=" + server_.Url(kSinglePath));
      assignments.push_back("sdk.batch_url=" + server_.Url(kBatchPath));
      assignments.push_back("sdk.testing_host=" + server_.Url(""));
    }
    // Earlier settings stay alive: a worker may still hold them.
    settings_.push_back(std::make_unique<engine::Settings>(
        engine::Settings::LoadFrom(std::filesystem::path(MK_SOURCE_DATA_DIR) / "settings.json",
                                   folder_.Path() / "no-user-settings.json", assignments)));
    engine::Settings::SetCurrent(settings_.back().get());
  }

  // A fresh process over the same store folder.
  void Launch() {
    ResetProcess();
    VDeviceInfoRepo::SetFactsSource([] { return TestFacts(); });
    VDeviceInfoRepo::SetIdSources({[] { return std::optional<std::string>("android-id-1234"); }, {}, {}});
    VantorAdvertisingId::SetSource([] { return std::optional<std::string>(); });
    app_ = std::make_unique<engine::Application>();
    VGameObj::Instance();
    VThreadService::Init();
    VAction::InitVAction();
  }

  // The process ends: with a stop (store written) or killed (nothing written).
  void Shutdown(bool stopFirst = false) {
    if (stopFirst && app_) {
      app_->SetPaused(true);
      ASSERT_TRUE(VDataPool::Instance().SaveData());
    }
    ResetProcess();
  }

  // Advances the clock: the calendar and the monotonic reading.
  void Advance(std::chrono::milliseconds by) { clock_.clock().Advance(by); }

  // Runs frames until `done` holds (bounded); the scheduler and pool threads work meanwhile.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 20000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      app_->RunFrame(1.f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Runs frames until the main service has finished `runs` more flushes.
  bool RunFlushes(std::uint64_t runs = 1) {
    const auto target = LogSendService::Instance().FlushCount() + runs;
    // A run counts itself as it ends, just before the uploader sets its next due
    // time; wait for both, or a clock moved in between would be lost.
    return RunUntil([&] {
      const auto& service = LogSendService::Instance();
      return service.FlushCount() >= target && service.NextFlushDueMillis() > VTime::CurrentTimeMillis();
    });
  }

  // Every record text of every batch the server received, in order.
  std::vector<nlohmann::json> BatchRecords() const {
    std::vector<nlohmann::json> records;
    for (const auto& request : server_.Requests(kBatchPath)) {
      for (const auto& envelope : nlohmann::json::parse(request.body)) {
        records.push_back(nlohmann::json::parse(
            nlohmann::json::parse(envelope.get<std::string>())["data"].get<std::string>()));
      }
    }
    return records;
  }
  static std::vector<std::string> Uuids(const std::vector<nlohmann::json>& records) {
    std::vector<std::string> ids;
    for (const auto& r : records) ids.push_back(r["uuid"].get<std::string>());
    return ids;
  }

  void ResetProcess() {
    engine::HttpClient::ResetForTesting();
    VGameObj::ResetForTesting();
    LogSendService::ResetForTesting();
    app_.reset();
    PlayTimeCheckService::ResetForTesting();
    VAction::ActionQueue().Clear();
    VThreadService::ResetForTesting();
    VantorMain::ResetForTesting();
    VantorConfig::ResetForTesting();
    AnalyticConfigs::ResetForTesting();
    VantorAdvertisingId::ResetForTesting();
    VDataPool::ResetForTesting();
    VDeviceInfoRepo::ResetForTesting();
    VPlayerInfoRepo::ResetCacheForTesting();
  }

  IngestServer server_;
  SdkDataFolder folder_;
  FixedClock clock_;
  std::vector<std::unique_ptr<engine::Settings>> settings_;
  std::unique_ptr<engine::Application> app_;
};

}  // namespace vantor
