/*
 * Checks what happens when an item is dropped on the board, from the status rules in BoardRules to
 * the side effects of a merge. Release takes the dragged item's id and a cell, and its outcome
 * decides whether the item goes back, moves, swaps or merges. A merge can also play a sound, pay
 * pass tickets, open cartons and add a coin pouch or bubbles. Random results are fixed by queueing
 * env.draws in the order the model rolls. The last tests cover replacements, which OnTick and
 * Change2OtherItem only queue until FlushDeferred runs.
 */
#include <gtest/gtest.h>

#include "board/BoardRules.h"
#include "board/FakeBoardEnvironment.h"

namespace mk::test {
namespace {

using S = ITEM_STATUS;

TEST(BoardStatusTest, EachStatusAllowsWhatItShould) {
  struct Row {
    S status;
    bool move, swap, tap, mergeAsDragged, blocksAsTarget, acceptsEqual;
  };
  // The last two columns are separate answers: SEAL_TO_NONE blocks a merge and still accepts an
  // equal item. The release test below shows that the block wins, since a sealed twin swaps
  // instead of merging.
  const std::vector<Row> rows = {
      {S::NONE, true, true, true, true, false, true},
      {S::DOUBLE_BUBBLE, true, true, true, false, true, false},
      {S::COBWEBBED, false, false, true, true, false, true},
      {S::SEAL_CARTON, false, false, false, false, true, false},
      {S::SEAL_TO_NONE, false, true, true, false, true, true},
  };
  // A MergeID other than "0" names the next item of the chain, so in these rows the status alone
  // decides.
  ItemDataBase kind;
  kind.MergeID = "2_1_2";
  for (const auto& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.status));
    EXPECT_EQ(BoardRules::CanMove(r.status), r.move);
    EXPECT_EQ(BoardRules::CanSwap(r.status), r.swap);
    EXPECT_EQ(BoardRules::CanTap(r.status), r.tap);
    EXPECT_EQ(BoardRules::RecordCanMerge(r.status), r.mergeAsDragged);
    EXPECT_EQ(BoardRules::BlocksMergeAsTarget(r.status), r.blocksAsTarget);
    EXPECT_EQ(BoardRules::AcceptsMerge(r.status, &kind, "2_1_1", "2_1_1"), r.acceptsEqual);
  }
  kind.MergeID = "0";
  EXPECT_FALSE(BoardRules::AcceptsMerge(S::NONE, &kind, "2_1_1", "2_1_1")) << "top of the chain";
}

// Both items are 2_1_1, so the outcome depends on the two statuses and not on the ids.
struct DropCase {
  const char* name;
  S draggedStatus, targetStatus;
  ReleaseOutcome outcome;
};

TEST(BoardMergeTest, ReleaseOnAnEqualItemMergesOrSwapsByStatus) {
  const std::vector<DropCase> cases = {
      {"plain twins merge", S::NONE, S::NONE, ReleaseOutcome::Merge},
      {"cobwebbed twin merges", S::NONE, S::COBWEBBED, ReleaseOutcome::Merge},
      {"bubbled twin swaps", S::NONE, S::DOUBLE_BUBBLE, ReleaseOutcome::Swap},
      {"sealed twin swaps", S::NONE, S::SEAL_TO_NONE, ReleaseOutcome::Swap},
      {"a dragged bubble swaps", S::DOUBLE_BUBBLE, S::NONE, ReleaseOutcome::Swap},
      {"a carton never moves", S::NONE, S::SEAL_CARTON, ReleaseOutcome::Back},
  };
  for (const auto& c : cases) {
    BoardFixture f;
    const std::string d = f.Put("2_1_1", {2, 3}, c.draggedStatus).InstanceID;
    f.Put("2_1_1", {4, 3}, c.targetStatus);
    EXPECT_EQ(f.model.Release(d, Point{4, 3}), c.outcome) << c.name;
    // The merged item takes the target's cell and starts with status NONE, even when the target
    // was cobwebbed. The sound follows the level of the merged twins, 1 here, not the result's
    // level 2.
    if (c.outcome == ReleaseOutcome::Merge) {
      ASSERT_EQ(f.board.size(), 1u) << c.name;
      EXPECT_EQ(f.At(4, 3)->ID, "2_1_2");
      EXPECT_EQ(f.At(4, 3)->ITEM_STATUS, S::NONE) << c.name;
      EXPECT_EQ(f.env.sounds.back(), "sfx_merge_01");
    } else {
      EXPECT_EQ(f.board.size(), 2u) << c.name;
    }
  }
}

TEST(BoardMergeTest, ASwapSendsTheTargetToTheNearestFreeCellAroundIt) {
  BoardFixture f;
  // The dragged item comes from above; the row below the target is free in its column.
  const std::string d = f.Put("2_1_1", {3, 3}).InstanceID;
  const std::string t = f.Put("3_1_1", {4, 3}).InstanceID;
  // All other cells are filled, so (5,3) is the one free cell before the release. The dragged item
  // then leaves (3,3), which is just as near to the target, but the target must not be sent there.
  f.FillExcept({{3, 3}, {4, 3}, {5, 3}});
  EXPECT_EQ(f.model.Release(d, Point{4, 3}), ReleaseOutcome::Swap);
  EXPECT_EQ(f.model.Find(d)->Point, (Point{4, 3}));
  EXPECT_EQ(f.model.Find(t)->Point, (Point{5, 3}));
  EXPECT_FALSE(f.At(3, 3)) << "the start cell stays free";
  EXPECT_EQ(f.model.FreeIndices().size(), 1u) << "no item is lost or doubled";
}

TEST(BoardMergeTest, MovesReturnsAndBlockedReleases) {
  BoardFixture f;
  const std::string d = f.Put("2_1_1", {0, 0}).InstanceID;
  EXPECT_EQ(f.model.Release(d, std::nullopt), ReleaseOutcome::Back);
  EXPECT_EQ(f.model.Release(d, Point{0, 0}), ReleaseOutcome::Back);
  EXPECT_EQ(f.model.Release(d, Point{6, 6}), ReleaseOutcome::Move);
  EXPECT_EQ(f.model.Find(d)->Point, (Point{6, 6}));
  const std::string web = f.Put("2_1_1", {1, 1}, S::COBWEBBED).InstanceID;
  // A cobwebbed item cannot be dragged at all, which gives Nothing; Back is for an item that could
  // move but found no other place.
  EXPECT_EQ(f.model.Release(web, Point{2, 2}), ReleaseOutcome::Nothing);
  // Cell previews: a cobwebbed twin is a target only by being dropped on.
  EXPECT_FALSE(f.model.CanTarget(d, {1, 1}, false));
  EXPECT_TRUE(f.model.CanTarget(d, {1, 1}, true));
  EXPECT_TRUE(f.model.CanTarget(d, {5, 5}, false));
}

TEST(BoardMergeTest, ProducerStockCarriesOverAMerge) {
  struct StockCase {
    const char* name;
    std::string id;
    // Drops left on the dragged and the target producer. Their sum is turned into whole stacks, at
    // least one, and the result gets 6 drops for each: 12 + 3 = 15 makes 3 stacks of 5, so 18
    // drops, while 3 + 4 = 7 makes one stack and 6 drops.
    int dLeft, tLeft;
    int drops;
  };
  const std::vector<StockCase> cases = {
      {"3 + 4 drops at 5 per stack: one stack", "1_2_4", 3, 4, 6},
      {"2 + 2 drops count as one stack", "1_2_4", 2, 2, 6},
      {"12 + 3 drops give three stacks", "1_2_4", 12, 3, 18},
      {"plain items into a producer start it with MaxStack", "50_1_1", 0, 0, 8},
  };
  for (const auto& c : cases) {
    BoardFixture f;
    auto& dr = f.Put(c.id, {0, 0});
    dr.CurrentItemCandrop = c.dLeft;
    // Take the id and finish writing to dr before the next Put, which may move the record that dr
    // refers to.
    const std::string d = dr.InstanceID;
    f.Put(c.id, {0, 1}).CurrentItemCandrop = c.tLeft;
    ASSERT_EQ(f.model.Release(d, Point{0, 1}), ReleaseOutcome::Merge) << c.name;
    const IngameItemData* r = f.At(0, 1);
    ASSERT_TRUE(r);
    // The result's set-up recharges it, which leaves Stack only telling whether drops are left.
    EXPECT_EQ(r->CurrentItemCandrop, c.drops) << c.name;
    EXPECT_GT(r->Stack, 0) << c.name;
    EXPECT_EQ(r->DropItemTimeStamp, f.env.now) << c.name;
  }
}

TEST(BoardMergeTest, MergeSoundStopsAtLevelEight) {
  for (auto [level, name] : std::vector<std::pair<int, const char*>>{
           {1, "sfx_merge_01"}, {7, "sfx_merge_07"}, {8, "sfx_merge_08"}, {10, "sfx_merge_08"}}) {
    EXPECT_EQ(BoardRules::MergeSoundName(level), name);
  }
}

TEST(BoardMergeTest, PassTicketsAtTheRollBoundariesAndNeverPastTheLastRequirement) {
  // Rolls 0 to 24 pay 5 tickets, 25 to 32 pay 25 and those from 33 up pay nothing, so the pairs
  // sit on both sides of each limit.
  for (auto [roll, tickets] :
       std::vector<std::pair<int, int>>{{0, 5}, {24, 5}, {25, 25}, {32, 25}, {33, 0}, {99, 0}}) {
    EXPECT_EQ(BoardRules::PassTicketsForRoll(roll), tickets) << roll;
  }
  // Room is the number of tickets the pass can still take. The roll of 30 is worth 25, which is
  // cut to 10 when only 10 fit and to 0 when none do.
  for (auto [room, expected] : std::vector<std::pair<int, int>>{{100, 25}, {10, 10}, {0, 0}}) {
    BoardFixture f;
    f.env.passRoom = room;
    const std::string d = f.Put("2_1_1", {0, 0}).InstanceID;
    f.Put("2_1_1", {0, 1});
    f.env.draws = {30};
    f.model.Release(d, Point{0, 1});
    EXPECT_EQ(f.env.passTickets, expected) << room;
  }
}

TEST(BoardMergeTest, CartonsNextToAMergeBecomeCobwebs) {
  BoardFixture f;
  const std::string d = f.Put("2_1_1", {0, 0}).InstanceID;
  // The merge happens here, so (3,3), (4,4) and (5,3) share a side with it. An item there that is
  // already cobwebbed stays so; one merge does not free it.
  f.Put("2_1_1", {4, 3});
  f.Put("3_1_1", {3, 3}, S::SEAL_CARTON);
  f.Put("3_1_1", {4, 4}, S::SEAL_CARTON);
  f.Put("3_1_1", {5, 3}, S::COBWEBBED);
  f.Put("3_1_1", {5, 4}, S::SEAL_CARTON);  // diagonal: stays sealed
  f.model.Release(d, Point{4, 3});
  EXPECT_EQ(f.At(3, 3)->ITEM_STATUS, S::COBWEBBED);
  EXPECT_EQ(f.At(4, 4)->ITEM_STATUS, S::COBWEBBED);
  EXPECT_EQ(f.At(5, 3)->ITEM_STATUS, S::COBWEBBED);
  EXPECT_EQ(f.At(5, 4)->ITEM_STATUS, S::SEAL_CARTON);
}

TEST(BoardMergeTest, HighMergesAddACoinPouchExceptInTheCoinChain) {
  // Both ids are level 6, so only the chain decides. The pouch 204_4_3 must land in the cell below
  // the result, and the check also counts an empty cell as no pouch.
  for (auto [id, pouch] : std::vector<std::pair<const char*, bool>>{{"2_1_6", true}, {"204_1_6", false}}) {
    BoardFixture f;
    const std::string d = f.Put(id, {0, 0}).InstanceID;
    f.Put(id, {4, 3});
    f.model.Release(d, Point{4, 3});
    const IngameItemData* below = f.At(5, 3);
    EXPECT_EQ(below && below->ID == "204_4_3", pouch) << id;
  }
}

TEST(BoardMergeTest, BonusBubblesAfterAMerge) {
  BoardFixture f;
  f.env.bubblesOpen = true;
  f.env.bubbles.Max = {16, 8};
  f.env.bubbles.PerLevel = {100, 1};
  f.env.bubbles.MaxDoubleBubble = 3;
  f.env.bubbles.Change209_4_1_Percent = 25;
  f.env.bubbles.LuckyGiftPercent = 100;
  // Before the bubble tutorial every bubble is the time skip, whatever the flag says.
  BoardModel::canAddBubble209_4_1 = false;
  std::string d = f.Put("2_1_1", {0, 0}).InstanceID;
  f.Put("2_1_1", {4, 3});
  // The variant roll of 99 is above the 25 percent, which would normally keep the merged item's
  // id. The bubble still comes out as 209_4_1 because the tutorial is not done.
  f.env.draws = {0, 99};  // bubble roll 0 < 16; variant roll
  f.model.Release(d, Point{4, 3});
  ASSERT_TRUE(f.At(5, 3));
  EXPECT_EQ(f.At(5, 3)->ID, "209_4_1");
  EXPECT_EQ(f.At(5, 3)->ITEM_STATUS, S::DOUBLE_BUBBLE);
  EXPECT_EQ(f.env.bubbleList, std::vector<std::string>{"209_4_1"});
  EXPECT_FALSE(f.At(5, 4)) << "no lucky gift before the tutorial";

  // A second time-skip bubble waits until the first one is gone.
  d = f.Put("2_1_1", {0, 5}).InstanceID;
  f.Put("2_1_1", {8, 0});
  f.env.draws = {0, 0};
  // Counted with both twins on the board. The merge turns two items into one, so one less means
  // that no bubble was added although the bubble roll of 0 hits.
  const auto before = f.board.size();
  f.model.Release(d, Point{8, 0});
  EXPECT_EQ(f.board.size(), before - 1);

  // Freeing it with gems takes its id off the list.
  EXPECT_TRUE(f.model.FreeBubble(f.At(5, 3)->InstanceID));
  EXPECT_TRUE(f.env.bubbleList.empty());
  // This flag is static and thus shared by all models, so a test that depends on it has to set it
  // first, as this one does above.
  EXPECT_TRUE(BoardModel::canAddBubble209_4_1);
}

TEST(BoardMergeTest, TheLuckyGiftFollowsOnlyABubble) {
  BoardFixture f;
  f.env.bubblesOpen = true;
  // With the bubble tutorial done, the variant roll counts and the lucky gift becomes possible.
  f.env.tutorials = {"tutorialDoubBubble"};
  f.env.bubbles.Max = {16, 8};
  f.env.bubbles.PerLevel = {100, 1};
  f.env.bubbles.MaxDoubleBubble = 3;
  f.env.bubbles.Change209_4_1_Percent = 25;
  f.env.bubbles.LuckyGiftPercent = 100;
  std::string d = f.Put("2_1_1", {0, 0}).InstanceID;
  f.Put("2_1_1", {4, 3});
  f.env.draws = {50};  // bubble roll 50 >= 16: none
  f.model.Release(d, Point{4, 3});
  EXPECT_EQ(f.board.size(), 1u);
  d = f.Put("2_1_1", {0, 0}).InstanceID;
  f.Put("2_1_1", {4, 0});
  f.env.draws = {0, 30, 0};  // bubble; variant 30 >= 25 keeps the id; lucky roll
  f.model.Release(d, Point{4, 0});
  // The bubble takes the cell below the merge at (4,0) and holds a copy of the result. The gift
  // goes to the next cell, (5,1), as (5,0) is taken by then.
  EXPECT_EQ(f.At(5, 0)->ID, "2_1_2");
  EXPECT_EQ(f.At(5, 0)->ITEM_STATUS, S::DOUBLE_BUBBLE);
  ASSERT_TRUE(f.At(5, 1));
  EXPECT_EQ(f.At(5, 1)->ID, "300_1_1");
  EXPECT_FALSE(BoardModel::canAddBubbleLuckyGift);
}

// Expiry has two paths. PrepareBoard replaces an old bubble at once, while OnTick only queues the
// replacement, so the bubble is still there until FlushDeferred. The limit is inclusive: 58
// seconds is too young, 59 expires.
TEST(BoardItemTest, BubblesExpireAfter59SecondsUnlessAVideoPlays) {
  for (auto [age, expired] : std::vector<std::pair<double, bool>>{{58, false}, {59, true}}) {
    BoardFixture f;
    auto& bubble = f.Put("2_1_1", {0, 0}, S::DOUBLE_BUBBLE);
    bubble.BubbleTimeStamp = f.env.now - age;
    f.model.PrepareBoard();
    EXPECT_EQ(f.At(0, 0)->ID, expired ? "204_4_3" : "2_1_1") << age;
    if (!expired) {
      // One more second brings the age from 58 to 59, so this tick is the first that finds the
      // bubble expired.
      f.env.now += 1;
      f.model.OnTick();
      EXPECT_EQ(f.At(0, 0)->ID, "2_1_1") << "replaced at the end of the frame";
      f.model.FlushDeferred();
      EXPECT_EQ(f.At(0, 0)->ID, "204_4_3");
      EXPECT_EQ(f.At(0, 0)->ITEM_STATUS, S::NONE);
    }
  }
  BoardFixture f;
  auto& bubble = f.Put("2_1_1", {0, 0}, S::DOUBLE_BUBBLE);
  bubble.BubbleTimeStamp = f.env.now - 100;
  // At 100 seconds the bubble is long overdue, so only the video mark keeps it on the board.
  f.model.SetWatchingAdsBubble(bubble.InstanceID, true);
  f.model.OnTick();
  f.model.FlushDeferred();
  EXPECT_EQ(f.At(0, 0)->ITEM_STATUS, S::DOUBLE_BUBBLE);
}

TEST(BoardItemTest, ABubbleThatExpiresWhileDraggedEndsTheDrag) {
  BoardFixture f;
  auto& bubble = f.Put("2_1_1", {0, 0}, S::DOUBLE_BUBBLE);
  bubble.BubbleTimeStamp = f.env.now - 59;
  // The replacement must also clear dragging, or the drag would go on with the id of a bubble that
  // has been turned into something else.
  f.model.dragging = bubble.InstanceID;
  f.model.OnTick();
  f.model.FlushDeferred();
  EXPECT_TRUE(f.model.dragging.empty());
  EXPECT_EQ(f.At(0, 0)->ID, "204_4_3");
}

TEST(BoardItemTest, AReplacementOfARemovedItemDoesNothing) {
  BoardFixture f;
  const std::string id = f.Put("2_1_1", {0, 0}).InstanceID;
  // The change is queued under the item's id, and the item is gone when the queue runs. The flush
  // must then neither bring an item back nor save the board.
  f.model.Change2OtherItem(id, "2_1_2", true);
  f.model.OnRemove(id);
  f.model.FlushDeferred();
  EXPECT_TRUE(f.board.empty());
  EXPECT_EQ(f.env.saves, 0);
}

}  // namespace
}  // namespace mk::test
