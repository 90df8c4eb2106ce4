/*
 * Checks how FirebaseServiceController starts up and how it chooses between remote and built-in
 * table text. SetUp writes the built-in texts to a temporary folder and installs fake services and
 * hooks; StartController then creates the component and runs frames so that start-up can finish.
 * Tests change the remote values or the device identifier after that and read again, which works
 * because the controller consults them at the time of the read. The services, hooks and content
 * path are set through static calls, so TearDown has to replace them after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include "core/config/FakeAnalytics.h"
#include "core/config/FirebaseServiceController.h"
#include "core/data/ConfigRecords.h"
#include "core/data/ItemDataBase.h"
#include "core/data/TableRecords.h"
#include "core/tables/TableKeys.h"
#include "core/tables/TableRegistry.h"
#include "platform/Application.h"
#include "platform/ContentFolder.h"
#include "platform/GameObject.h"
#include "support/TempFolder.h"
#include "support/TestServices.h"

namespace mk {
namespace {

// A remote-configuration service that answers at once with what the test set.
class FakeRemoteConfig final : public IRemoteConfigService {
 public:
  DependencyStatus status = DependencyStatus::Available;
  FetchResult fetchResult{true, {}};
  std::map<std::string, std::string, std::less<>> values;
  int fetches = 0;
  int activations = 0;
  // -1 means that no fetch has happened, which keeps it apart from a requested cache age of 0.
  std::chrono::seconds lastCacheAge{-1};

  void CheckDependencies(std::function<void(DependencyStatus)> done) override { done(status); }
  void Fetch(std::chrono::seconds cacheAge, std::function<void(FetchResult)> done) override {
    ++fetches;
    lastCacheAge = cacheAge;
    done(fetchResult);
  }
  void Activate() override { ++activations; }
  std::optional<std::string> GetValue(std::string_view key) const override {
    auto it = values.find(key);
    // A missing key gives nullopt, while a key set to "" gives an empty string. The tests rely on
    // being able to set up both.
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
};

class FirebaseServiceControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ContentFolder::SetPath(content_.Path());
    WriteBuiltIn("task_data", R"([{"TaskID":"0_1_1"}])");
    WriteBuiltIn("Item_Data", R"([{"ID":"101_1_1"}])");
    WriteBuiltIn("event_pass_data", R"({"built":"in"})");
    WriteBuiltIn("version_data", R"({"androidVersion":"1.0"})");
    WriteBuiltIn("test_ids", R"({"ids":["device-a"]})");
    FirebaseServiceController::SetRemoteConfigService(remote_);
    FirebaseServiceController::SetAnalyticsService(analytics_);
    auto& hooks = TestServices::Get();
    hooks.loadData = [this](bool flag) {
      ++loads_;
      lastLoadFlag_ = flag;
    };
    // Reads device_ at each call, so a test can switch to another device after the controller has
    // started.
    hooks.deviceUniqueId = [this] { return device_; };
    hooks.playerLevel = [] { return 4; };
  }
  void TearDown() override {
    // The hooks set in SetUp capture this fixture, so they must not stay installed once it is
    // gone.
    TestServices::Install();
    FirebaseServiceController::SetRemoteConfigService(nullptr);
    FirebaseServiceController::SetAnalyticsService(nullptr);
    engine::ContentFolder::SetPath({});
  }

  void WriteBuiltIn(const std::string& key, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next read.
    std::ofstream(content_ / (key + ".json")) << text;
  }

  FirebaseServiceController* StartController() {
    auto* controller = engine::GameObject::Create("Firebase")->AddComponent<FirebaseServiceController>();
    // The fake calls back before its methods return, so a few frames are enough for the whole
    // chain of dependency check, fetch and load.
    app_.RunFrames(3);
    return controller;
  }

  engine::Application app_;
  TempFolder content_;
  std::shared_ptr<FakeRemoteConfig> remote_ = std::make_shared<FakeRemoteConfig>();
  std::shared_ptr<FakeAnalytics> analytics_ = std::make_shared<FakeAnalytics>();
  int loads_ = 0;
  bool lastLoadFlag_ = false;
  std::string device_ = "device-z";
};

TEST_F(FirebaseServiceControllerTest, EveryStartUpPathLoadsTheDataExactlyOnce) {
  struct Case {
    const char* name;
    IRemoteConfigService::DependencyStatus status;
    bool fetchSucceeds;
    int fetches;
    int activations;
    bool initialized;
  };
  using Status = IRemoteConfigService::DependencyStatus;
  // Unavailable dependencies mean no fetch at all. A failed fetch is not activated, yet the
  // controller still counts as initialized. The data has to be loaded in all three cases, or the
  // game would start without it.
  const Case cases[] = {
      {"dependencies unavailable", Status::UnavailableMissing, true, 0, 0, false},
      {"fetch failed", Status::Available, false, 1, 0, true},
      {"fetch completed", Status::Available, true, 1, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    *remote_ = FakeRemoteConfig{};
    // The fake was reset in place, so the pointer handed over in SetUp still leads to it and its
    // counters start at 0 again.
    remote_->status = c.status;
    remote_->fetchResult = {c.fetchSucceeds, c.fetchSucceeds ? "" : "offline"};
    loads_ = 0;
    auto* controller = StartController();
    // Start-up has already had its frames; these extra ones give a second load the chance to show
    // up in the count.
    app_.RunFrames(5);
    EXPECT_EQ(loads_, 1);
    EXPECT_TRUE(lastLoadFlag_);
    EXPECT_EQ(remote_->fetches, c.fetches);
    EXPECT_EQ(remote_->activations, c.activations);
    EXPECT_EQ(controller->IsInitialized(), c.initialized);
    // Without a fetch the recorded age is still -1, so it is compared only where one is expected.
    if (c.fetches) {
      EXPECT_EQ(remote_->lastCacheAge, std::chrono::seconds{0});
    }
    // Removes this case's controller so that the next case starts with none left over.
    app_.DestroyImmediate(controller->gameObject());
  }
}

TEST_F(FirebaseServiceControllerTest, EachKeyFollowsItsRule) {
  auto* controller = StartController();
  remote_->values = {{"task_data", R"([{"TaskID":"remote"}])"},
                     {"Item_Data", R"([{"ID":"remote"}])"},
                     {"event_pass_data", R"({"from":"remote"})"},
                     {"version_data", ""}};
  struct Case {
    bool testMode;
    const char* key;
    bool remote;
  };
  namespace K = TableKeys;
  // Outside test mode task_data comes from the remote side, in test mode from the built-in file.
  // Item_Data is remote in both modes and event_pass_data in neither. An empty remote version_data
  // does not hide the built-in text.
  const Case cases[] = {
      {false, K::task_data, true},        {true, K::task_data, false},        // T
      {false, K::Item_Data, true},        {true, K::Item_Data, true},         // R
      {false, K::event_pass_data, false}, {true, K::event_pass_data, false},  // B
      {false, K::version_data, false},                                        // an empty remote value
  };
  for (const auto& c : cases) {
    controller->isTestMode = c.testMode;
    const auto text = controller->GetText(c.key);
    // The word "remote" occurs in the remote texts but in none of the built-in ones, so finding it
    // tells which source was used.
    EXPECT_EQ(text.find("remote") != std::string::npos, c.remote) << text << " test mode " << c.testMode;
  }
  // Choosing the built-in text by rule, or because the remote value is empty, is not an error and
  // must not be reported.
  EXPECT_TRUE(analytics_->events.empty());
}

TEST_F(FirebaseServiceControllerTest, TestIdsAndGiftCodeFlag) {
  auto* controller = StartController();
  device_ = "device-a";
  EXPECT_TRUE(controller->IsTestDevice());
  device_ = "device-b";
  EXPECT_FALSE(controller->IsTestDevice());

  remote_->values["test_ids"] = "{}";  // 9 characters or fewer: the built-in list stays
  device_ = "device-a";
  EXPECT_TRUE(controller->IsTestDevice());
  // A usable remote list replaces the built-in one and is not added to it: device-a, listed only
  // in the built-in file, is now refused.
  remote_->values["test_ids"] = R"({"ids":["device-b"]})";
  EXPECT_FALSE(controller->IsTestDevice());
  device_ = "device-b";
  EXPECT_TRUE(controller->IsTestDevice());
  device_ = "";
  EXPECT_FALSE(controller->IsTestDevice());

  struct Case {
    std::optional<std::string> value;
    bool enabled;
  };
  // Only the exact text "1" turns the flag on. "true" is not read as a boolean, and "10" shows
  // that a matching first character is not enough.
  const Case cases[] = {{"1", true}, {"true", false}, {"", false}, {std::nullopt, false}, {"10", false}};
  for (const auto& c : cases) {
    if (c.value) {
      remote_->values["EnableGiftCodeIOS"] = *c.value;
    } else {
      // Removes what an earlier case stored, so that the key is really absent and not just empty.
      remote_->values.erase("EnableGiftCodeIOS");
    }
    EXPECT_EQ(controller->GetEnableGiftCodeIOS(), c.enabled) << c.value.value_or("(missing)");
  }
}

TEST_F(FirebaseServiceControllerTest, ABrokenRemoteTableFallsBackToItsBuiltInTextAndIsReportedOnce) {
  auto* controller = StartController();
  remote_->values["task_data"] = R"([{"TaskID":"cut short")";
  remote_->values["Item_Data"] = R"([{"ID":5}])";  // JSON, but not the shape of the table
  // Valid JSON again, but an array where this table is a single record.
  remote_->values["version_data"] = R"([1,2])";

  EXPECT_EQ(controller->GetText(TableKeys::task_data), R"([{"TaskID":"0_1_1"}])");
  EXPECT_EQ(controller->Read(TableKeys::task_data).at(0).TaskID, "0_1_1");
  // The third read of the same broken text: GetText above came first, and the later reads must
  // fall back again without another report.
  EXPECT_EQ(controller->Read(TableKeys::task_data).at(0).TaskID, "0_1_1");
  EXPECT_EQ(controller->Read(TableKeys::Item_Data).at(0).ID, "101_1_1");
  EXPECT_EQ(controller->Read(TableKeys::version_data).androidVersion, "1.0");

  // Five reads of three broken tables give three events, one per table.
  EXPECT_EQ(analytics_->Count("ErrorParseRemoteConfig"), 3);
  std::vector<std::string> reported;
  for (const auto& e : analytics_->events) reported.push_back(std::get<std::string>(*e.Find("item_name")));
  // The order is that of the first failing read of each table, not the order in which the values
  // were set.
  EXPECT_EQ(reported, (std::vector<std::string>{"task_data", "Item_Data", "version_data"}));

  // A good remote value is used as it stands.
  remote_->values["Item_Data"] = R"([{"ID":"remote"}])";
  // The earlier failure of this table does not stick: once the remote text changes to a good one,
  // it is used.
  EXPECT_EQ(controller->Read(TableKeys::Item_Data).at(0).ID, "remote");
}

TEST_F(FirebaseServiceControllerTest, MissingBuiltInTextIsEmpty) {
  auto* controller = StartController();
  EXPECT_EQ(controller->GetText(TableKeys::Milestones_Data), "");
  // The empty text is not JSON, so a typed read throws instead of returning an empty table.
  EXPECT_THROW(controller->Read(TableKeys::Milestones_Data), engine::JsonError);
}

// Every way of reading a table goes through the key's registry entry: an
// unregistered key is refused whatever the path, and each read is counted once.
TEST_F(FirebaseServiceControllerTest, AnUnregisteredKeyIsRefusedAndEachReadIsCounted) {
  auto* controller = StartController();
  // The file exists, so a refusal below comes from the missing registration and not from missing
  // text.
  WriteBuiltIn("Not_A_Table", R"({"ids":[]})");
  // Keys of the two typed readers that no folder registered.
  static constexpr MappedTableKey<std::vector<GameTask>> kUnlistedRows{"Not_A_Table"};
  static constexpr RecordTableKey<VersionApp> kUnlistedRecord{"Not_A_Table"};
  // Reads the registered key `key`, or the unregistered "Not_A_Table" when `listed` is false.
  using Read = std::function<void(bool listed)>;
  struct Path {
    const char* name;
    const char* key;  // a registered key whose built-in text fits the reader
    Read read;
  };
  // Each path takes both branches through the same reader, so the refusal and the count are
  // checked on identical code.
  const Path paths[] = {
      {"GetText", "task_data",
       [&](bool listed) { controller->GetText(listed ? TableKeys::task_data : kUnlistedRows); }},
      {"GetBuiltInText", "task_data",
       [&](bool listed) { controller->GetBuiltInText(listed ? TableKeys::task_data : kUnlistedRows); }},
      {"Read mapped", "task_data",
       [&](bool listed) { controller->Read(listed ? TableKeys::task_data : kUnlistedRows); }},
      {"Read record", "version_data",
       [&](bool listed) { controller->Read(listed ? TableKeys::version_data : kUnlistedRecord); }},
  };
  // A broken remote text falls back to the built-in one within the same read.
  remote_->values["task_data"] = R"([{"TaskID":"cut short")";
  remote_->values["version_data"] = R"([1,2])";
  auto& registry = TableRegistry::Game();
  for (const auto& path : paths) {
    try {
      path.read(false);
      // Reached only when the read returned normally. ADD_FAILURE records the failure without
      // throwing, so the remaining paths still run.
      ADD_FAILURE() << path.name << " read an unregistered key";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find("table Not_A_Table is not registered"), std::string::npos)
          << path.name;
    }
    // The registry is shared beyond this test, so its counter may already be above 0 and only the
    // difference is compared. The key must be registered, as the result of Find is dereferenced
    // here.
    const int before = registry.Find(path.key)->reads;
    path.read(true);
    EXPECT_EQ(registry.Find(path.key)->reads, before + 1) << path.name;
  }
  // The refused reads must not have added the key as a side effect.
  EXPECT_EQ(registry.Find("Not_A_Table"), nullptr);
}

}  // namespace
}  // namespace mk
