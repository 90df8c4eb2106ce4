/*
 * Checks the storing, taking-out and slot-price rules by calling Inventory directly on a fixture's
 * board model, with no screen involved. Items go from the board into a plain vector and back, and
 * the fixture's clock supplies the time that passes while one is stored. The capacity is an
 * argument of each Store call, so a test can meet a full inventory without filling one.
 */
#include <gtest/gtest.h>

#include "board/FakeBoardEnvironment.h"
#include "board/screen/Inventory.h"

namespace mk::test {
namespace {

TEST(InventoryTest, StoringRefusesAFullInventoryAnOpeningChestAndAnyOtherStatus) {
  BoardFixture f;
  std::vector<IngameItemData> inventory;
  // The id is copied as a string because a successful Store takes the record off the board.
  const std::string plain = f.Put("2_1_2", {1, 1}).InstanceID;
  IngameItemData& opening = f.Put("101_6_1", {1, 2});
  opening.UnlockStart = 1;
  const std::string chest = opening.InstanceID;
  const std::string bubble = f.Put("2_1_1", {1, 3}, ITEM_STATUS::DOUBLE_BUBBLE).InstanceID;
  EXPECT_EQ(Inventory::Store(f.model, inventory, 3, chest), Inventory::StoreResult::OpeningChest);
  EXPECT_EQ(Inventory::Store(f.model, inventory, 3, bubble), Inventory::StoreResult::Refused);
  // A capacity of 0 makes the empty vector count as full; the same item goes in below with a
  // capacity of 3.
  EXPECT_EQ(Inventory::Store(f.model, inventory, 0, plain), Inventory::StoreResult::Full);
  EXPECT_TRUE(inventory.empty());
  f.model.selected = plain;
  EXPECT_EQ(Inventory::Store(f.model, inventory, 3, plain), Inventory::StoreResult::Stored);
  ASSERT_EQ(inventory.size(), 1u);
  EXPECT_EQ(inventory[0].Point, Inventory::kStoredPoint);
  EXPECT_DOUBLE_EQ(inventory[0].InInventoryTimeStamp, f.env.now);
  EXPECT_FALSE(f.model.Find(plain));
  EXPECT_TRUE(f.model.selected.empty());
}

TEST(InventoryTest, StoredItemsAreSortedByChainAndLevelAndAClosedChestGoesIn) {
  BoardFixture f;
  std::vector<IngameItemData> inventory;
  const std::string a = f.Put("3_1_1", {0, 0}).InstanceID;
  const std::string b = f.Put("2_1_2", {0, 1}).InstanceID;
  const std::string c = f.Put("2_1_1", {0, 2}).InstanceID;
  const std::string chest = f.Put("101_6_1", {0, 3}).InstanceID;
  for (const auto& id : {a, b, c, chest})
    EXPECT_EQ(Inventory::Store(f.model, inventory, 4, id), Inventory::StoreResult::Stored);
  std::vector<std::string> ids;
  for (const auto& r : inventory) ids.push_back(r.ID);
  // The chain numbers compare as numbers: sorted as text, 101_6_1 would come before 2_1_1.
  EXPECT_EQ(ids, (std::vector<std::string>{"2_1_1", "2_1_2", "3_1_1", "101_6_1"}));
}

TEST(InventoryTest, TakingOutMovesTheTimersOnByTheTimeStoredAndNeedsAFreeCell) {
  BoardFixture f;
  std::vector<IngameItemData> inventory;
  IngameItemData& p = f.Put("1_2_4", {2, 2});
  p.CurrentItemCandrop = 0;
  p.DropItemTimeStamp = f.env.now - 100;
  const std::string id = p.InstanceID;
  ASSERT_EQ(Inventory::Store(f.model, inventory, 3, id), Inventory::StoreResult::Stored);
  const double storedStamp = inventory[0].DropItemTimeStamp;
  f.env.now += 600;
  f.FillExcept({});
  EXPECT_FALSE(Inventory::TakeOut(f.model, inventory, id)) << "a full board";
  EXPECT_EQ(inventory.size(), 1u);
  // Dropping the last board record frees the one cell TakeOut needs.
  f.board.pop_back();
  const auto placed = Inventory::TakeOut(f.model, inventory, id);
  ASSERT_TRUE(placed);
  EXPECT_TRUE(inventory.empty());
  const IngameItemData* out = f.model.Find(*placed);
  ASSERT_TRUE(out);
  EXPECT_DOUBLE_EQ(out->DropItemTimeStamp, storedStamp + 600);
  EXPECT_EQ(out->CurrentItemCandrop, 0) << "no recharge time passed while stored";

  IngameItemData plain("2_1_1", {0, 0});
  plain.InInventoryTimeStamp = 100;
  Inventory::ShiftStamps(plain, 700);
  EXPECT_EQ(plain.DropItemTimeStamp, 0) << "a stamp of 0 stays 0";
  // The stamp moves by the time spent inside: 700 - 100 = 600, so 50 becomes 650.
  plain.SubTypeDropTimeStamp = 50;
  Inventory::ShiftStamps(plain, 700);
  EXPECT_EQ(plain.SubTypeDropTimeStamp, 650);
}

TEST(InventoryTest, SlotPricesComeFromTheTableAndStopAtThirtyTwo) {
  std::vector<int> table(32, 0);
  // Entry 3 costs 10 and entry 31 costs 10 + 5 * 28 = 150; index 32 is one past the end.
  for (int n = 3; n < 32; ++n) table[n] = 10 + 5 * (n - 3);
  EXPECT_EQ(Inventory::BuySlotCost(table, 3), 10);
  EXPECT_EQ(Inventory::BuySlotCost(table, 31), 150);
  EXPECT_FALSE(Inventory::BuySlotCost(table, 32));
  EXPECT_FALSE(Inventory::BuySlotCost(std::vector<int>(10, 5), 12))
      << "a table without that entry is refused";
  EXPECT_FALSE(Inventory::BuySlotCost(table, -1));
  table[4] = -5;
  EXPECT_FALSE(Inventory::BuySlotCost(table, 4)) << "a negative price is refused";
}

}  // namespace
}  // namespace mk::test
