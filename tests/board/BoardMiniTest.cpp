// The 5-by-5 board is the main board's model with the small board's
// parameters: its grid, the event's after-merge step and the rules it drops.

#include <gtest/gtest.h>

#include <map>

#include "board/FakeBoardEnvironment.h"

namespace mk::test {
namespace {

using S = ITEM_STATUS;

// A small board whose environment answers the event's drops by level.
class MiniEnvironmentFixture : public BoardFixture {
 public:
  MiniEnvironmentFixture() : BoardFixture(BoardParams::Mini()) {
    for (int level = 1; level <= 12; ++level) {
      env.Item("500_1_" + std::to_string(level), 1, 500, level,
               level < 12 ? "500_1_" + std::to_string(level + 1) : "0");
    }
    env.Item("204_1_4", 1, 204, 4, "204_1_5");
    env.Item("204_1_5", 1, 204, 5, "0");
  }
  // Merges two items of `id` dragged from (0,0) onto (2,2); the result's instance id.
  std::string Merge(const std::string& id) {
    const std::string d = Put(id, {0, 0}).InstanceID;
    Put(id, {2, 2});
    EXPECT_EQ(model.Release(d, Point{2, 2}), ReleaseOutcome::Merge);
    return At(2, 2) ? At(2, 2)->InstanceID : "";
  }
  int Count(const std::string& id, S status) {
    return static_cast<int>(std::count_if(board.begin(), board.end(), [&](const IngameItemData& r) {
      return r.ID == id && r.ITEM_STATUS == status;
    }));
  }
};

TEST(BoardMiniGridTest, IndicesAndTheRandomFreeCellUseTheSmallWidth) {
  BoardFixture f(BoardParams::Mini());
  EXPECT_EQ(f.model.CellCount(), 25);
  EXPECT_EQ(f.model.Index({4, 4}), 24);
  EXPECT_EQ(f.model.FromIndex(7), (Point{1, 2}));
  EXPECT_FALSE(f.model.IsOnGrid({5, 0}));
  f.FillExcept({{4, 4}});
  ASSERT_TRUE(f.model.GetRandomEmptyItemHolder());
  EXPECT_EQ(*f.model.GetRandomEmptyItemHolder(), (Point{4, 4}));
  // The spawn cell around the centre takes the centre only when nothing around it is free.
  BoardFixture g(BoardParams::Mini());
  g.FillExcept({{2, 2}, {2, 3}});
  EXPECT_EQ(*g.model.GetCellAround({2, 2}), (Point{2, 3}));
  g.Put("3_1_2", {2, 3});
  EXPECT_EQ(*g.model.GetCellAround({2, 2}), (Point{2, 2}));
  g.Put("3_1_2", {2, 2});
  EXPECT_FALSE(g.model.GetCellAround({2, 2})) << "a full small board";
}

TEST(BoardMiniMergeTest, TheTrackHearsEveryMergeAndDropsComeFromLevelFourOfOrdinaryChains) {
  struct Case {
    const char* from;
    int resultLevel;
    int drops;  // items of the reward "500_1_1" beside the result
    bool bubble;
  };
  const std::vector<Case> cases = {
      {"500_1_2", 3, 0, false},   {"500_1_3", 4, 2, true}, {"500_1_9", 10, 2, true},
      {"500_1_10", 11, 2, false}, {"204_1_4", 5, 0, true},
  };
  for (const auto& c : cases) {
    MiniEnvironmentFixture f;
    f.env.bubblesOpen = false;  // the main board's level gate does not apply here
    f.env.miniDrops[c.resultLevel] = {{"500_1_1", "2"}};
    f.Merge(c.from);
    EXPECT_EQ(f.env.miniMergeLevels, std::vector<int>{c.resultLevel}) << c.from;
    EXPECT_EQ(f.Count("500_1_1", S::NONE), c.drops) << c.from;
    const std::string result = f.At(2, 2)->ID;
    EXPECT_EQ(f.Count(result, S::DOUBLE_BUBBLE), c.bubble ? 1 : 0) << c.from;
    EXPECT_EQ(f.Count("204_4_3", S::NONE), 0) << "no coin pouch on the small board";
  }
}

TEST(BoardMiniMergeTest, BubbleCopiesStopAtThreeOrATwinAndDropsStopAtAFullBoard) {
  {
    MiniEnvironmentFixture f;
    f.Put("500_1_7", {4, 0}, S::DOUBLE_BUBBLE);
    f.Put("500_1_7", {4, 1}, S::DOUBLE_BUBBLE);
    f.Put("500_1_6", {4, 2}, S::DOUBLE_BUBBLE);
    f.Merge("500_1_4");
    EXPECT_EQ(f.Count("500_1_5", S::DOUBLE_BUBBLE), 0) << "three bubbles already";
  }
  {
    MiniEnvironmentFixture f;
    f.Put("500_1_5", {4, 0}, S::DOUBLE_BUBBLE);
    f.Merge("500_1_4");
    EXPECT_EQ(f.Count("500_1_5", S::DOUBLE_BUBBLE), 1) << "a bubbled twin already";
  }
  {
    MiniEnvironmentFixture f;
    f.env.miniDrops[5] = {{"500_1_1", "3"}};
    f.env.bubbles.NoneDropBubble = {"500_1_5"};
    f.Put("500_1_4", {0, 0});
    f.Put("500_1_4", {2, 2});
    f.FillExcept({{0, 0}, {2, 2}, {1, 1}});
    // The merge frees (0,0) and one more cell is free: two of three drops land.
    ASSERT_EQ(f.model.Release(f.At(0, 0)->InstanceID, Point{2, 2}), ReleaseOutcome::Merge);
    EXPECT_EQ(f.Count("500_1_1", S::NONE), 2);
    EXPECT_TRUE(f.model.FreeIndices().empty());
  }
  {
    MiniEnvironmentFixture f;
    f.env.miniDrops[4] = {{"500_1_1", "x"}, {"no_such_item", "1"}, {"500_1_2", "1"}};
    f.Merge("500_1_3");
    EXPECT_EQ(f.Count("500_1_2", S::NONE), 1) << "an unusable reward is skipped, the rest lands";
  }
}

TEST(BoardMiniTapTest, ChestsTimeSkipsAndTheHourglassOfferAreNotPartOfTheSmallBoard) {
  MiniEnvironmentFixture f;
  f.env.tutorials = {"209_4_5"};
  const std::string chest = f.Put("101_6_1", {0, 0}).InstanceID;
  EXPECT_FALSE(f.model.StartUnlockChest(chest));
  f.model.Tap(chest);
  f.model.Tap(chest);
  EXPECT_EQ(f.board.size(), 1u);

  auto& producer = f.Put("1_2_4", {1, 1});
  producer.CurrentItemCandrop = 0;
  producer.DropItemTimeStamp = f.env.now;
  const std::string skip = f.Put("209_4_1", {3, 3}).InstanceID;
  f.model.Tap(skip);
  f.model.Tap(skip);
  EXPECT_FALSE(f.model.Find(skip)) << "used up";
  EXPECT_TRUE(f.env.timeSkips.empty()) << "without effect";
  const std::string p = f.At(1, 1)->InstanceID;
  f.model.Tap(p);
  f.model.Tap(p);
  EXPECT_EQ(f.env.hourglassOffers, 0);
}

TEST(BoardMiniTapTest, EveryProducerRefillsByWholePeriods) {
  // On the main board a type-3 producer refills in full when empty; here it waits its periods.
  BoardFixture main;
  BoardFixture mini(BoardParams::Mini());
  for (BoardFixture* f : {&main, &mini}) {
    auto& r = f->Put("50_3_1", {0, 0});
    r.CurrentItemCandrop = 0;
    r.DropItemTimeStamp = f->env.now;
    f->env.items["50_3_1"].StackRecharge = 600;
    f->model.Refresh(r.InstanceID);
  }
  EXPECT_EQ(main.At(0, 0)->CurrentItemCandrop, 8);
  EXPECT_EQ(mini.At(0, 0)->CurrentItemCandrop, 0);
  mini.env.now += 1200;
  mini.model.Refresh(mini.At(0, 0)->InstanceID);
  EXPECT_EQ(mini.At(0, 0)->CurrentItemCandrop, 4);
}

TEST(BoardMiniResetTest, RemovingEveryItemEmptiesTheSavedListAndTheBubbleList) {
  MiniEnvironmentFixture f;
  f.Put("500_1_2", {0, 0});
  f.Put("500_1_5", {1, 0}, S::DOUBLE_BUBBLE);
  f.env.bubbleList = {"500_1_5"};
  f.model.selected = f.At(0, 0)->InstanceID;
  f.model.OnRemoveAllItem();
  EXPECT_TRUE(f.board.empty());
  EXPECT_TRUE(f.env.bubbleList.empty());
  EXPECT_TRUE(f.model.selected.empty());
}

}  // namespace
}  // namespace mk::test
