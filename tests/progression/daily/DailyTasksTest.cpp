// The daily orders' draws, replacements and expiry over small tables of the
// test's own, with a seeded random source.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "progression/ProgressionFixture.h"
#include "progression/daily/DailyBoot.h"
#include "progression/daily/DailyTasksManager.h"

namespace mk {
namespace {

using namespace std::chrono_literals;

// Tests share the one manager behind Instance(), while the drawn orders live in the save data. A
// row's place in the manager's list and its id both follow the order in which a test adds rows,
// and several tests rely on that.
class DailyTasksTest : public testing::ProgressionFixture {
 public:
  DailyTasksTest() {
    RegisterDaily();
    data().gameData->Level = 30;
    // The level's orders need nothing, unless a test says otherwise.
    data().ListGameCurrentTasks.clear();
    daily().ListDailyGameTask.clear();
  }
  // Instance() is static, so a callback left on it could still be called once this test's data is
  // gone.
  ~DailyTasksTest() override { daily().onOrdersChanged = nullptr; }

  static DailyTasksManager& daily() { return *DailyTasksManager::Instance(); }
  std::vector<KeyValue>& orders() { return data().gameData->ListCurrentDailyTasks; }

  // A row of group `group` at step `set` asking for one `item`; its id is "2_<group>_<n>".
  DailyGameTask& Row(int group, int set, const std::string& item = "2_1_1", int unlock = 1, int limit = 3600,
                     std::vector<KeyValue> rewards = {{"Coin", "5"}}) {
    DailyGameTask row;
    // The number counts the group's rows from 1 whatever their step, because a missing map entry
    // starts at 0: the third row of group 1 is "2_1_3" even at step 1.
    row.GameTask.TaskID = "2_" + std::to_string(group) + "_" + std::to_string(++ids_[group]);
    row.GameTask.TaskType = 1;
    row.GameTask.CompleteCondition = {{item, "1"}};
    row.GameTask.Rewards = std::move(rewards);
    row.ItemType = group;
    row.LevelUnlock = unlock;
    row.SetNo = set;
    row.TimeLimit = limit;
    daily().ListDailyGameTask.push_back(row);
    // This is the list's own copy, so a change through it reaches the draws.
    return daily().ListDailyGameTask.back();
  }
  // Steps 1..top for `group`, one row each.
  void Steps(int group, int top, const std::string& item = "2_1_1") {
    // In a group that had no rows, step s gets the id ending in s.
    for (int s = 1; s <= top; ++s) Row(group, s, item);
  }
  // The level's current orders ask for `item`.
  void LevelNeeds(const std::string& item) {
    GameTask task;
    task.TaskID = "0_30_99";
    task.CompleteCondition = {{item, "1"}};
    data().ListGameCurrentTasks.push_back(task);
  }
  // The lookup's result is dereferenced unchecked, so the key must be in the table.
  int SetOf(const KeyValue& kv) { return daily().GetDailyGameTaskData(kv.Key)->SetNo; }

  std::map<int, int> ids_;
};

TEST_F(DailyTasksTest, StartStepsFollowTheGroupsTopStep) {
  Steps(1, 5);
  Steps(2, 12);
  Steps(3, 6);
  std::set<int> starts2, starts3;
  // If the three starts are equally likely, sixty draws miss one of them with odds of about 1 in
  // 10 billion.
  for (int i = 0; i < 60; ++i) {
    daily().ResetDailyTask();
    // An ASSERT, because the lines below index three entries. They come in group order.
    ASSERT_EQ(orders().size(), 3u);
    EXPECT_EQ(SetOf(orders()[0]), 1) << "a group topping at 5 starts at step 1";
    starts2.insert(SetOf(orders()[1]));
    starts3.insert(SetOf(orders()[2]));
  }
  EXPECT_EQ(starts2, (std::set<int>{7, 8, 9}));
  EXPECT_EQ(starts3, (std::set<int>{1, 2, 3}));
}

// The last two cases are the ends of the range: finishing step 12 gives step 12 again and letting
// step 1 expire gives step 1 again.
TEST_F(DailyTasksTest, FinishingStepsUpAndExpiryStepsDownWithinOneAndTwelve) {
  Steps(1, 12);
  struct Case {
    int from;
    bool done;
    int to;
  } cases[] = {{5, true, 6}, {5, false, 4}, {12, true, 12}, {1, false, 1}};
  for (const auto& c : cases) {
    // Steps() put step s at index s - 1, and with one row per step the replacement is certain.
    orders() = {KeyValue(daily().ListDailyGameTask[c.from - 1].GameTask.TaskID, "0")};
    EXPECT_TRUE(daily().ResetDailyTask1Type(orders()[0].Key, c.done));
    ASSERT_EQ(orders().size(), 1u);
    EXPECT_EQ(SetOf(orders()[0]), c.to) << "from " << c.from << (c.done ? " finished" : " expired");
    // The stamp goes from "0" to the current time, which proves a replacement even where the id
    // stays the same. The comparison needs a clock that stands still between the two reads.
    EXPECT_DOUBLE_EQ(std::stod(orders()[0].Value), DailyTasksManager::Now());
  }
}

// Chains are compared, not items: the level asks for 2_1_2 and group 1 for 2_1_1, yet group 1 is
// left out. Group 3 unlocks at 31, one above the fixture's level.
TEST_F(DailyTasksTest, GroupsOnTheLevelsChainsAreLeftOutAndLockedGroupsWait) {
  Steps(1, 3, "2_1_1");  // the level's orders need chain 2
  Steps(2, 3, "3_1_1");
  Row(3, 1, "3_1_1", /*unlock=*/31);
  LevelNeeds("2_1_2");
  daily().ResetDailyTask();
  ASSERT_EQ(orders().size(), 1u);
  EXPECT_EQ(daily().GetDailyGameTaskData(orders()[0].Key)->ItemType, 2);
  // Step 2 of group 2 needs chain 2 now: the finished order leaves the list.
  daily().ListDailyGameTask[4].GameTask.CompleteCondition = {{"2_1_1", "1"}};
  // Index 4 is group 2's step 2, after three rows of group 1. The order stood at step 1, so
  // finishing it looks at that row alone, finds it barred and returns false.
  EXPECT_FALSE(daily().ResetDailyTask1Type(orders()[0].Key, true));
  EXPECT_TRUE(orders().empty());
}

TEST_F(DailyTasksTest, ARewardTheLevelNeedsIsPreferred) {
  LevelNeeds("5_1_1");
  // The rows ask for chains 2 and 3 while the level needs chain 5, so no group is left out and the
  // reward alone decides.
  Row(1, 1, "2_1_1");
  Row(1, 1, "2_1_2");
  Row(1, 1, "2_1_3", 1, 3600, {{"5_1_1", "1"}});
  Row(1, 1, "2_1_4", 1, 3600, {{"5_1_1", "1"}});
  Row(2, 1, "3_1_1");
  for (int i = 0; i < 20; ++i) {
    daily().ResetDailyTask();
    ASSERT_EQ(orders().size(), 2u) << "every group still gets its order";
    EXPECT_EQ(orders()[0].Key, "2_1_3") << "the first preferred candidate wins a draw";
  }
  // A replacement prefers a reward of a needed type, at random among them.
  Row(1, 2, "2_1_1");
  // These two rows get the ids 2_1_6 and 2_1_7. Their rewards are on the chain of the needed 5_1_1
  // without being that item, and 2_1_5 has a plain coin reward.
  Row(1, 2, "2_1_1", 1, 3600, {{"5_1_2", "1"}});
  Row(1, 2, "2_1_1", 1, 3600, {{"5_1_3", "1"}});
  std::set<std::string> picks;
  // Each turn puts the step 1 order back, so every replacement is drawn from step 2.
  for (int i = 0; i < 30; ++i) {
    orders() = {KeyValue("2_1_3", "0")};
    daily().ResetDailyTask1Type("2_1_3", true);
    picks.insert(orders()[0].Key);
  }
  EXPECT_EQ(picks, (std::set<std::string>{"2_1_6", "2_1_7"}));
}

TEST_F(DailyTasksTest, NewGroupsJoinOnlyBelowSixOrders) {
  // Groups 1 to 5 are open at level 30; 6 and 7 open together at 31 and compete for the one free
  // place.
  for (int g = 1; g <= 7; ++g) Row(g, 1, "3_1_1", g <= 5 ? 1 : 31);
  daily().ResetDailyTask();
  ASSERT_EQ(orders().size(), 5u);
  data().gameData->Level = 31;
  daily().CheckNewDailyUnlock();
  EXPECT_EQ(orders().size(), 6u) << "with 5 orders each new group adds one, up to six";
  Row(8, 1, "3_1_1", 31);
  daily().CheckNewDailyUnlock();
  EXPECT_EQ(orders().size(), 6u) << "with six orders nothing is added";
}

TEST_F(DailyTasksTest, ExpiryAtLoadLooksAtEveryEntryAndDropsUnknownIds) {
  Row(1, 1, "3_1_1", 1, 100);  // 2_1_1, the only row of group 1: an expired one leaves
  Row(2, 1, "3_1_1", 1, 100);  // 2_2_1
  Row(3, 1, "3_1_1", 1, 100);  // 2_3_1
  Row(4, 1, "3_1_1", 1, 0);    // 2_4_1, no time at all
  // Read once, so that all stamps and the checks below share the same moment.
  const double now = DailyTasksManager::Now();
  const auto stamp = [&](double ago) { return std::to_string(now - ago); };
  orders() = {KeyValue("2_1_1", stamp(200)), KeyValue("2_2_1", stamp(200)), KeyValue("9_9_9", stamp(0)),
              KeyValue("2_3_1", stamp(10)), KeyValue("2_4_1", stamp(0))};
  // Two expired entries in a row, the first removed: the second is still replaced.
  daily().ListDailyGameTask[0].SetNo = 3;  // 2_1_1 expires to step 2, which group 1 lacks
  // Of five entries, 2_1_1 goes for want of a step 2 row and 9_9_9 for want of any row, which
  // leaves three in their old order.
  daily().CheckDailyTaskTimeOut();
  ASSERT_EQ(orders().size(), 3u);
  EXPECT_EQ(orders()[0].Key, "2_2_1");
  EXPECT_DOUBLE_EQ(std::stod(orders()[0].Value), now) << "replaced by itself at step 1, drawn anew";
  EXPECT_EQ(orders()[1].Key, "2_3_1");
  // Compared as text: an entry still running keeps its stamp untouched.
  EXPECT_EQ(orders()[1].Value, stamp(10)) << "not expired";
  EXPECT_EQ(orders()[2].Key, "2_4_1");
  EXPECT_DOUBLE_EQ(std::stod(orders()[2].Value), now) << "a limit of 0 reads as run out";
  EXPECT_TRUE(DailyTasksManager::IsTimedOut(daily().ListDailyGameTask[3], now, now));
}

TEST_F(DailyTasksTest, TheNewDayDrawsAgainAndClearsTheEnergyBought) {
  Steps(1, 3, "3_1_1");
  data().gameData->BuyEnergyByGem = 4;
  orders() = {KeyValue("2_1_3", "0")};
  // The old order at step 3 has no say in the new draw: a group topping at 3 starts at step 1,
  // whose only row is 2_1_1.
  daily().ResetNewDayData();
  EXPECT_EQ(data().gameData->BuyEnergyByGem, 0);
  ASSERT_EQ(orders().size(), 1u);
  EXPECT_EQ(orders()[0].Key, "2_1_1");
  // Here the whole item id counts, so 3_1_2 on the same chain does not match.
  EXPECT_TRUE(daily().DailyTaskConditionContainItem("3_1_1"));
  EXPECT_FALSE(daily().DailyTaskConditionContainItem("3_1_2"));
}

TEST_F(DailyTasksTest, TheShippedTableGivesEveryUnlockedGroupAnOrderAtEveryLevel) {
  daily().PrepareGameData();
  for (int level = 4; level <= 30; ++level) {
    data().gameData->Level = level;
    // Both lists are emptied before the level's orders are rebuilt, so nothing carries over from
    // the level before.
    data().gameData->DoneTasks.clear();
    data().gameData->CurrentTasks.clear();
    data().ReSetListGameCurrentTasks();
    std::set<int> groups;
    for (const auto& row : daily().ListDailyGameTask) {
      // The set counts a group once however many of its rows are unlocked.
      if (row.LevelUnlock <= level) groups.insert(row.ItemType);
    }
    daily().ResetDailyTask();
    EXPECT_EQ(orders().size(), groups.size()) << "level " << level;
  }
}

}  // namespace
}  // namespace mk
