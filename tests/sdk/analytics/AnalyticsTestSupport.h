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
#include "platform/LoadStages.h"
#include "platform/Settings.h"
#include "sdk/analytics/AnalyticConfig.h"
#include "sdk/analytics/LogSendService.h"
#include "sdk/core/VTime.h"
#include "sdk/analytics/PlayTimeCheckService.h"
#include "sdk/core/VAction.h"
#include "sdk/core/VDataPool.h"
#include "sdk/core/VDeviceInfoRepo.h"
#include "sdk/core/VGameObj.h"
#include "sdk/core/VPlayerInfoRepo.h"
#include "sdk/core/VThreadService.h"
#include "sdk/core/VantorAdvertisingId.h"
#include "sdk/core/VantorConfig.h"
#include "sdk/core/VantorMain.h"

namespace vantor {

// A local ingest and A/B server on 127.0.0.1 that records every request and
// answers each path as told (200 and the success text by default).
class IngestServer {
 public:
  struct Received {
    std::string path;
    std::string body;
    std::map<std::string, std::string> headers;
  };
  struct Reply {
    int status = 200;
    std::string body;
  };

  IngestServer() {
    server_.set_keep_alive_max_count(1);  // no idle connection holds up the server's stop
    server_.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~IngestServer() {
    Release();
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  void SetReply(const std::string& path, Reply reply) {
    std::lock_guard guard(mutex_);
    replies_[path] = std::move(reply);
  }
  // Requests to `path` wait until Release (a slow reply).
  void Hold(const std::string& path) {
    std::lock_guard guard(mutex_);
    held_ = path;
  }
  void Release() {
    std::lock_guard guard(mutex_);
    held_.reset();
    released_.notify_all();
  }

  std::vector<Received> Requests(const std::string& path) const {
    std::lock_guard guard(mutex_);
    std::vector<Received> found;
    for (const auto& r : received_) {
      if (r.path == path) found.push_back(r);
    }
    return found;
  }
  std::size_t Count(const std::string& path) const { return Requests(path).size(); }

 private:
  void Handle(const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    Received r{req.path, req.body, {}};
    for (const auto& [name, value] : req.headers) r.headers[name] = value;
    received_.push_back(std::move(r));
    released_.wait(lock, [&] { return held_ != req.path; });
    Reply reply{200, req.path.find("batch") != std::string::npos ? R"({"successCount":1,"failCount":0})"
                                                                 : "Request processed successfully."};
    if (auto it = replies_.find(req.path); it != replies_.end()) reply = it->second;
    res.status = reply.status;
    res.set_content(reply.body, "application/json");
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::optional<std::string> held_;
  std::map<std::string, Reply> replies_;
  std::vector<Received> received_;
};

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
// fixed clock (2026-12-27 10:00 local, UTC+2), a fake monotonic clock, fixed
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
    PlayTimeCheckService::SetMonotonicSource([this] { return monotonicNanos_.load(); });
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

  // Advances both clocks.
  void Advance(std::chrono::milliseconds by) {
    clock_.clock().Advance(by);
    monotonicNanos_ += std::chrono::duration_cast<std::chrono::nanoseconds>(by).count();
  }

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
  std::atomic<std::int64_t> monotonicNanos_{1'000'000'000'000};
  std::unique_ptr<engine::Application> app_;
};

}  // namespace vantor
