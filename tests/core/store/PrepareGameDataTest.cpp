/*
 * Runs PrepareGameData on a new store and checks that the configuration it loads ends up in the
 * static event holders and in the store's own tables. A recording remote config service supplies
 * chosen texts and logs the requested keys, which exposes both the loading order and the fallback
 * to built-in text. The service has to be installed before the store is created, and its log is
 * cleared just before the call under test.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "core/store/StoreFixture.h"
#include "events/daily_reward/DailyRewardEventServices.h"
#include "events/endless/EndlessEventServices.h"
#include "events/merge/MergeEventServices.h"
#include "events/pass/PassEventServices.h"
#include "events/rank/RankEventServices.h"
#include "events/spin/SpinEventServices.h"

namespace mk {
namespace {

// A reachable service that records which keys are asked, in order.
class RecordingRemoteConfig final : public IRemoteConfigService {
 public:
  // The transparent comparator lets find() take the string_view key without building a string.
  std::map<std::string, std::string, std::less<>> values;
  // Mutable because GetValue is const in the interface yet has to log each request.
  mutable std::vector<std::string> asked;
  void CheckDependencies(std::function<void(DependencyStatus)> done) override {
    done(DependencyStatus::Available);
  }
  // Reports success at once, within the call, so no test has to wait for a fetch.
  void Fetch(std::chrono::seconds, std::function<void(FetchResult)> done) override { done({true, {}}); }
  void Activate() override {}
  std::optional<std::string> GetValue(std::string_view key) const override {
    asked.emplace_back(key);
    auto it = values.find(key);
    // An unknown key gives no value instead of an empty text; the key is logged either way.
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
};

class PrepareGameDataTest : public testing::StoreFixture {};

TEST_F(PrepareGameDataTest, EventHoldersLoadInOrderEachFromItsTextAndABrokenRemoteTextFallsBack) {
  auto remote = std::make_shared<RecordingRemoteConfig>();
  // This text is present but cannot be parsed, unlike the keys with no remote value at all. The
  // spin text below is valid and has to win over the built-in one.
  remote->values["event_merge_data"] = "{not json";
  remote->values["event_spin_data"] = R"({"active":true,"level":3})";
  FirebaseServiceController::SetRemoteConfigService(remote);
  auto& data = NewStore();
  // Drops requests made while the store was being created, so the order below belongs to
  // PrepareGameData alone.
  remote->asked.clear();
  data.PrepareGameData();

  const std::vector<std::string> eventKeys = {
      "event_pass2_data",       "item_event_endless_data", "item_key_endless_data", "event_endless_data",
      "item_event_pass2_data",  "item_event_pass_data",    "item_event_rank_data",  "event_rank2_data",
      "item_event_rank2_data",  "item_event_spin_data",    "event_spin_data",       "event_merge_data",
      "item_daily_reward_data", "event_daily_reward_data"};
  std::vector<std::string> asked;
  // Keys outside the event list are ignored, and direct repeats collapse into one, so a holder may
  // ask for its key twice in a row. Returning to an earlier key after another one still adds an
  // entry and fails the comparison.
  for (const auto& key : remote->asked) {
    if (std::find(eventKeys.begin(), eventKeys.end(), key) != eventKeys.end() &&
        (asked.empty() || asked.back() != key)) {
      asked.push_back(key);
    }
  }
  EXPECT_EQ(asked, eventKeys);

  EXPECT_EQ(ConfigWrapperMergeEvent::GetPercentTicket(), 10);  // built-in text after the broken remote one
  EXPECT_EQ(EventSpinDataController::GetLevelUnlockEvent(), 3);
  EXPECT_EQ(ConfigWrapperRankEvent::GetLevelOpenEvent(), 9);
  EXPECT_FLOAT_EQ(ConfigWrapperRankEvent::GetPercentSpawnTicket(), 0.2f);
  EXPECT_TRUE(ConfigWrapperRankEvent::GetActiveEvent());
  EXPECT_EQ(EventRankDataController::LifeTime(), 604800);
  EXPECT_EQ(EventRankDataController::numPackLifeTime(), 3600);
  EXPECT_EQ(EventPassDataController::GetLevelOpenEvent(), 8);
  EXPECT_EQ(ItemEventPassDataController::ItemEventPass().size(), 30u);
  EXPECT_NE(ConfigWrapperItemEventPassController::instance().GetItemEventPassData(0), nullptr);
  // An index below the first row gives null instead of reading outside the table.
  EXPECT_EQ(ConfigWrapperItemEventPassController::instance().GetItemEventPassData(-1), nullptr);
  EXPECT_FALSE(ConfigWrapperItemEventRank::Rows().empty());
  EXPECT_FALSE(ItemEventSpinDataController::Slots().empty());
  EXPECT_FALSE(ItemEventDailyRewardDataController::Days().empty());
  EXPECT_TRUE(ConfigWrapperKeyEventEndless::Table().IsLoaded());

  // Nothing is on offer until the events are built.
  EXPECT_FALSE(NewEventPassController::CanDisplayEventPass());
  EXPECT_FALSE(EventRank2TicketSystem::IsEventRank2Active());
  EXPECT_FALSE(EventMergeController::CanDisplayEventMerge());
  EXPECT_FALSE(EventSpinController::CanDisplayPack());
  EXPECT_FALSE(EventDailyRewardController::CanDisplayPack());
  EXPECT_FALSE(EventEndlessController::CanDisplayPack());
}

TEST_F(PrepareGameDataTest, TheTablesOfTheStoreAreFilled) {
  auto& data = NewStore();
  data.PrepareGameData();
  // Only presence is checked, so rows can be added or changed in the tables without touching this
  // test.
  EXPECT_FALSE(data.ListGameTasks.empty());
  EXPECT_FALSE(data.MilestonesDatas.empty());
  EXPECT_FALSE(data.DiscoveryList.empty());
  EXPECT_FALSE(data.DiscoveryRewards.empty());
  EXPECT_FALSE(data.itemsConfig.empty());
  EXPECT_GT(data.DoubleBubbleConfig.UnlockLevelID, 0);
}

}  // namespace
}  // namespace mk
