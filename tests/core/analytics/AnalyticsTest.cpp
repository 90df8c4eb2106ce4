/*
 * Checks which analytics events and SDK records the game's log calls produce, and how the JSON
 * lines service writes them to disk. The controller under test gets a fake analytics service that
 * collects events and properties in memory, while hooks supply the player's level, device, task
 * and language. Resource and level records take a second path through a static queue, which holds
 * them until a receiver is installed. Since the services, hooks, queue and folder paths are
 * global, the tests set them first and put them back afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/analytics/AnalyticsNames.h"
#include "core/analytics/VantorAnalyticController.h"
#include "core/analytics/VantorRecordQueue.h"
#include "core/config/FakeAnalytics.h"
#include "core/config/FirebaseServiceController.h"
#include "core/util/Utils.h"
#include "platform/Application.h"
#include "platform/ContentFolder.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "support/TempFolder.h"
#include "support/TestServices.h"

namespace mk {
namespace {

// A remote config without any values. It reports its dependencies as unavailable and calls back at
// once, so no test waits for a network or depends on a fetched setting.
class NoRemote final : public IRemoteConfigService {
 public:
  void CheckDependencies(std::function<void(DependencyStatus)> done) override {
    done(DependencyStatus::UnavailableOther);
  }
  void Fetch(std::chrono::seconds, std::function<void(FetchResult)> done) override { done({}); }
  void Activate() override {}
  std::optional<std::string> GetValue(std::string_view) const override { return std::nullopt; }
};

class AnalyticsTest : public ::testing::Test {
 protected:
  // The fakes and hooks are installed before the component is created, so whatever it reads on
  // starting already comes from them.
  void SetUp() override {
    engine::ContentFolder::SetPath(content_.Path());
    // Only the id "tester" is listed as a test device. The fixture's default id is "player", so
    // events are not held back unless a test changes device_.
    std::ofstream(content_ / "test_ids.json") << R"({"ids":["tester"]})";
    VantorRecordQueue::Reset();
    FirebaseServiceController::SetRemoteConfigService(std::make_shared<NoRemote>());
    FirebaseServiceController::SetAnalyticsService(analytics_);
    auto& hooks = TestServices::Get();
    hooks.playerLevel = [] { return 6; };
    // The hook reads device_ at the time of the call, so a test can change device halfway by
    // assigning the member. The task hook below works the same way with task_.
    hooks.deviceUniqueId = [this] { return device_; };
    hooks.lastCurrentTaskId = [this] { return task_; };
    hooks.currentLanguageName = [] { return "English"; };
    firebase_ = engine::GameObject::Create("Firebase")->AddComponent<FirebaseServiceController>();
  }
  // The hooks capture this fixture and the services are held in static places, so they are
  // replaced before the fixture goes away. The content path is cleared while the temporary folder
  // still exists.
  void TearDown() override {
    TestServices::Install();
    FirebaseServiceController::SetRemoteConfigService(nullptr);
    FirebaseServiceController::SetAnalyticsService(nullptr);
    engine::ContentFolder::SetPath({});
    VantorRecordQueue::Reset();
  }

  // Declared first, so the application exists before SetUp creates the game object and is
  // destroyed after the other members.
  engine::Application app_;
  TempFolder content_;
  std::shared_ptr<FakeAnalytics> analytics_ = std::make_shared<FakeAnalytics>();
  FirebaseServiceController* firebase_ = nullptr;
  std::string device_ = "player";
  std::string task_ = "0_2_3";
};

TEST_F(AnalyticsTest, EarnAndSpendSendTheEventAndAResourceRecord) {
  firebase_->LogEarn(CurrencyName::gem, 30, EarnSource::gem_earn_login);
  firebase_->LogSpend(CurrencyName::coin, 120, SpendSource::coin_spend_unlock_decor);

  // The size is asserted and not merely expected, because the lines below index into the list.
  ASSERT_EQ(analytics_->events.size(), 2u);
  const auto& earn = analytics_->events[0];
  EXPECT_EQ(earn.name, "earn_virtual_currency");
  EXPECT_EQ(std::get<std::string>(*earn.Find("virtual_currency_name")), "gem");
  EXPECT_EQ(std::get<std::int64_t>(*earn.Find("value")), 30);
  EXPECT_EQ(std::get<std::string>(*earn.Find("item_name")), "gem_earn_login");
  EXPECT_EQ(analytics_->events[1].name, "spend_virtual_currency");

  // The SDK's resource records wait until the SDK is up (their fields: VantorSdkBridgeTest).
  const auto records = VantorRecordQueue::Pending();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].event, "v_sdk_resource_data");
  EXPECT_EQ(records[1].event, "v_sdk_resource_data");

  // The SDK takes the waiting records over when it installs its receiver.
  std::vector<std::string_view> received;
  // Installing the receiver hands over both waiting records within the call. A later record goes
  // straight to it, which is why the queue is still empty after LevelLog.
  VantorRecordQueue::SetReceiver([&received](const PendingVantorRecord& r) { received.push_back(r.event); });
  EXPECT_EQ(received.size(), 2u);
  VantorAnalyticController::LevelLog(3);
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[2], "v_sdk_level_data");
  EXPECT_TRUE(VantorRecordQueue::Pending().empty());
}

TEST_F(AnalyticsTest, TestDevicesSkipOnlyTheFunnelAndAdEvents) {
  device_ = "tester";
  firebase_->LogAdsShow("gift");
  firebase_->LogAdsView("gift");
  firebase_->LogUserGuideByStep(GuideStep::kGameStart);
  firebase_->LogEarn(CurrencyName::coin, 5, EarnSource::coin_earn_reward);
  firebase_->LogEventBoosterUsed("209_4_1");
  // Of the five calls made as a test device only the earn arrives; the ad, guide and booster calls
  // leave no event.
  ASSERT_EQ(analytics_->events.size(), 1u);
  EXPECT_EQ(analytics_->events[0].name, "earn_virtual_currency");

  device_ = "player";
  firebase_->LogAdsView("gift");
  // The 6 comes from the playerLevel hook, not from an argument of the call.
  EXPECT_EQ(std::get<std::int64_t>(*analytics_->events.back().Find("level_name")), 6);
  firebase_->LogUserGuideByStep(GuideStep::kGameStart);
  EXPECT_EQ(std::get<std::string>(*analytics_->events.back().Find("source_user_guide")), "1_game_start");
}

// The save text contains the user id "secret", so finding that word in an event would mean part of
// the save was sent. The device id is compared as a whole value.
TEST_F(AnalyticsTest, SaveTextsAndDeviceIdsAreNotSent) {
  const std::string saveText = "{\"userID\":\"secret\",\"Level\":3}";
  firebase_->LogErrorDeserializeData(saveText, "unexpected end");
  firebase_->LogUsingBackUpData(saveText);
  for (const auto& event : analytics_->events) {
    for (const auto& parameter : event.parameters) {
      // Parameter values are variants, and only the string ones can carry text, so numbers are
      // passed over.
      if (const auto* text = std::get_if<std::string>(&parameter.value)) {
        EXPECT_EQ(text->find("secret"), std::string::npos) << event.name;
        EXPECT_NE(*text, device_) << event.name;
      }
    }
  }
  ASSERT_EQ(analytics_->events.size(), 2u);
  EXPECT_EQ(analytics_->events[0].name, "ErrorDeserializeData");
  EXPECT_EQ(std::get<std::string>(*analytics_->events[0].Find("item_name")), "unexpected end");
  // The length is sent in place of the text: 29 for this save.
  EXPECT_EQ(std::get<std::int64_t>(*analytics_->events[0].Find("value")),
            static_cast<std::int64_t>(saveText.size()));
  EXPECT_EQ(analytics_->events[1].name, "UsingBackUpData");
}

TEST_F(AnalyticsTest, PurchaseOnTaskNamesTheLastCurrentTask) {
  firebase_->LogEventIAPOnTask("pack_1");
  ASSERT_EQ(analytics_->properties.size(), 1u);
  EXPECT_EQ(analytics_->properties[0].first, "task_played");
  EXPECT_EQ(analytics_->properties[0].second, "0_2_3");
  EXPECT_EQ(std::get<std::string>(*analytics_->events.back().Find("level_name")), "0_2_3");
  // With no current task there is nothing to name, so the second purchase sets no property and the
  // list stays at one entry. The two calls together leave two events.
  task_.clear();
  firebase_->LogEventIAPOnTask("pack_1");
  EXPECT_EQ(analytics_->properties.size(), 1u);
  EXPECT_EQ(analytics_->events.size(), 2u);
}

TEST_F(AnalyticsTest, AStampOutsideTheCalendarIsReportedAndReadsAsTheEpoch) {
  // 1e300 seconds is far beyond what a date can hold, so both helpers fall back to the epoch.
  // 86400 seconds is exactly one day and converts normally. The three calls together leave a
  // single report.
  EXPECT_EQ(ToolHelper::ConvertFromUnixTime(1e300), ToolHelper::Epoch());
  EXPECT_EQ(Utils::ConvertFromUnixTime(1e300), ToolHelper::Epoch());
  EXPECT_EQ(ToolHelper::ConvertFromUnixTime(86400), ToolHelper::Epoch() + std::chrono::days{1});
  ASSERT_EQ(analytics_->events.size(), 1u);
  EXPECT_EQ(analytics_->events[0].name, "ErrorConvertFromUnixTime");
}

TEST(JsonLinesAnalyticsTest, WritesOneLinePerEventToTheDataFolderAndTheWatchers) {
  TempFolder data;
  // The folder is set before the service is made, so that its file lands in the temporary folder.
  engine::DataFolder::SetPath(data.Path());
  {
    JsonLinesAnalyticsService service;
    std::vector<std::string> watched;
    const int id = service.AddWatcher([&watched](const std::string& line) { watched.push_back(line); });
    service.LogEvent(
        "earn_virtual_currency",
        {{"virtual_currency_name", std::string("gem")}, {"value", std::int64_t{30}}, {"ratio", 0.5}});
    service.SetUserProperty("task_played", "0_1_1");
    // The event after this line reaches the file but no longer the watcher, hence two watched
    // lines and three lines on disk.
    service.RemoveWatcher(id);
    service.LogEvent("NoItemOnBoard", {});
    ASSERT_EQ(watched.size(), 2u);
    EXPECT_EQ(
        watched[0],
        R"({"event":"earn_virtual_currency","params":{"virtual_currency_name":"gem","value":30,"ratio":0.5}})");
    EXPECT_EQ(watched[1], R"({"user_property":"task_played","value":"0_1_1"})");
  }
  std::ifstream file(data / "analytics.jsonl");
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], R"({"event":"NoItemOnBoard","params":{}})");
  engine::DataFolder::SetPath({});
}

TEST(JsonLinesAnalyticsTest, TheFileRotatesAtItsCap) {
  TempFolder data;
  engine::DataFolder::SetPath(data.Path());
  const std::string line = R"({"event":"NoItemOnBoard","params":{}})";
  {
    // The cap fits exactly three lines, each counted with its line break: 3 * (37 + 1) = 114
    // bytes.
    JsonLinesAnalyticsService service(3 * (line.size() + 1));
    for (int i = 0; i < 7; ++i) service.LogEvent("NoItemOnBoard", {});
  }
  engine::DataFolder::SetPath({});
  const auto lines = [](const std::filesystem::path& path) {
    std::ifstream file(path);
    int count = 0;
    for (std::string text; std::getline(file, text);) ++count;
    return count;
  };
  // Events 1 to 3 fill the file and the fourth moves them to the .1 file. The seventh moves events
  // 4 to 6 there in their place, so one line is in the current file, three are in the older one
  // and the first three are gone.
  EXPECT_EQ(lines(data / "analytics.jsonl"), 1);
  EXPECT_EQ(lines(data / "analytics.jsonl.1"), 3);
}

}  // namespace
}  // namespace mk
