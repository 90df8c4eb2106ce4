/*
 * Gives store tests a DataController over a temporary folder, with a fixed time and seed and no
 * remote configuration. The constructor points the process-wide services at the fixture's own
 * members, and the destructor detaches them before those members are destroyed. A test calls
 * Loaded() for a complete start, or NewStore() to drive the loading steps itself. Calling either
 * again acts as a restart, because the files and preferences stay while the application is
 * replaced.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "core/config/FakeAnalytics.h"
#include "core/config/FirebaseServiceController.h"
#include "core/store/DataController.h"
#include "core/util/ToolHelper.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/LocalClock.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "support/TempFolder.h"
#include "support/TestServices.h"

namespace mk::testing {

// A remote-configuration service that is never reachable: every table is its built-in text.
class OfflineRemoteConfig final : public IRemoteConfigService {
 public:
  // Answers before returning, as Fetch does, so a caller gets its result without any frame having
  // to run.
  void CheckDependencies(std::function<void(DependencyStatus)> done) override {
    done(DependencyStatus::UnavailableOther);
  }
  void Fetch(std::chrono::seconds, std::function<void(FetchResult)> done) override {
    done({false, "offline"});
  }
  void Activate() override {}
  std::optional<std::string> GetValue(std::string_view) const override { return std::nullopt; }
};

// A data store in its own data folder with the built-in tables, a fixed clock
// and seed, and analytics kept for assertions.
class StoreFixture : public ::testing::Test {
 public:
  static engine::LocalClock::LocalTime StartTime() {
    using namespace std::chrono;
    // 10:00:00 on 1 March 2027, which tests may rely on in file names: it becomes the stamp
    // 20270301-100000 on saves that are set aside.
    return engine::LocalClock::LocalTime{sys_days{2027y / March / 1}.time_since_epoch() + hours{10}};
  }

  StoreFixture()
      : settings_(engine::Settings::LoadFrom(std::filesystem::path(MK_SOURCE_DATA_DIR) / "settings.json",
                                             dir_ / "no-user-settings.json", {})),
        clock_(StartTime()) {
    engine::DataFolder::SetPath(dir_.Path());
    engine::Settings::SetCurrent(&settings_);
    engine::LocalClock::SetCurrent(&clock_);
    engine::Random::InitState(7);
    OpenPrefs();
    FirebaseServiceController::SetRemoteConfigService(std::make_shared<OfflineRemoteConfig>());
    FirebaseServiceController::SetAnalyticsService(analytics_);
    TestServices::Install();
  }

  ~StoreFixture() override {
    // The application goes first, while the services that its objects may still use are current.
    app_.reset();
    FirebaseServiceController::SetRemoteConfigService(nullptr);
    FirebaseServiceController::SetAnalyticsService(nullptr);
    TestServices::Install();
    engine::PreferenceStore::SetCurrent(nullptr);
    engine::LocalClock::SetCurrent(nullptr);
    engine::Settings::SetCurrent(nullptr);
    engine::DataFolder::SetPath({});
  }

  // On a repeated call the new store opens before the assignment destroys the old one. The current
  // pointer has to be set again each time, since it would otherwise still refer to the old store.
  void OpenPrefs() {
    prefs_ = std::make_unique<engine::PreferenceStore>(dir_ / "prefs.sqlite3");
    engine::PreferenceStore::SetCurrent(prefs_.get());
  }

  // A fresh run: a new application and a new data store over the same folder.
  DataController& NewStore() {
    // Without this reset the new application would be built while the old one still exists, since
    // an assignment destroys the old value last. References returned earlier should not be used
    // after this point.
    app_.reset();
    app_ = std::make_unique<engine::Application>();
    auto* data = engine::GameObject::Create("DataController")->AddComponent<DataController>();
    app_->RunFrames(1);
    return *data;
  }

  DataController& Loaded() {
    auto& data = NewStore();
    data.PrepareGameData();
    data.LoadLocalData();
    return data;
  }

  static double Now() { return ToolHelper::ConvertToUnixTimeNow(); }
  std::filesystem::path DataFile() const { return dir_ / "data.dat"; }
  std::filesystem::path BackUpFile() const { return dir_ / "dataBackUp.dat"; }

  // Declared before settings_, whose initializer already needs the folder's path. Members are
  // destroyed in reverse order, so the folder also outlives the open preference database.
  TempFolder dir_;
  engine::Settings settings_;
  engine::TestLocalClock clock_;
  std::unique_ptr<engine::PreferenceStore> prefs_;
  std::shared_ptr<FakeAnalytics> analytics_ = std::make_shared<FakeAnalytics>();
  std::unique_ptr<engine::Application> app_;
};

}  // namespace mk::testing
