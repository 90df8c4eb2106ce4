// The board's view and tick in-process, over the real data store.

#include <gtest/gtest.h>

#include "board/BoardController.h"
#include "board/BoardViewFixture.h"
#include "board/ItemController.h"

namespace mk {
namespace {

using BoardControllerTest = testing::BoardViewFixture;

TEST_F(BoardControllerTest, CellsAreNamedByTheirPointAndHoldTheViewsOfTheRecords) {
  BoardController* board = Build(BoardParams::Main());
  EXPECT_EQ(board->itemHoldersContain->ChildCount(), 63);
  for (const auto& r : data_->gameData->IIDOnBoard) {
    engine::GameObject* cell =
        board->itemHoldersContain->FindChild(std::to_string(r.Point.X) + "_" + std::to_string(r.Point.Y));
    ASSERT_TRUE(cell) << r.Point.ToString();
    ASSERT_EQ(cell->ChildCount(), 1) << r.Point.ToString();
    EXPECT_EQ(cell->Child(0)->name(), r.ID);
  }
}

TEST_F(BoardControllerTest, TheSmallBoardIsBuiltFromTheSameViewOnItsOwnList) {
  data_->gameData->IIDOnBoard_Mini = {IngameItemData("2_1_1", {4, 4}), IngameItemData("2_1_1", {5, 0})};
  BoardController* mini = Build(BoardParams::Mini());
  EXPECT_EQ(mini->itemHoldersContain->ChildCount(), 25);
  EXPECT_EQ(mini->itemHoldersContain->FindChild("4_4")->Child(0)->name(), "2_1_1");
  EXPECT_EQ(data_->gameData->IIDOnBoard_Mini.size(), 1u) << "an off-grid record leaves the event board";
  EXPECT_FALSE(mini->itemHoldersContain->FindChild("5_0"));
}

TEST_F(BoardControllerTest, TheHintSearchesEveryFiveTicksAndWaitsForADrop) {
  data_->gameData->IIDOnBoard = {IngameItemData("2_1_1", {0, 0}), IngameItemData("2_1_1", {8, 6})};
  data_->ListGameCurrentTasks.clear();  // no order keeps them for itself
  BoardController* board = Build(BoardParams::Main());
  for (int i = 0; i < 4; ++i) board->OnTick();
  EXPECT_TRUE(board->model().icCanMerge1.empty());
  board->OnTick();
  EXPECT_EQ(board->model().icCanMerge1, data_->gameData->IIDOnBoard[0].InstanceID);
  board->model().HardKillCanMerge();
  board->model().dragging = data_->gameData->IIDOnBoard[0].InstanceID;
  for (int i = 0; i < 12; ++i) board->OnTick();
  EXPECT_TRUE(board->model().icCanMerge1.empty()) << "no search while an item is dragged";
  board->model().dragging.clear();
  board->OnTick();
  EXPECT_FALSE(board->model().icCanMerge1.empty()) << "the first tick after the drop searches";
}

TEST_F(BoardControllerTest, ThePeriodicSaveComesEveryTenTicks) {
  BoardController* board = Build(BoardParams::Main());
  std::filesystem::remove(DataFile());
  for (int i = 0; i < 9; ++i) board->OnTick();
  EXPECT_FALSE(std::filesystem::exists(DataFile()));
  board->OnTick();
  EXPECT_TRUE(std::filesystem::exists(DataFile()));
}

}  // namespace
}  // namespace mk
