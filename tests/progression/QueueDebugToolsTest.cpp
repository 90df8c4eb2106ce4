/*
 * Checks the queue debug components against a prepared level: what their refresh counts, and that
 * their clearing and cleaning calls change nothing here. The constructor sets up the level, the
 * current tasks and one done task, and each test then adds the components to an object and calls
 * them directly.
 */
#include "platform/GameObject.h"
#include "progression/ProgressionFixture.h"
#include "progression/QueueDebugTools.h"
#include "support/LogCapture.h"

namespace mk {
namespace {

class QueueDebugToolsTest : public testing::ProgressionFixture {
 public:
  QueueDebugToolsTest() {
    // The base class has already booted once, so the level goes in through the hook and the game
    // boots again, which puts it in the tables before the save is loaded.
    beforeLoad_ = [this] { AddLevel(kLevel, 6); };
    Restart();
    data().gameData->Level = kLevel;
    data().gameData->CurrentTasks = {TaskId(kLevel, 1), TaskId(1, 1), "0_x_1"};
    data().gameData->DoneTasks = {TaskId(1, 1)};
    data().ReSetListGameCurrentTasks();
  }
  static constexpr int kLevel = 44;
};

TEST_F(QueueDebugToolsTest, TheWatchersReadTheQueueAndTheCurrentTasks) {
  auto* go = engine::GameObject::Create("Debug");
  auto* queue = go->AddComponent<TaskQueueDebugger>();
  queue->Refresh();
  EXPECT_EQ(queue->currentLevel, kLevel);
  EXPECT_TRUE(queue->hasPlayerLevelData);
  EXPECT_EQ(queue->totalTasksInLevel, 6);
  // The level's six orders split into four on offer and two waiting.
  EXPECT_EQ(queue->activeTasks, 4);
  EXPECT_EQ(queue->queuedTasks, 2);
  data().gameData->CurrentTasks = {TaskId(kLevel, 1), TaskId(1, 1), "0_x_1"};
  auto* tasks = go->AddComponent<CurrentTasksCleanup>();
  tasks->Refresh();
  EXPECT_EQ(tasks->totalCurrentTasks, 3);
  EXPECT_EQ(tasks->completedTasks, 1);
  EXPECT_EQ(tasks->orphanedTasks, 0) << "level 1 still has open tasks; \"0_x_1\" names no level";
}

TEST_F(QueueDebugToolsTest, EveryRepairIsRefusedOffATestDevice) {
  // Gives the clearing calls a level 5 key to delete, so its survival shows they were refused.
  prefs_->SetString("TaskQueue_Active_5", "0_5_1");
  data().gameData->CurrentTasks = {TaskId(kLevel, 1), TaskId(1, 1), "0_x_1"};
  LogCapture logs;
  auto* go = engine::GameObject::Create("Debug");
  go->AddComponent<ClearQueueData>()->ClearAllQueueData();
  go->AddComponent<ClearQueueData>()->ClearLevel5QueueData();
  go->AddComponent<CurrentTasksCleanup>()->ForceCleanup();
  go->AddComponent<TaskQueueDebugger>()->PrintDebugInfo();
  EXPECT_TRUE(prefs_->HasKey("TaskQueue_Active_5"));
  EXPECT_EQ(data().gameData->CurrentTasks.size(), 3u);
  EXPECT_FALSE(logs.Contains(engine::LogLevel::Info, "=== TASK QUEUE DEBUG INFO ==="));
}

}  // namespace
}  // namespace mk
