/*
 * Checks the board's grid arithmetic and its bookkeeping: searches for free cells and neighbours,
 * the recording of items, the mending of a saved board, and lookups by id. A point is row then
 * column, and the tests show that occupancy is worked out from the records, so placing a record is
 * enough to take a cell. The same model serves the main board of 9 by 7 and the small one of 5 by
 * 5. The fixture's board, queue and environment show what the model changed.
 */
#include <gtest/gtest.h>

#include "board/BoardRules.h"
#include "board/FakeBoardEnvironment.h"

namespace mk::test {
namespace {

// One search for the nearest free cell; no expected point means that the search finds nothing.
struct RingCase {
  const char* name;
  Point from;
  std::vector<Point> free;  // every other cell is taken
  std::optional<Point> expected;
};

TEST(BoardGridTest, NearestFreeCellFollowsTheRingOrder) {
  // Cells are searched in square rings around the start, the row below first. From the corner (0,
  // 0), (1, 1) therefore beats (0, 1) although it lies diagonally. From (8, 6) the cell (0, 0) is
  // found in ring 8, the larger of the two distances.
  const std::vector<RingCase> cases = {
      {"row below first", {4, 3}, {{5, 3}, {3, 3}, {4, 4}}, Point{5, 3}},
      {"column right and row above before column left", {4, 3}, {{3, 3}, {4, 2}}, Point{3, 3}},
      {"ring 1 order from the corner", {0, 0}, {{0, 1}, {1, 1}}, Point{1, 1}},
      {"corner goes down first", {0, 0}, {{0, 1}, {1, 0}}, Point{1, 0}},
      {"far ring", {8, 6}, {{0, 0}}, Point{0, 0}},
      {"full board", {4, 3}, {}, std::nullopt},
      {"the point itself is never a candidate", {4, 3}, {{4, 3}, {2, 3}}, Point{2, 3}},
  };
  for (const auto& c : cases) {
    BoardFixture f;
    f.FillExcept(c.free);
    // The start cell holds the dragged item's record in the real game; here
    // it stays as the case says.
    EXPECT_EQ(f.model.GetEmptyItemHolderNearest(c.from), c.expected) << c.name;
  }
}

TEST(BoardGridTest, FreeCellsComeFromTheRecordsAndIgnoreOffGridPoints) {
  BoardFixture f;
  // An index is row times 7 plus column, so (0, 7) would give 7, the index of (1, 0). All three
  // points must be refused by their coordinates before an index is made from them, which leaves
  // all 63 cells free.
  f.Put("2_1_1", {999, 999});
  f.Put("2_1_1", {-1, 3});
  f.Put("2_1_1", {0, 7});  // would alias cell (1, 0) by index
  EXPECT_EQ(f.model.FreeIndices().size(), 63u);
  f.FillExcept({{1, 0}});
  ASSERT_EQ(f.model.FreeIndices(), std::vector<int>{7});
  EXPECT_EQ(f.model.GetRandomEmptyItemHolder(), (Point{1, 0}));
  f.Put("2_1_1", {1, 0});
  EXPECT_FALSE(f.model.GetRandomEmptyItemHolder());
}

TEST(BoardGridTest, NeighboursInTheirOrderAndOnlyOnTheGrid) {
  BoardFixture f;
  // GetNeighbor10Point gives the cells that share a side, GetNeighborsPoint also the diagonal
  // ones. Both go by row and then column, and cells beyond the edge are left out.
  EXPECT_EQ(f.model.GetNeighbor10Point({4, 3}), (std::vector<Point>{{3, 3}, {4, 2}, {4, 4}, {5, 3}}));
  EXPECT_EQ(f.model.GetNeighbor10Point({0, 0}), (std::vector<Point>{{0, 1}, {1, 0}}));
  EXPECT_EQ(f.model.GetNeighborsPoint({8, 6}), (std::vector<Point>{{7, 5}, {7, 6}, {8, 5}}));
  EXPECT_EQ(f.model.GetNeighborsPoint({4, 3}).size(), 8u);
}

TEST(BoardGridTest, TheSmallBoardIsTheSameModelWithItsOwnSize) {
  BoardFixture f(BoardParams::Mini());
  EXPECT_EQ(f.model.CellCount(), 25);
  // With 5 columns, (4, 4) is 4 x 5 + 4 = 24, and index 7 is row 1, column 2.
  EXPECT_EQ(f.model.Index({4, 4}), 24);
  EXPECT_EQ(f.model.FromIndex(7), (Point{1, 2}));
  EXPECT_FALSE(f.model.IsOnGrid({5, 0}));
  f.FillExcept({{4, 4}});
  EXPECT_EQ(f.model.GetEmptyItemHolderNearest({0, 0}), (Point{4, 4}));
}

TEST(BoardGridTest, RecordingCountsStatusesAndNewChainsAndSavesOnTheSixth) {
  BoardFixture f;
  IngameItemData once("2_1_1", {0, 0});
  f.model.AddIngameItemData(once);
  // Adding the same record again neither stores it twice nor raises the save count.
  f.model.AddIngameItemData(once);
  EXPECT_EQ(f.board.size(), 1u);
  EXPECT_EQ(f.model.countSave, 1);  // a new chain
  EXPECT_EQ(f.model.GetCurrentUnlockItemLevel(2), 1);
  for (int i = 0; i < 6; ++i) f.model.AddIngameItemData(IngameItemData("2_1_2", {1, i}));
  EXPECT_EQ(f.model.countSave, 1) << "known chains do not count";
  EXPECT_EQ(f.model.GetCurrentUnlockItemLevel(2), 2);
  // The count stands at 1 from the new chain. Five bubbles raise it to 6, which triggers the one
  // save and sets it back to 0.
  for (int i = 0; i < 5; ++i) {
    IngameItemData bubble("2_1_1", {2, i});
    bubble.ITEM_STATUS = ITEM_STATUS::DOUBLE_BUBBLE;
    f.model.AddIngameItemData(bubble);
  }
  EXPECT_EQ(f.env.saves, 1);
  EXPECT_EQ(f.model.countSave, 0);
}

TEST(BoardGridTest, LevelsSortHighestFirstWithoutRepeats) {
  BoardFixture f;
  // The level is the last number of the id, so 5 comes before 3 and 1.
  EXPECT_EQ(f.model.ListItemIDWithItemTypeIDAfterSort({"2_1_3", "2_1_5", "2_1_3", "2_1_1"}),
            (std::vector<std::string>{"2_1_5", "2_1_3", "2_1_1"}));
}

TEST(BoardGridTest, PrepareBoardMendsTheSavedBoard) {
  BoardFixture f;
  f.Put("2_1_1", {4, 3});
  f.Put("2_1_2", {4, 3});    // a second record on a taken cell
  f.Put("2_1_1", {12, 3});   // off the grid
  f.Put("77_1_1", {0, 0});   // no table row
  f.Put("../icon", {0, 1});  // not an item id at all
  auto& bubble = f.Put("209_4_1", {0, 2}, ITEM_STATUS::DOUBLE_BUBBLE);
  bubble.BubbleTimeStamp = f.env.now;
  f.env.bubbleList = {"stale"};
  // Of six records, the second one on (4, 3) and the one at (12, 3) move to the queue, which
  // leaves four. The two unusable ids keep their cells but become coin pouches. The bubble list is
  // rebuilt from the board, so "stale" goes and the bubble found there takes its place.
  f.model.PrepareBoard();
  EXPECT_EQ(f.board.size(), 4u);
  EXPECT_EQ(f.queue.size(), 2u) << "displaced records wait in the queue";
  EXPECT_EQ(f.At(0, 0)->ID, "204_4_1");
  EXPECT_EQ(f.At(0, 1)->ID, "204_4_1");
  EXPECT_EQ(f.env.bubbleList, std::vector<std::string>{"209_4_1"});
  // This flag belongs to the class, not to one model, so it is shared by the boards.
  EXPECT_FALSE(BoardModel::canAddBubble209_4_1);

  BoardFixture mini(BoardParams::Mini());
  mini.Put("2_1_1", {5, 0});
  mini.model.PrepareBoard();
  EXPECT_TRUE(mini.board.empty());
  EXPECT_TRUE(mini.queue.empty()) << "the event board lets displaced records go";
}

TEST(BoardGridTest, ItemIdsAreCheckedBeforeTheyBecomeNames) {
  // A valid id is three groups of digits joined by single underscores, with nothing before,
  // between or after them. Path characters and spaces therefore can't get into a name built from
  // an id.
  for (const char* good : {"2_1_1", "204_4_3", "999_999_999"})
    EXPECT_TRUE(BoardRules::IsValidItemId(good)) << good;
  for (const char* bad : {"", "2_1", "2_1_1_1", "2__1", "a_1_1", "2_1_1/", "../2_1_1", "2_1_ 1"}) {
    EXPECT_FALSE(BoardRules::IsValidItemId(bad)) << bad;
  }
}

}  // namespace
}  // namespace mk::test

namespace mk::test {
namespace {

TEST(BoardGridTest, LookUpsByItemIdStatusAndChain) {
  BoardFixture f;
  // Two equal producers differ just in the drops they have left, so the lookups below must tell 0
  // from 4.
  f.Put("1_2_4", {2, 0}).CurrentItemCandrop = 0;
  f.Put("2_1_1", {5, 5}, ITEM_STATUS::COBWEBBED);
  f.Put("2_1_1", {0, 1});
  f.Put("2_1_2", {0, 0});
  f.Put("1_2_4", {1, 0}).CurrentItemCandrop = 4;
  f.Put("2_1_1", {999, 999});  // parked: not on the board
  // The cells come back in board order: (0, 1) precedes (5, 5) although it was placed later.
  EXPECT_EQ(f.model.GetItemHoldersContainItem("2_1_1"), (std::vector<Point>{{0, 1}, {5, 5}}));
  EXPECT_EQ(f.model.GetItemControllerByItemID("2_1_1", ITEM_STATUS::COBWEBBED)->Point, (Point{5, 5}));
  EXPECT_EQ(f.model.GetItemControllerByItemIDCanDrop("1_2_4")->Point, (Point{1, 0}));
  EXPECT_EQ(f.model.GetListItemIDWithItemTypeID(2), (std::vector<std::string>{"2_1_1", "2_1_2"}));
  // The first list counts both producers, the empty one included; the second keeps the one that
  // can still drop.
  EXPECT_EQ(f.model.GetListItemIDWithItemTypeIDAndItemTypeIsTwoNoDrop(1).size(), 2u);
  EXPECT_EQ(f.model.GetListItemIDWithItemTypeIDAndItemTypeIsTwoConditionDrop(1),
            std::vector<std::string>{"1_2_4"});
  // The id is copied out before the record is destroyed. Destroying it a second time reports
  // false.
  const std::string gone = f.model.GetItemControllerByItemID("2_1_2", ITEM_STATUS::NONE)->InstanceID;
  EXPECT_TRUE(f.model.DestroyItem(gone));
  EXPECT_FALSE(f.model.DestroyItem(gone));
}

}  // namespace
}  // namespace mk::test
