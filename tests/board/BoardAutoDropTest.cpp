/*
 * Checks items that drop others by themselves, and how items change, keep their selection and are
 * replaced when their id is unknown. The tests put records on a fixture board, call the model or
 * BoardRules with a fixed clock, and read the records back. Speed-ups and item changes are
 * followed by FlushDeferred before the result is read, so work the model has put off is done by
 * then.
 */
#include <gtest/gtest.h>

#include "board/BoardRules.h"
#include "board/FakeBoardEnvironment.h"

namespace mk::test {
namespace {

using S = ITEM_STATUS;

// Sets up a row that gains 2 drops per period of 100 and stacks 2 periods, so it holds 4 at most.
ItemDataBase& AutoDropper(BoardFixture& f) {
  auto& k = f.env.Item("60_1_8", 1, 60, 8, "0");
  k.SubType = 1;
  k.SubTypeDrop = {{"2_1_1", "100"}};
  k.SubTypeDropPoint = {{"2_1_1", "5"}};
  k.DropPerStackSubType = 2;
  k.MaxStackSubType = 2;
  k.SubTypeRecharge = 100;
  return k;
}

TEST(BoardAutoDropTest, FillsEmptyNeighboursInOrderUntilItsDropsRunOut) {
  BoardFixture f;
  AutoDropper(f);
  auto& r = f.Put("60_1_8", {4, 3});
  r.CurrentSubTypeItemCandrop = 2;
  r.SubTypeDropTimeStamp = f.env.now;
  // The id is kept because the drops add records to the board; the item is looked up again by id
  // instead of through r.
  const std::string id = r.InstanceID;
  f.Put("3_1_1", {3, 2});  // the first neighbour is taken
  // The cells are tried row by row: (3, 2) is taken, (3, 3) and (3, 4) get the two drops, and (4,
  // 2) would have been next.
  f.model.CheckSubTypeDrop();
  ASSERT_TRUE(f.At(3, 3));
  EXPECT_EQ(f.At(3, 3)->ID, "2_1_1");
  ASSERT_TRUE(f.At(3, 4));
  EXPECT_EQ(f.At(3, 4)->ID, "2_1_1");
  EXPECT_FALSE(f.At(4, 2)) << "two drops, two cells";
  EXPECT_EQ(f.model.Find(id)->CurrentSubTypeItemCandrop, 0);
  EXPECT_EQ(f.env.sounds.back(), "sfx_spawn_auto");
}

TEST(BoardAutoDropTest, RechargesByWholePeriodsUpToItsCap) {
  BoardFixture f;
  const ItemDataBase& k = AutoDropper(f);
  IngameItemData r("60_1_8", {0, 0});
  // 250 elapsed is two whole periods of 100. The remaining 50 are kept by moving the stamp to now
  // - 50, not to now.
  r.SubTypeDropTimeStamp = f.env.now - 250;
  BoardRules::SetCurrentSubTypeItemCandrop(r, k, f.env.now);
  EXPECT_EQ(r.CurrentSubTypeItemCandrop, 4);  // 2 periods x 2, capped at 2 x 2
  EXPECT_EQ(r.StackSubType, 2);
  EXPECT_EQ(r.SubTypeDropTimeStamp, f.env.now - 50);
}

TEST(BoardItemTest, ATimeSkipLeavesABubblesExpiryAlone) {
  BoardFixture f;
  auto& b = f.Put("2_1_1", {0, 0}, S::DOUBLE_BUBBLE);
  b.BubbleTimeStamp = f.env.now - 30;
  f.model.OnUseItemSpeedUp(480);
  f.model.FlushDeferred();
  EXPECT_EQ(f.At(0, 0)->ITEM_STATUS, S::DOUBLE_BUBBLE);
  EXPECT_EQ(f.At(0, 0)->BubbleTimeStamp, f.env.now - 30);
}

TEST(BoardItemTest, AReplacedSelectedItemStaysSelected) {
  BoardFixture f;
  const std::string id = f.Put("2_1_1", {2, 2}).InstanceID;
  f.model.Tap(id);
  // The change gives the item a new record, so the selection must follow to the new InstanceID.
  // The request made first wins.
  f.model.Change2OtherItem(id, "2_1_2", false);
  f.model.Change2OtherItem(id, "3_1_1", false);  // a second request while one is under way
  f.model.FlushDeferred();
  ASSERT_EQ(f.board.size(), 1u);
  EXPECT_EQ(f.board[0].ID, "2_1_2");
  EXPECT_EQ(f.model.selected, f.board[0].InstanceID);
}

TEST(BoardItemTest, AnIdWithoutATableRowBecomesTheSmallCoinPouch) {
  BoardFixture f;
  IngameItemData* placed = f.model.SpawnItemController("77_1_1", {1, 1}, {1, 1}, S::NONE);
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->ID, "204_4_1");
  EXPECT_FALSE(f.model.SpawnItemController("", {1, 2}, {1, 2}, S::NONE));
  EXPECT_FALSE(f.model.SpawnItemController("2_1_1", {9, 0}, {1, 2}, S::NONE)) << "no such cell";
}

}  // namespace
}  // namespace mk::test
