/*
 * Checks how the board model picks the two items it hints at as a possible merge. CheckCanMerge
 * searches the board for twins, returns whether it found a pair and leaves the instance ids in
 * icCanMerge1 and icCanMerge2. The order of the two counts: a plain item beside a carton comes
 * first, a cobwebbed one second. CalculatePriority, which scores a single item, is tested by
 * itself at the end.
 */
#include <gtest/gtest.h>

#include "board/FakeBoardEnvironment.h"

namespace mk::test {
namespace {

using S = ITEM_STATUS;

struct Placed {
  const char* id;
  Point point;
  S status = S::NONE;
};

struct HintCase {
  const char* name;
  std::vector<Placed> items;
  std::vector<std::string> wanted;  // ids current orders want
  int first = -1, second = -1;      // indices into items; -1: no pair
};

TEST(BoardHintTest, PairsFavourCobwebsAndCartonsAndSkipWantedItems) {
  const std::vector<HintCase> cases = {
      {"two plain twins", {{"2_1_1", {0, 0}}, {"2_1_1", {5, 5}}}, {}, 0, 1},
      {"the twin next to a carton leads",
       {{"2_1_1", {0, 0}}, {"2_1_1", {4, 3}}, {"3_1_1", {4, 4}, S::SEAL_CARTON}},
       {},
       1,
       0},
      {"a cobweb pairs with the first plain twin",
       {{"2_1_1", {0, 0}}, {"2_1_1", {8, 6}, S::COBWEBBED}, {"2_1_1", {3, 3}}},
       {},
       0,
       1},
      {"two cobwebs make no pair",
       {{"2_1_1", {0, 0}, S::COBWEBBED}, {"2_1_1", {3, 3}, S::COBWEBBED}},
       {},
       -1,
       -1},
      {"a wanted item is left alone", {{"2_1_1", {0, 0}}, {"2_1_1", {3, 3}}}, {"2_1_1"}, -1, -1},
      {"a wanted plain item still lets a cobweb pair",
       {{"2_1_1", {0, 0}}, {"2_1_1", {3, 3}, S::COBWEBBED}},
       {},
       0,
       1},
      {"top of the chain never joins", {{"2_1_3", {0, 0}}, {"2_1_3", {3, 3}}}, {}, -1, -1},
      {"the higher score wins",
       {{"2_1_1", {0, 0}}, {"2_1_1", {0, 2}}, {"3_1_1", {6, 0}}, {"3_1_1", {6, 2}, S::COBWEBBED}},
       {},
       2,
       3},
      {"bubbles are no candidates", {{"2_1_1", {0, 0}}, {"2_1_1", {3, 3}, S::DOUBLE_BUBBLE}}, {}, -1, -1},
  };
  for (const auto& c : cases) {
    BoardFixture f;
    f.env.wantedByOrders = c.wanted;
    std::vector<std::string> ids;
    // Copy the id at once, because the next Put may grow the list and move the record behind the
    // returned reference.
    for (const auto& p : c.items) ids.push_back(f.Put(p.id, p.point, p.status).InstanceID);
    const bool found = f.model.CheckCanMerge();
    EXPECT_EQ(found, c.first >= 0) << c.name;
    if (c.first >= 0) {
      EXPECT_EQ(f.model.icCanMerge1, ids[static_cast<std::size_t>(c.first)]) << c.name;
      EXPECT_EQ(f.model.icCanMerge2, ids[static_cast<std::size_t>(c.second)]) << c.name;
    }
  }
}

TEST(BoardHintTest, AFailedSearchKeepsThePairAndDraggingSkipsTheSearch) {
  BoardFixture f;
  const std::string a = f.Put("2_1_1", {0, 0}).InstanceID;
  f.Put("2_1_1", {1, 1});
  ASSERT_TRUE(f.model.CheckCanMerge());
  f.env.wantedByOrders = {"2_1_1"};
  EXPECT_FALSE(f.model.CheckCanMerge());
  EXPECT_EQ(f.model.icCanMerge1, a);
  // The orders are cleared next, so the drag alone makes the following search fail. The old pair
  // has to be cleared too, or the empty id could not show that the search wrote nothing.
  f.model.dragging = a;
  f.env.wantedByOrders.clear();
  f.model.HardKillCanMerge();
  EXPECT_FALSE(f.model.CheckCanMerge());
  EXPECT_TRUE(f.model.icCanMerge1.empty());
  f.model.dragging.clear();
  f.model.OnRemove(a);
  EXPECT_FALSE(f.model.CheckCanMerge());
}

TEST(BoardHintTest, PriorityCountsOneCartonOnceAndCobwebsAndSeals) {
  BoardFixture f;
  f.Put("3_1_1", {3, 3}, S::SEAL_CARTON);
  f.Put("3_1_1", {5, 3}, S::SEAL_CARTON);
  // These items never go on the board; they are scored by their own point and status against the
  // two cartons there. At (4,3) both cartons are neighbours, yet the plain item gets 1000, not
  // 2000.
  IngameItemData plain("2_1_1", {4, 3});
  IngameItemData web("2_1_1", {4, 3});
  web.ITEM_STATUS = S::COBWEBBED;
  IngameItemData sealed("2_1_1", {0, 0});
  sealed.ITEM_STATUS = S::SEAL_TO_NONE;
  EXPECT_EQ(f.model.CalculatePriority(plain), 1000);
  EXPECT_EQ(f.model.CalculatePriority(web), 2000);
  EXPECT_EQ(f.model.CalculatePriority(sealed), 1000);
}

}  // namespace
}  // namespace mk::test
