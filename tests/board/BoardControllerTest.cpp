// The board's view and tick in-process, over the real data store.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "board/BoardController.h"
#include "board/BoardViewFixture.h"
#include "board/ItemController.h"
#include "core/config/FirebaseServiceController.h"
#include "core/config/HttpRemoteConfig.h"
#include "platform/GameObject.h"
#include "support/RemoteConfigServer.h"
#include "support/TestServices.h"

namespace mk {
namespace {

using BoardControllerTest = testing::BoardViewFixture;

TEST_F(BoardControllerTest, CellsAreNamedByTheirPointAndHoldTheViewsOfTheRecords) {
  BoardController* board = Build(BoardParams::Main());
  // The main board has 9 rows of 7 cells. Cells without a record are built too.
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
  // The small board is 5 by 5, so its rows end at 4 and the record at (5, 0) has no cell.
  data_->gameData->IIDOnBoard_Mini = {IngameItemData("2_1_1", {4, 4}), IngameItemData("2_1_1", {5, 0})};
  BoardController* mini = Build(BoardParams::Mini());
  EXPECT_EQ(mini->itemHoldersContain->ChildCount(), 25);
  EXPECT_EQ(mini->itemHoldersContain->FindChild("4_4")->Child(0)->name(), "2_1_1");
  EXPECT_EQ(data_->gameData->IIDOnBoard_Mini.size(), 1u) << "an off-grid record leaves the event board";
  EXPECT_FALSE(mini->itemHoldersContain->FindChild("5_0"));
}

TEST_F(BoardControllerTest, TheHintSearchesEveryFiveTicksAndWaitsForADrop) {
  // Two equal items in opposite corners are the sole pair, so a hint can name nothing else. The
  // ticks below are counted from the build, and the search falls on the fifth.
  data_->gameData->IIDOnBoard = {IngameItemData("2_1_1", {0, 0}), IngameItemData("2_1_1", {8, 6})};
  data_->ListGameCurrentTasks.clear();  // no order keeps them for itself
  BoardController* board = Build(BoardParams::Main());
  for (int i = 0; i < 4; ++i) board->OnTick();
  EXPECT_TRUE(board->model().icCanMerge1.empty());
  board->OnTick();
  EXPECT_EQ(board->model().icCanMerge1, data_->gameData->IIDOnBoard[0].InstanceID);
  // Clears the hint just found; otherwise the emptiness checked after the drag would prove
  // nothing.
  board->model().HardKillCanMerge();
  board->model().dragging = data_->gameData->IIDOnBoard[0].InstanceID;
  // Twelve ticks pass the five-tick mark twice. The search stays due during the drag instead of
  // starting its count again, so one tick after the drop is enough.
  for (int i = 0; i < 12; ++i) board->OnTick();
  EXPECT_TRUE(board->model().icCanMerge1.empty()) << "no search while an item is dragged";
  board->model().dragging.clear();
  board->OnTick();
  EXPECT_FALSE(board->model().icCanMerge1.empty()) << "the first tick after the drop searches";
}

// The remote tables can arrive after the board is up; the data load that
// follows replaces the player record. The board then ticks, plays and redraws
// on the record loaded, never on the one the load freed.
TEST_F(BoardControllerTest, ABoardHeldAcrossASlowRemoteLoadWorksOnTheRecordTheLoadBrings) {
  data_->gameData->IIDOnBoard = {IngameItemData("2_1_1", {0, 0}), IngameItemData("2_1_1", {0, 1})};
  // Two records go to disk and the list in memory is then emptied. If the board shows two records
  // later, they can have come from nowhere but the load.
  data_->SaveData(true);
  data_->gameData->IIDOnBoard.clear();
  BoardController* board = Build(BoardParams::Main());
  EXPECT_TRUE(board->model().Records().empty());

  // The reply is held back for 300 ms, so the board is up and ticking well before the tables
  // arrive.
  RemoteConfigServer server(nlohmann::json{{"test_ids", R"({"ids":[]})"}}, std::chrono::milliseconds(300));
  HttpRemoteConfig::Options options;
  // The setting has the form key=url; the text after the first equals sign is the address.
  options.url = server.Setting().substr(server.Setting().find('=') + 1);
  FirebaseServiceController::SetRemoteConfigService(std::make_shared<HttpRemoteConfig>(options));
  int loads = 0;
  // Stands in for the game's data load: it counts the calls and reads the save again, which
  // replaces the player record under the live board.
  TestServices::Get().loadData = [&](bool) {
    ++loads;
    data_->LoadLocalData();
  };
  // A start of its own: the configuration the data store read its tables through goes first.
  if (auto* live = FirebaseServiceController::Existing()) app_->DestroyImmediate(live->gameObject());
  engine::GameObject::Create("Firebase")->AddComponent<FirebaseServiceController>();
  // The board ticks all the while the reply is on its way.
  for (int frame = 0; frame < 20000 && loads == 0; ++frame) {
    app_->RunFrame(0.f);
    if (frame % 50 == 0) board->OnTick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(loads, 1);
  for (int i = 0; i < 3; ++i) board->OnTick();
  app_->RunFrames(2);
  ASSERT_EQ(board->model().Records().size(), 2u);
  // Compares addresses, not contents: the model must work on the list inside the new record, as an
  // equal copy would lose later moves.
  EXPECT_EQ(&board->model().Records(), &data_->gameData->IIDOnBoard);
  EXPECT_EQ(board->itemHoldersContain->FindChild("0_1")->ChildCount(), 1);
  // The id is copied because the merge below removes a record from this list.
  const auto first = data_->gameData->IIDOnBoard[0].InstanceID;
  EXPECT_EQ(board->model().Release(first, Point(0, 1)), ReleaseOutcome::Merge);
  EXPECT_EQ(data_->gameData->IIDOnBoard.size(), 1u);
}

TEST_F(BoardControllerTest, ThePeriodicSaveComesEveryTenTicks) {
  BoardController* board = Build(BoardParams::Main());
  // With the file removed, its mere existence later shows that a save was made.
  std::filesystem::remove(DataFile());
  for (int i = 0; i < 9; ++i) board->OnTick();
  EXPECT_FALSE(std::filesystem::exists(DataFile()));
  board->OnTick();
  EXPECT_TRUE(std::filesystem::exists(DataFile()));
}

}  // namespace
}  // namespace mk
