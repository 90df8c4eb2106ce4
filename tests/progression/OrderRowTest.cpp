/*
 * Drives the order row through the message bus and checks which cards it shows, in what order, and
 * what finishing one pays. Each test builds the row over a level with six orders, changes the
 * stored board directly and then sends the board message, because the fixture's helpers only edit
 * data and announce nothing. The results are read back from the row's cards and from the store.
 */
#include "progression/NewTaskUIController.h"
#include "progression/NewTaskUIItemController.h"
#include "progression/ProgressionFixture.h"

namespace mk {
namespace {

// The order row on its own, over a level of the test's own.
class OrderRowTest : public testing::ProgressionFixture {
 public:
  static constexpr int kLevel = 44;
  OrderRowTest() {
    AddLevel(kLevel, 6);
    // The level has to be in the table and current before the tasks are reset, and the reset comes
    // before Build, so the row starts on level 44's orders with an empty board.
    data().gameData->Level = kLevel;
    data().gameData->IIDOnBoard.clear();
    data().ReSetListGameCurrentTasks();
    row_ = NewTaskUIController::Build();
    app_->RunFrames(1);
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> ids;
    for (int i = 0; i < row_->TaskContainer->ChildCount(); ++i)
      ids.push_back(row_->TaskContainer->Child(i)->name());
    return ids;
  }
  void BoardChanged() {
    MessageManager::Instance()->SendMessage(Message(WexelMessageType::OnItemOnBoardChange));
  }

  NewTaskUIController* row_ = nullptr;
};

TEST_F(OrderRowTest, CardsFollowTheBoardFinishableFirstAndTheSoundPlaysOnce) {
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0_44_1", "0_44_2", "0_44_3", "0_44_4"}));
  auto* third = row_->GetNewTaskUIItemController("0_44_3");
  // No other order asks for 7_1_1; they want 2_1_1. One such item therefore makes the third card
  // alone finishable and must move it to the front.
  third->gameTask.CompleteCondition = {{"7_1_1", "1"}};
  PutOnBoard("7_1_1");
  BoardChanged();
  EXPECT_EQ(Shown().front(), "0_44_3");
  EXPECT_TRUE(third->BtnFinish->activeSelf());
  EXPECT_EQ(third->soundsPlayed, 1);
  // Unmet, then met again: the highlight restarts, the sound does not.
  data().gameData->IIDOnBoard.clear();
  BoardChanged();
  EXPECT_FALSE(third->BtnFinish->activeSelf());
  PutOnBoard("7_1_1");
  BoardChanged();
  EXPECT_TRUE(third->isDone);
  EXPECT_EQ(third->soundsPlayed, 1);
}

TEST_F(OrderRowTest, TheFinishButtonFinishesOnceAndTheNextOrderGetsACard) {
  PutOnBoard("2_1_1", 1);
  PutOnBoard("9_9_9");  // keeps the board from being empty
  BoardChanged();
  auto* first = row_->GetNewTaskUIItemController("0_44_1");
  ASSERT_TRUE(first->BtnFinish->activeSelf());
  const int coins = data().Gold();
  // Both clicks land before a frame runs, while the completion is still waiting, so gold must rise
  // by 5 and not by 10.
  first->OnBtnFinishClick();
  first->OnBtnFinishClick();
  app_->RunFrames(12);  // the completion waits a tenth of a second
  EXPECT_EQ(data().Gold(), coins + 5);
  EXPECT_TRUE(data().IsDoneTask("0_44_1"));
  EXPECT_EQ(row_->GetNewTaskUIItemController("0_44_1"), nullptr);
  EXPECT_NE(row_->GetNewTaskUIItemController("0_44_5"), nullptr);
  // Six orders, four on offer: with the first gone, the fifth takes its place and the sixth still
  // waits.
  EXPECT_EQ(row_->taskItemControllers.size(), 4u);
}

TEST_F(OrderRowTest, TheRowLeavesTheBusWhenThePlayerLeavesTheBoard) {
  auto* bus = MessageManager::Instance();
  // Sums the row's entries over the three message types, so one subscription to each gives 3.
  const auto subscribed = [&] {
    int n = 0;
    for (auto type : {WexelMessageType::OnItemOnBoardChange, WexelMessageType::OnTaskQueueUpdated,
                      WexelMessageType::OnBackToMergeScene}) {
      for (auto* s : bus->Subscribers(type)) n += s == row_;
    }
    return n;
  };
  EXPECT_EQ(subscribed(), 3);
  bus->SendMessage(Message(WexelMessageType::OnBackToMergeScene));
  EXPECT_EQ(subscribed(), 0);
}

}  // namespace
}  // namespace mk
