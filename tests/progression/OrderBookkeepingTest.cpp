/*
 * Checks that the several records of a player's orders stay in step: the current ids in the save,
 * the rows built from them, the active and queued lists kept in preferences, and the done ids.
 * StartLevel puts the game on a made-up level with a chosen number of orders, the tests then
 * finish orders or spoil a list, and Restart shows what a load brings back. Messages and analytics
 * events are counted as well, because a next order must be announced once.
 */
#include "progression/ProgressionFixture.h"

namespace mk {
namespace {

using Ids = std::vector<std::string>;

class OrderBookkeepingTest : public testing::ProgressionFixture {
 public:
  static constexpr int kLevel = 40;
  // The level is added now and also kept in beforeLoad_, so the same level can be added again
  // around a load. The level and the emptied lists must be in place before the last two calls,
  // which rebuild the rows and the queue.
  void StartLevel(int orders) {
    beforeLoad_ = [this, orders] { AddLevel(kLevel, orders); };
    beforeLoad_();
    data().gameData->Level = kLevel;
    data().gameData->CurrentTasks.clear();
    data().gameData->IIDOnBoard.clear();
    PutOnBoard("5_1_1");  // a board is never empty in a valid save
    data().ReSetListGameCurrentTasks();
    data().ReCheckGameTask();
  }
  const GameTask& Row(int n) { return *data().GetGameTaskData(TaskId(kLevel, n)); }
  int StartsReported(const std::string& id) {
    int n = 0;
    for (const auto& e : analytics_->events) {
      const auto* task = e.Find("TaskID");
      if (e.name != "level_start" || !task) continue;
      if (const auto* text = std::get_if<std::string>(task); text && *text == id) ++n;
    }
    return n;
  }
  // Serves both id lists and row lists: if constexpr drops the branch that would not compile for
  // T, and a match adds 1 as a bool.
  template <class T>
  static int Occurrences(const std::vector<T>& list, const std::string& id) {
    int n = 0;
    for (const auto& item : list) {
      if constexpr (std::is_same_v<T, GameTask>) {
        n += item.TaskID == id;
      } else {
        n += item == id;
      }
    }
    return n;
  }
};

// The queue offers four, while CurrentTasks holds every order of the level. After the restart only
// the size of CurrentTasks is compared, so its order may differ there, but the four active ids
// must return in the same order.
TEST_F(OrderBookkeepingTest, ANewGameOffersTheFirstFourOrdersOfLevelOneAndHoldsTheRestCurrentAsALoadDoes) {
  EXPECT_EQ(queues().GetActiveTasks(1), (Ids{"0_1_1", "0_1_2", "0_1_3", "0_1_4"}));
  EXPECT_EQ(data().gameData->CurrentTasks, data().GetPlayerLevelData(1)->TaskRequire);
  Restart();
  EXPECT_EQ(data().gameData->CurrentTasks.size(), data().GetPlayerLevelData(1)->TaskRequire.size());
  EXPECT_EQ(queues().GetActiveTasks(1), (Ids{"0_1_1", "0_1_2", "0_1_3", "0_1_4"}));
}

// Of six orders, 1 to 4 are active and 5 and 6 wait. Finishing 2 frees one place and 5 takes it at
// the end, which leaves 1, 3, 4, 5 active and 6 still waiting.
TEST_F(OrderBookkeepingTest, FinishingWhileOrdersWaitBringsExactlyOneNextOrderReportedOnce) {
  StartLevel(6);
  data().OnFastFinishTask(Row(2));
  ASSERT_EQ(log_->Count(WexelMessageType::OnTaskQueueUpdated), 1);
  ASSERT_NE(log_->Last(WexelMessageType::OnTaskQueueUpdated).Get<std::string>(0), nullptr);
  EXPECT_EQ(*log_->Last(WexelMessageType::OnTaskQueueUpdated).Get<std::string>(0), TaskId(kLevel, 5));
  EXPECT_EQ(StartsReported(TaskId(kLevel, 5)), 1);
  // Every id and row at most once, after the load made the whole level current.
  for (int n = 1; n <= 6; ++n) {
    const auto id = TaskId(kLevel, n);
    EXPECT_LE(Occurrences(data().gameData->CurrentTasks, id), 1) << id;
    EXPECT_LE(Occurrences(data().ListGameCurrentTasks, id), 1) << id;
  }
  EXPECT_EQ(Occurrences(data().gameData->CurrentTasks, TaskId(kLevel, 2)), 0);
  data().SaveData(false);
  Restart();
  EXPECT_EQ(StartsReported(TaskId(kLevel, 5)), 1);  // not again in the new run
  EXPECT_EQ(queues().GetActiveTasks(kLevel),
            (Ids{TaskId(kLevel, 1), TaskId(kLevel, 3), TaskId(kLevel, 4), TaskId(kLevel, 5)}));
}

// Two orders leave nothing waiting, so neither finish brings a next order or its message. The
// second finish removes the queue together with its stored key.
TEST_F(OrderBookkeepingTest, FinishingTheLastOrderClearsTheLevelQuietly) {
  StartLevel(2);
  data().OnFastFinishTask(Row(1));
  data().OnFastFinishTask(Row(2));
  EXPECT_EQ(log_->Count(WexelMessageType::OnTaskQueueUpdated), 0);
  EXPECT_FALSE(queues().HasQueue(kLevel));
  EXPECT_FALSE(prefs_->HasKey(TaskQueueManagerSimple::ActiveKey(kLevel)));
  EXPECT_TRUE(data().gameData->CurrentTasks.empty());
  EXPECT_FLOAT_EQ(data().GetTaskLevelProgress(), 1.f);
}

TEST_F(OrderBookkeepingTest, CompletableFollowsTheBoardTheUnlockRulesAndRunningTotals) {
  StartLevel(4);
  auto& rows = data().ListGameCurrentTasks;
  // Returns a reference into the live list, so the edits below change the very rows that
  // IsCompleteTask reads; a copy would leave the checks on the old conditions.
  auto row = [&](int n) -> GameTask& {
    return *std::find_if(rows.begin(), rows.end(),
                         [&](const GameTask& t) { return t.TaskID == TaskId(kLevel, n); });
  };
  row(1).CompleteCondition = {};
  row(2).TaskType = 4;
  row(2).UnlockRequirements = {{"1", "0_9_9"}};
  // Lines of one item add up, so this order needs 2 + 1 = 3. The board gets 2 plain ones and 3
  // cobwebbed ones that do not count, which falls one short until another plain item arrives.
  row(3).CompleteCondition = {{"3_1_1", "2"}, {"3_1_1", "1"}};
  PutOnBoard("2_1_1", 5);
  PutOnBoard("3_1_1", 2);
  PutOnBoard("3_1_1", 3, ITEM_STATUS::COBWEBBED);
  EXPECT_TRUE(data().IsCompleteTask(TaskId(kLevel, 1)));
  EXPECT_FALSE(data().IsDoneTask(TaskId(kLevel, 1)));
  EXPECT_EQ(Occurrences(data().gameData->CheckFADoneTasks, TaskId(kLevel, 1)), 0);  // no lines: never listed
  EXPECT_FALSE(data().IsCompleteTask(TaskId(kLevel, 2)));  // its required order is not done
  EXPECT_FALSE(data().IsCompleteTask(TaskId(kLevel, 3)));  // 2 + 1 plain ones needed, 2 there
  PutOnBoard("3_1_1");
  EXPECT_TRUE(data().IsCompleteTask(TaskId(kLevel, 3)));
  EXPECT_EQ(Occurrences(data().gameData->CheckFADoneTasks, TaskId(kLevel, 3)), 1);
  EXPECT_TRUE(data().IsCompleteTask(TaskId(kLevel, 4)));
  EXPECT_FALSE(data().IsCompleteTask("0_1_1"));  // not current
}

TEST_F(OrderBookkeepingTest, FinishingTakesOnlyPlainItemsAndRefusesWhenTheyAreGone) {
  StartLevel(4);
  // The condition is changed on a copy. OnFinishTask works from the order it is handed, so the row
  // in the list keeps its own lines.
  GameTask order = Row(1);
  order.CompleteCondition = {{"3_1_1", "3"}, {"2_1_1", "1"}};
  PutOnBoard("3_1_1", 4);
  PutOnBoard("3_1_1", 2, ITEM_STATUS::DOUBLE_BUBBLE);
  PutOnBoard("2_1_1", 1);
  EXPECT_TRUE(data().OnFinishTask(order));
  EXPECT_EQ(data().CountItem("3_1_1", false), 1);
  EXPECT_EQ(data().CountItem("2_1_1", false), 0);
  EXPECT_EQ(
      std::count_if(data().gameData->IIDOnBoard.begin(), data().gameData->IIDOnBoard.end(),
                    [](const IngameItemData& i) { return i.ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE; }),
      2);
  // One message for each item taken: 3 of 3_1_1 and 1 of 2_1_1 make 4.
  EXPECT_EQ(log_->Count(WexelMessageType::OnItemOnBoardChange), 4);
  EXPECT_TRUE(data().IsDoneTask(order.TaskID));

  GameTask second = Row(2);
  second.CompleteCondition = {{"2_1_1", "1"}};
  const auto board = data().gameData->IIDOnBoard.size();
  EXPECT_FALSE(data().OnFinishTask(second));
  EXPECT_FALSE(data().IsDoneTask(second.TaskID));
  EXPECT_EQ(data().gameData->IIDOnBoard.size(), board);
}

TEST_F(OrderBookkeepingTest, ProgressCountsDoneOrdersAndALevelWithoutOrdersIsComplete) {
  StartLevel(4);
  data().OnFastFinishTask(Row(1));
  data().OnFastFinishTask(Row(3));
  EXPECT_FLOAT_EQ(data().GetTaskLevelProgress(), 0.5f);
  AddLevel(41, 0);
  data().gameData->Level = 41;
  EXPECT_FLOAT_EQ(data().GetTaskLevelProgress(), 1.f);
  data().gameData->Level = 99;  // no record: the top
  EXPECT_FLOAT_EQ(data().GetTaskLevelProgress(), 1.f);
}

TEST_F(OrderBookkeepingTest, ALoadRestoresOrdersThatTheStoredQueueLost) {
  StartLevel(6);
  // A queue written by an older run (or a restored backup) that forgot orders 3 and 5.
  prefs_->SetString(TaskQueueManagerSimple::ActiveKey(kLevel), R"({"items":["0_40_1","0_40_2"]})");
  prefs_->SetString(TaskQueueManagerSimple::QueuedKey(kLevel), R"({"items":["0_40_6"]})");
  data().SaveData(false);
  prefs_->Save();
  Restart();
  // The stored lists name 1, 2 and 6, so the load adds 3, 4 and 5. The active list is filled to
  // four in level order, and 5 goes ahead of 6 in the queue.
  EXPECT_EQ(queues().GetActiveTasks(kLevel), (Ids{"0_40_1", "0_40_2", "0_40_3", "0_40_4"}));
  EXPECT_EQ(queues().GetQueuedTasks(kLevel), (Ids{"0_40_5", "0_40_6"}));
}

TEST_F(OrderBookkeepingTest, ANewGameForgetsTheQueuesOfTheGameBefore) {
  queues().OnTaskCompleted(1, "0_1_2");  // the old game finished order 2 and got order 5
  data().ResetData();
  EXPECT_EQ(queues().GetActiveTasks(1), (Ids{"0_1_1", "0_1_2", "0_1_3", "0_1_4"}));
  EXPECT_EQ(data().gameData->CurrentTasks, data().GetPlayerLevelData(1)->TaskRequire);
}

TEST_F(OrderBookkeepingTest, ForceCleanupDropsDoneIdsAndIdsOfFinishedLevels) {
  AddLevel(42, 2);
  data().gameData->DoneTasks = {"0_42_1", "0_42_2", "0_1_1"};
  // 0_1_1 and 0_42_1 are done. 0_42_7 is not, but both orders of level 42 are, so whatever remains
  // of that level goes too. 0_1_2 belongs to an open level and junk to none, so they stay.
  data().gameData->CurrentTasks = {"0_1_1", "0_1_2", "0_42_1", "0_42_7", "junk"};
  data().ForceCleanupCurrentTasks();
  EXPECT_EQ(data().gameData->CurrentTasks, (Ids{"0_1_2", "junk"}));
}

}  // namespace
}  // namespace mk
