// The restaurant's task list and the task detail popup with its claim.

#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/render/Backend.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"
#include "progression/ProgressionFixture.h"
#include "progression/restaurant/TaskDetailPanel.h"
#include "progression/restaurant/TaskPanelController.h"
#include "progression/tutorial/TutorialCatalogue.h"
#include "ui/popup/BasePanel.h"

namespace mk {
namespace {

// Checks how the task list orders and marks its rows, and how claiming a finished order changes
// the board, the gold, the queues and the save. The fixture prepares one level, the tests edit its
// orders in place, and then they spawn a real panel or call the claim directly. The live task
// list, the saved board and the level's queue are separate stores, and a claim has to keep them in
// step.
constexpr int kLevel =
    47;  // a level of the test's own (past the built-in ones): six orders, four on offer, two waiting

class TaskPanelTest : public testing::ProgressionFixture {
 public:
  // The level is added before the player is moved to it, and the task list is rebuilt last,
  // because the rebuild picks the orders on offer from the level's data. Orders 5 and 6 stay in
  // the queue.
  TaskPanelTest() {
    beforeLoad_ = [this] { AddLevel(kLevel, 6); };
    beforeLoad_();
    data().gameData->Level = kLevel;
    data().gameData->CurrentTasks.clear();
    data().gameData->IIDOnBoard.clear();
    PutOnBoard("5_1_1");
    data().ReSetListGameCurrentTasks();
    backend_ = engine::render::MakeHeadlessBackend(1080, 1920);
  }
  ~TaskPanelTest() override {
    TutorialCatalogue::RegisterBuiltIn();  // the catalogue is the process's: give back its own templates
    BasePanel::ClearStack();
  }

  // Returns a reference into the live list, so a change made through it reaches the panel. The
  // reference dies when that list is rebuilt or grows. An unknown number records a failure and
  // falls back to the first entry, which needs a non-empty list.
  GameTask& Task(int n) {
    for (auto& task : data().ListGameCurrentTasks) {
      if (task.TaskID == TaskId(kLevel, n)) return task;
    }
    ADD_FAILURE() << "task " << n << " is not current";
    return data().ListGameCurrentTasks.front();
  }
  std::vector<std::string> RowIds(const TaskPanelController& panel) {
    std::vector<std::string> ids;
    for (auto* row : panel.taskItemControllers) ids.push_back(row->gameTask.TaskID);
    return ids;
  }

  std::unique_ptr<engine::render::Backend> backend_;
};

TEST_F(TaskPanelTest, TheLevelTaskComesFirstThenTheFinishableRowsThenTheRestInOrder) {
  ASSERT_EQ(data().ListGameCurrentTasks.size(), 4u);
  // Order 2 wants two of 3_1_1 and the board gets one, so its row reads "1/2" and offers the go
  // button.
  Task(2).CompleteCondition = {{"3_1_1", "2"}};
  PutOnBoard("3_1_1");  // one of the two
  Task(3).CompleteCondition = {{"4_1_1", "1"}};
  PutOnBoard("4_1_1");  // finishable
  Task(4).TaskType = 4;
  // The wanted level sits under key "2". It is 48 while the player is at 47, so the row leads the
  // list although it can't be finished.
  Task(4).UnlockRequirements = {{"2", std::to_string(kLevel + 1)}};
  auto* panel = TaskPanelController::Spawn();
  app_->RunFrames(1);
  EXPECT_EQ(RowIds(*panel), (std::vector<std::string>{TaskId(kLevel, 4), TaskId(kLevel, 3), TaskId(kLevel, 1),
                                                      TaskId(kLevel, 2)}));
  TaskItemController* half = panel->GetTaskItemController(TaskId(kLevel, 2));
  ASSERT_TRUE(half);
  EXPECT_FALSE(half->finishable);
  EXPECT_FALSE(half->BtnFinish->gameObject()->activeSelf());
  EXPECT_TRUE(half->BtnGo->gameObject()->activeSelf());
  engine::GameObject* cell = half->Content->FindChild("Item_3_1_1");
  ASSERT_TRUE(cell);
  auto* count = cell->GetComponentInChildren<engine::ui::Text>();
  ASSERT_TRUE(count);
  EXPECT_EQ(count->text, "1/2");
  EXPECT_TRUE(panel->GetTaskItemController(TaskId(kLevel, 3))->BtnFinish->gameObject()->activeSelf());
  TaskItemController* level = panel->GetTaskItemController(TaskId(kLevel, 4));
  EXPECT_EQ(level->txtTaskDes->text, std::to_string(kLevel + 1));
  EXPECT_FALSE(level->finishable) << "the next level is not reached yet";
  EXPECT_FALSE(level->goType1->activeSelf());
  EXPECT_TRUE(data().showPopup);
  panel->OnHide();
  EXPECT_FALSE(data().showPopup) << "the list clears the popup flag when it closes";
}

TEST_F(TaskPanelTest, ALevelTaskAtItsLevelIsFinishable) {
  Task(1).TaskType = 5;
  // The row must show the 47 under key "2", not the 3 under key "1". Reaching 47 exactly is
  // enough.
  Task(1).UnlockRequirements = {{"1", "3"}, {"2", std::to_string(kLevel)}};
  auto* panel = TaskPanelController::Spawn();
  TaskItemController* row = panel->GetTaskItemController(TaskId(kLevel, 1));
  ASSERT_TRUE(row);
  EXPECT_TRUE(row->finishable);
  EXPECT_EQ(row->txtTaskDes->text, std::to_string(kLevel));
  EXPECT_EQ(RowIds(*panel).front(), TaskId(kLevel, 1));
}

TEST_F(TaskPanelTest, ClaimingTakesTheItemsCompletesTheTaskPromotesTheNextAndPays) {
  // A copy, because the claim drops the task from the list, and the second claim below still needs
  // its data.
  const GameTask task = Task(1);
  PutOnBoard("2_1_1");
  const int gold = data().Gold();
  const std::size_t board = data().gameData->IIDOnBoard.size();
  ASSERT_EQ(queues().GetQueuedTasks(kLevel).front(), TaskId(kLevel, 5));
  ASSERT_TRUE(TaskDetailPanel::Claim(task));
  EXPECT_TRUE(data().IsDoneTask(task.TaskID));
  EXPECT_EQ(data().gameData->IIDOnBoard.size(), board - 1) << "the item left the saved board";
  EXPECT_EQ(data().Gold(), gold + 5);
  EXPECT_TRUE(data().IsInCurrentTask(TaskId(kLevel, 5))) << "the first waiting task moves up";
  EXPECT_FALSE(data().IsInCurrentTask(task.TaskID));
  EXPECT_TRUE(std::filesystem::exists(DataFile()));
  EXPECT_FALSE(TaskDetailPanel::Claim(task)) << "a claimed task is not paid twice";
  EXPECT_EQ(data().Gold(), gold + 5);

  // A task still waiting in the queue is taken out of it and never shows as a card.
  GameTask waiting = *data().GetGameTaskData(TaskId(kLevel, 6));
  // Order 5 has moved up by now, so order 6 is the one still queued. Listing it by hand makes it
  // claimable while it waits. It needs its own 2_1_1, since the first claim used one up.
  data().ListGameCurrentTasks.push_back(waiting);  // listed in the restaurant
  PutOnBoard("2_1_1");
  ASSERT_TRUE(TaskDetailPanel::Claim(waiting));
  const auto queued = queues().GetQueuedTasks(kLevel);
  EXPECT_EQ(std::count(queued.begin(), queued.end(), waiting.TaskID), 0);
  const auto active = queues().GetActiveTasks(kLevel);
  EXPECT_EQ(std::count(active.begin(), active.end(), waiting.TaskID), 0);
}

TEST_F(TaskPanelTest, AClaimWithoutTheItemsChangesNothing) {
  const GameTask task = Task(2);  // its 2_1_1 is not on the board
  const auto before = data().gameData->DoneTasks;
  EXPECT_FALSE(TaskDetailPanel::Claim(task));
  EXPECT_EQ(data().gameData->DoneTasks, before);
  EXPECT_TRUE(data().IsInCurrentTask(task.TaskID));
}

TEST_F(TaskPanelTest, TheDetailOffersTheClaimOnlyWhenTheBoardHoldsTheItemsAndTheClaimStartsItsTutorialOnce) {
  GameTask& task = Task(1);
  // Renaming in place keeps the order's conditions under an id that has a follow-up tutorial. The
  // two pushes below go to other containers, so the reference stays valid.
  task.TaskID = "0_2_1";  // the task that opens the restaurant's decoration
  data().ListGameTasks.push_back(task);
  data().gameData->CurrentTasks.push_back(task.TaskID);
  auto* waiting = TaskDetailPanel::Spawn(task);
  EXPECT_FALSE(waiting->claimBtn->gameObject()->activeSelf());
  EXPECT_TRUE(waiting->playBtn->gameObject()->activeSelf());
  waiting->OnClickClose();
  app_->RunFrames(40);

  PutOnBoard("2_1_1");
  std::vector<std::string> started;
  // Recorders replace three templates, so a wrong follow-up would show too. They refer to the
  // local vector, which is why the fixture's destructor must put the built-in templates back.
  for (const char* id : {"13000000", "15000000", "17000000"})
    TutorialCatalogue::Register(id, [&started, id] { started.push_back(id); });
  auto* panel = TaskDetailPanel::Spawn(task);
  ASSERT_TRUE(panel->claimBtn->gameObject()->activeSelf());
  panel->OnClickClaim();
  panel->OnClickClaim();  // a second press while the claim runs
  // Thirty frames are half a second at 60 a second, short of the wait. The fifty below make it 80,
  // about 1.33 seconds, which is past it.
  app_->RunFrames(30);
  EXPECT_TRUE(started.empty()) << "the tutorial waits a second after the claim";
  EXPECT_TRUE(data().IsDoneTask("0_2_1"));
  app_->RunFrames(50);
  EXPECT_EQ(started, std::vector<std::string>{"13000000"});
  EXPECT_TRUE(data().IsDoneTutorial("13000000"));
  EXPECT_EQ(TaskDetailPanel::FollowUpTutorial("0_2_1"), "") << "once only";
}

}  // namespace
}  // namespace mk
