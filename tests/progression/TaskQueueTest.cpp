/*
 * Checks the per-level order queues: four orders on offer, the rest waiting, and a copy of both
 * lists in the preferences. The tests call the queue manager directly and compare its lists with
 * the stored JSON, some of them across a restart. Done orders live in the game save and the lists
 * in the preferences, so a test that restarts has to prepare both. The queue is keyed by level,
 * and the tests use the shared level 50 unless they need several levels or a high one.
 */
#include "progression/ProgressionFixture.h"
#include "progression/TaskQueueManagerSimple.h"

namespace mk {
namespace {

using Ids = std::vector<std::string>;

class TaskQueueTest : public testing::ProgressionFixture {
 public:
  static constexpr int kLevel = 50;
  Ids Tasks(int n) const {
    Ids ids;
    for (int i = 1; i <= n; ++i) ids.push_back(TaskId(kLevel, i));
    return ids;
  }
  std::string T(int n) const { return TaskId(kLevel, n); }
  // Marks the order done in the save data only. The queue is not told, which is the state that
  // rebuilding and reconciling have to cope with.
  void Done(int n) { data().gameData->DoneTasks.push_back(T(n)); }
};

TEST_F(TaskQueueTest, CompletingPromotesTheFirstWaitingOrderUntilNoneWaits) {
  queues().InitializeLevelQueue(kLevel, Tasks(6));
  EXPECT_EQ(queues().GetActiveTasks(kLevel), (Ids{T(1), T(2), T(3), T(4)}));
  EXPECT_EQ(queues().GetQueuedTasks(kLevel), (Ids{T(5), T(6)}));
  EXPECT_EQ(queues().OnTaskCompleted(kLevel, T(3)), T(5));
  EXPECT_EQ(queues().GetActiveTasks(kLevel), (Ids{T(1), T(2), T(4), T(5)}));
  EXPECT_EQ(queues().OnTaskCompleted(kLevel, T(5)), T(6));
  // T(6) was the last one waiting, so nothing is promoted and the offer shrinks to three.
  EXPECT_EQ(queues().OnTaskCompleted(kLevel, T(1)), std::nullopt);
  EXPECT_EQ(queues().GetActiveTasks(kLevel), (Ids{T(2), T(4), T(6)}));
  // An id that waits but is not on offer changes nothing, and is still saved.
  prefs_->DeleteKey(TaskQueueManagerSimple::ActiveKey(kLevel));
  EXPECT_EQ(queues().OnTaskCompleted(kLevel, "0_50_99"), std::nullopt);
  EXPECT_EQ(prefs_->GetString(TaskQueueManagerSimple::ActiveKey(kLevel)),
            R"({"items":["0_50_2","0_50_4","0_50_6"]})");
}

TEST_F(TaskQueueTest, RebuildsSkipDoneOrdersAndStoreTheirListsWithoutSpaces) {
  queues().InitializeLevelQueue(kLevel, Tasks(3));
  EXPECT_EQ(queues().GetActiveTasks(kLevel).size(), 3u);
  EXPECT_TRUE(queues().GetQueuedTasks(kLevel).empty());

  for (int i = 1; i <= 3; ++i) Done(i);
  // The clear is needed before the second call, because a queue that still holds ids is kept
  // instead of being rebuilt.
  queues().ClearLevelQueue(kLevel);
  queues().InitializeLevelQueue(kLevel, Tasks(3));
  EXPECT_TRUE(queues().GetActiveTasks(kLevel).empty());
  EXPECT_EQ(prefs_->GetString(TaskQueueManagerSimple::ActiveKey(kLevel)), R"({"items":[]})");
  EXPECT_EQ(prefs_->GetString(TaskQueueManagerSimple::QueuedKey(kLevel)), R"({"items":[]})");
  // A level without a queue reads as empty, and neither asking for its tasks nor completing one
  // creates a queue for it.
  EXPECT_TRUE(queues().GetActiveTasks(999).empty());
  EXPECT_EQ(queues().OnTaskCompleted(999, T(1)), std::nullopt);
  EXPECT_FALSE(queues().HasQueue(999));
}

TEST_F(TaskQueueTest, AQueueWithIdsLeftIsNotRebuiltFromADifferentList) {
  queues().InitializeLevelQueue(kLevel, Tasks(6));
  // With the saved key removed first, its return would reveal that the second call had written
  // something.
  prefs_->DeleteKey(TaskQueueManagerSimple::ActiveKey(kLevel));
  queues().InitializeLevelQueue(kLevel, {"x", "y"});
  EXPECT_EQ(queues().GetActiveTasks(kLevel).front(), T(1));
  EXPECT_FALSE(prefs_->HasKey(TaskQueueManagerSimple::ActiveKey(kLevel)));  // nothing saved
}

TEST_F(TaskQueueTest, ClearingALevelWithoutAQueueStillDeletesItsKeys) {
  // Level 77 gets its keys straight in the preferences and no queue in memory, so the clear cannot
  // depend on finding one.
  prefs_->SetString(TaskQueueManagerSimple::ActiveKey(77), R"({"items":["a"]})");
  prefs_->SetString(TaskQueueManagerSimple::QueuedKey(77), R"({"items":[]})");
  queues().ClearAllQueues();
  queues().ClearLevelQueue(77);
  EXPECT_FALSE(prefs_->HasKey(TaskQueueManagerSimple::ActiveKey(77)));
  EXPECT_FALSE(prefs_->HasKey(TaskQueueManagerSimple::QueuedKey(77)));
}

TEST_F(TaskQueueTest, StoredQueuesOfEveryLevelLoadAndABadOneIsSkippedAlone) {
  auto store = [&](int level, const char* active, const char* queued) {
    prefs_->SetString(TaskQueueManagerSimple::ActiveKey(level), active);
    prefs_->SetString(TaskQueueManagerSimple::QueuedKey(level), queued);
  };
  store(7, R"({"items":["a","b","c","d","e","f"]})", R"({"items":[]})");  // more than four: as stored
  // One unreadable list drops the whole level, including its valid waiting list, while the levels
  // after it still load.
  store(8, "not json", R"({"items":["z"]})");
  store(9, R"({})", R"({"items":["q"]})");  // a record without a list leaves that list empty
  store(101, R"({"items":["0_101_2"]})", R"({"items":["0_101_3"]})");
  store(150, R"({"items":["0_150_1"]})", R"({"items":[]})");
  // Done ids are filtered when the queues load: of a to f, c goes and five stay on offer, since
  // the load does not cut the list to four.
  data().gameData->DoneTasks.push_back("c");
  // Both stores are written before the restart: the done list is in the save file, the queue lists
  // are in the preferences.
  data().SaveData(false);
  prefs_->Save();
  Restart();
  EXPECT_EQ(queues().GetActiveTasks(7), (Ids{"a", "b", "d", "e", "f"}));  // done ids dropped
  EXPECT_FALSE(queues().HasQueue(8));
  EXPECT_TRUE(queues().GetActiveTasks(9).empty());
  EXPECT_EQ(queues().GetQueuedTasks(9), Ids{"q"});
  EXPECT_EQ(queues().GetActiveTasks(101), Ids{"0_101_2"});
  EXPECT_EQ(queues().GetQueuedTasks(101), Ids{"0_101_3"});
  EXPECT_EQ(queues().GetActiveTasks(150), Ids{"0_150_1"});
}

TEST_F(TaskQueueTest, ReconcilingPutsLostOrdersBackInListOrderAndTopsTheOfferUp) {
  // Each case gives the lists before and after. In the first, T(2) is done, which leaves 1, 3 and
  // 4 on offer; T(5) moves up and T(6) goes on waiting. In the third, 1 and 2 are done and only
  // T(3) is queued; 4, 5 and 6 are put back, and all four fit on the offer.
  struct Case {
    const char* name;
    Ids active, queued;
    std::vector<int> done;
    Ids wantActive, wantQueued;
  } cases[] = {
      {"a done id on offer is replaced",
       {T(1), T(2), T(3), T(4)},
       {T(5), T(6)},
       {2},
       {T(1), T(3), T(4), T(5)},
       {T(6)}},
      {"an order missing from both lists returns in list order",
       {T(1), T(2), T(3), T(4)},
       {T(6)},
       {},
       {T(1), T(2), T(3), T(4)},
       {T(5), T(6)}},
      {"an empty offer is refilled", {}, {T(3)}, {1, 2}, {T(3), T(4), T(5), T(6)}, {}},
      {"a full queue is left alone",
       {T(1), T(2), T(3), T(4)},
       {T(5), T(6)},
       {},
       {T(1), T(2), T(3), T(4)},
       {T(5), T(6)}},
  };
  for (const auto& c : cases) {
    data().gameData->DoneTasks.clear();
    for (int n : c.done) Done(n);
    // The queue is assembled by hand, since InitializeLevelQueue would not produce these damaged
    // states.
    queues().levelQueues[kLevel] = LevelTaskQueue(kLevel);
    queues().levelQueues[kLevel].activeTasks = c.active;
    // Takes done ids off the offer first, as loading does, so reconciling starts with the gap it
    // has to fill.
    std::erase_if(queues().levelQueues[kLevel].activeTasks,
                  [&](const std::string& id) { return data().IsDoneTask(id); });
    queues().levelQueues[kLevel].queuedTasks = c.queued;
    queues().ReconcileLevelQueue(kLevel, Tasks(6));
    EXPECT_EQ(queues().GetActiveTasks(kLevel), c.wantActive) << c.name;
    EXPECT_EQ(queues().GetQueuedTasks(kLevel), c.wantQueued) << c.name;
  }
}

TEST_F(TaskQueueTest, ALevel101QueueIsReadBackAfterARestart) {
  beforeLoad_ = [this] { AddLevel(101, 6); };
  // The hook is also called at once because this run needs the level now; the restart calls it
  // again, before the save is loaded.
  beforeLoad_();
  data().gameData->Level = 101;
  data().ReSetListGameCurrentTasks();
  // Completing the order in the queue and listing it as done are separate steps, and the test does
  // both. Order 5 then fills the place of order 2.
  queues().OnTaskCompleted(101, TaskId(101, 2));
  data().gameData->DoneTasks.push_back(TaskId(101, 2));
  data().SaveData(false);
  Restart();
  EXPECT_EQ(queues().GetActiveTasks(101),
            (Ids{TaskId(101, 1), TaskId(101, 3), TaskId(101, 4), TaskId(101, 5)}));
}

}  // namespace
}  // namespace mk
