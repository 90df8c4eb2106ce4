// A stored item's info button opens its merge chain without taking the item
// out, and the chain's "Find" closes the inventory so the player sees the
// producer it points at.

#include <gtest/gtest.h>

#include "events/EventPlayFixture.h"

namespace mk {
namespace {

class InventoryInfoTest : public testing::EventPlayTest {};

TEST_F(InventoryInfoTest, ASlotsInfoButtonOpensTheChainAndItsFindClosesTheInventory) {
  ASSERT_NO_FATAL_FAILURE(StartNewGame());
  MarkCalendarSeen();
  // A first-level dish, whose producer stands on a new game's board.
  EditSave([](GameData& data) {
    MarkIntroductionsPlayed(data);
    IngameItemData stored;
    stored.ID = "2_1_1";
    stored.InstanceID = "stored-1";
    data.IIDInInventory = {stored};
  });
  const std::string slot = "InventoryPanel/Panel/TaskContent/InventoryItem_0";
  const auto out = Run("run 8\ngoto Merge\nrun 6\ntap BoardScreen/BtnInventory\nrun 1\ntap " + slot +
                       "/BtnInfo\nrun 1\nfind ListItemInfoPanel\nfind " + slot +
                       "\ntap ListItemInfoPanel/Panel/BtnFind\nrun 2\nfind InventoryPanel\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 3u);
  EXPECT_TRUE(finds[0]["active"]) << "the info button opens the item's merge chain";
  EXPECT_TRUE(finds[1]["active"]) << "and leaves the item in its slot";
  EXPECT_FALSE(finds[2]["found"]) << "the chain's find closes the inventory";
  EXPECT_EQ(Save().IIDInInventory.size(), 1u);
}

}  // namespace
}  // namespace mk
