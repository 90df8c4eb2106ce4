/*
 * Checks what items give when they are tapped: producers, chests and consumables. The first tap on
 * an item selects it and only later taps use it, so most tests tap once more than the drops they
 * expect. A drop is picked by GetItemCanDropID from weights and counters, and
 * SetCurrentItemCandrop refills a producer by the time passed since its stamp. Tests queue
 * env.draws in the order the model rolls and move env.now by hand, which keeps chance and time
 * under control.
 */
#include <gtest/gtest.h>

#include "board/BoardRules.h"
#include "board/FakeBoardEnvironment.h"

namespace mk::test {
namespace {

using S = ITEM_STATUS;

// Builds a drop table with two entries. wa and wb are the weights, ca and cb the start values of
// the counters; both go in as text, which is how the tables hold numbers.
ItemDataBase TwoWay(std::string a, std::string b, int wa, int wb, int ca, int cb) {
  ItemDataBase k;
  k.ID = "9_2_1";
  k.DropItem = {{a, std::to_string(wa)}, {b, std::to_string(wb)}};
  k.DropItemPoint = {{a, std::to_string(ca)}, {b, std::to_string(cb)}};
  return k;
}

TEST(BoardDropTableTest, WeightsAndPityCounters) {
  struct Case {
    const char* name;
    std::vector<KeyValue> counters;
    int draw;  // -1: a forced pick draws nothing
    std::string pick;
    std::vector<std::string> after;
  };
  // The picked entry goes back to its start value and the other one drops by 1. With starts 3 and
  // 5, draw 51 passes the first weight of 50 and picks b, so a goes from 3 to 2 and b stays at 5.
  // With both counters at 0, b wins and a ends at 2, not below zero.
  const std::vector<Case> cases = {
      {"draw 1 picks the first", {{"a", "3"}, {"b", "5"}}, 1, "a", {"3", "4"}},
      {"draw 50 picks the first", {{"a", "3"}, {"b", "5"}}, 50, "a", {"3", "4"}},
      {"draw 51 picks the second", {{"a", "3"}, {"b", "5"}}, 51, "b", {"2", "5"}},
      {"draw 99 picks the second", {{"a", "3"}, {"b", "5"}}, 99, "b", {"2", "5"}},
      {"a counter at 0 is forced", {{"a", "3"}, {"b", "0"}}, -1, "b", {"2", "5"}},
      {"two at 0: the last wins", {{"a", "0"}, {"b", "0"}}, -1, "b", {"2", "5"}},
  };
  for (const auto& c : cases) {
    FakeBoardEnvironment env;
    if (c.draw >= 0) env.draws = {c.draw};
    ItemDataBase k = TwoWay("a", "b", 50, 50, 3, 5);
    IngameItemData r("9_2_1", {0, 0});
    r.DropItemPoint = c.counters;
    EXPECT_EQ(BoardRules::GetItemCanDropID(r, k, env), c.pick) << c.name;
    // An empty queue shows that the one draw given was used by the pick.
    EXPECT_TRUE(env.draws.empty()) << c.name;
    ASSERT_EQ(r.DropItemPoint.size(), 2u);
    EXPECT_EQ(r.DropItemPoint[0].Value, c.after[0]) << c.name;
    EXPECT_EQ(r.DropItemPoint[1].Value, c.after[1]) << c.name;
  }
}

TEST(BoardDropTableTest, BadTablesDropNothingAndShortWeightsFallBackToTheFirst) {
  FakeBoardEnvironment env;
  IngameItemData r("9_2_1", {0, 0});
  ItemDataBase uneven = TwoWay("a", "b", 50, 50, 3, 5);
  // Now there are two weights but only one counter, and tables of unequal length drop nothing.
  uneven.DropItemPoint.pop_back();
  EXPECT_EQ(BoardRules::GetItemCanDropID(r, uneven, env), "");
  ItemDataBase empty;
  EXPECT_EQ(BoardRules::GetItemCanDropID(r, empty, env), "");
  // The weights add up to 20, so a draw of 90 lies past both entries and the first one is taken.
  ItemDataBase shortWeights = TwoWay("a", "b", 10, 10, 3, 5);
  env.draws = {90};
  EXPECT_EQ(BoardRules::GetItemCanDropID(r, shortWeights, env), "a");
}

TEST(BoardRechargeTest, WholePeriodsAreCreditedAndConsumed) {
  struct Case {
    const char* name;
    int left;
    double ago;
    int expected;
    double stampMoves;
  };
  // A full producer holds 2 x 3 = 6 drops. After 10,000 s two whole periods of 3,600 s give 2 x 2
  // = 4 drops, and the stamp moves by 7,200 s, which keeps the other 2,800 s for the next period.
  // A full producer moves its stamp up to now, so waiting while full earns nothing. A stamp in the
  // future changes nothing.
  const std::vector<Case> cases = {
      {"10,000 s at 3,600 s", 0, 10'000, 4, 7'200},
      {"less than a period", 0, 3'599, 0, 0},
      {"full for 5 hours", 6, 5 * 3'600, 6, 5 * 3'600},
      {"clock went back", 2, -50, 2, 0},
  };
  for (const auto& c : cases) {
    ItemDataBase k;
    k.StackRecharge = 3'600;
    k.NumberDropPerStack = 2;
    k.MaxStack = 3;
    IngameItemData r;
    r.CurrentItemCandrop = c.left;
    const double now = 1'000'000;
    r.DropItemTimeStamp = now - c.ago;
    BoardRules::SetCurrentItemCandrop(r, k, now);
    EXPECT_EQ(r.CurrentItemCandrop, c.expected) << c.name;
    EXPECT_EQ(r.DropItemTimeStamp, now - c.ago + c.stampMoves) << c.name;
    // Stack does not count stacks after a recharge; it is 1 while drops are left and 0 when there
    // are none, even for 6 drops.
    EXPECT_EQ(r.Stack, c.expected > 0 ? 1 : 0) << c.name;
  }
}

TEST(BoardProducerTest, ATapSpendsOneEnergyAndDropsFromTheTable) {
  BoardFixture f;
  auto& p = f.Put("1_2_4", {4, 3});
  p.CurrentItemCandrop = 2;
  // With the stamp at now no recharge period has passed, so the count stays at the 2 set above.
  p.DropItemTimeStamp = f.env.now;
  const std::string id = p.InstanceID;
  f.model.Tap(id);
  EXPECT_EQ(f.board.size(), 1u) << "the first tap selects";
  f.env.draws = {60};
  f.model.Tap(id);
  EXPECT_EQ(f.env.energy, 99);
  ASSERT_TRUE(f.At(5, 3));
  EXPECT_EQ(f.At(5, 3)->ID, "3_1_1");
  EXPECT_EQ(f.model.Find(id)->CurrentItemCandrop, 1);
  f.model.Tap(id);
  f.model.Tap(id);  // empty now: refused
  // Two drops were paid for, 100 to 98. The refused tap must cost nothing.
  EXPECT_EQ(f.env.energy, 98);
  EXPECT_EQ(f.env.sounds.back(), "sfx_cant_spawn");
  EXPECT_EQ(f.model.Find(id)->Stack, 0);
  EXPECT_EQ(f.env.chargeChanges, 1) << "the producer-ready notice is planned again";
}

TEST(BoardProducerTest, AnEmptyProducerOffersHourglassesOnlyWhenNoEnergyProducerCanDrop) {
  struct Case {
    const char* name;
    bool tutorialDone;
    int otherDrops;  // drops left on a second producer, -1: none on the board
    int offers;
  } cases[] = {
      {"before the time-skip tutorial", false, -1, 0},
      {"stuck: every producer empty", true, 0, 1},
      {"another producer can still drop", true, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoardFixture f;
    if (c.tutorialDone) f.env.tutorials.push_back("209_4_5");
    auto& p = f.Put("1_2_4", {4, 3});
    p.CurrentItemCandrop = 0;
    p.DropItemTimeStamp = f.env.now;
    const std::string id = p.InstanceID;
    // The second producer has the same id, so only its drops left tell whether the player is
    // stuck.
    if (c.otherDrops >= 0) {
      auto& other = f.Put("1_2_4", {0, 0});
      other.CurrentItemCandrop = c.otherDrops;
      other.DropItemTimeStamp = f.env.now;
    }
    f.model.Tap(id);
    f.model.Tap(id);
    EXPECT_EQ(f.env.hourglassOffers, c.offers);
  }
}

TEST(BoardProducerTest, FirstDropsComeBeforeTheTable) {
  BoardFixture f;
  // The key "1_2" is the producer's id without its level, so it also serves the level 4 producer
  // used here. The listed ids are dropped in order and taken off the list, which ends up empty
  // after two drops.
  f.firstDrops.push_back({"1_2", {"2_1_2", "3_1_2"}});
  auto& p = f.Put("1_2_4", {4, 3});
  p.CurrentItemCandrop = 5;
  p.DropItemTimeStamp = f.env.now;
  const std::string id = p.InstanceID;
  f.model.Tap(id);
  f.model.Tap(id);
  f.model.Tap(id);
  EXPECT_EQ(f.At(5, 3)->ID, "2_1_2");
  EXPECT_EQ(f.At(5, 4)->ID, "3_1_2");
  EXPECT_TRUE(f.firstDrops[0].DropIDs.empty());
}

TEST(BoardProducerTest, EnergyAndFreeCellTests) {
  struct Case {
    const char* name;
    int energy;
    bool unlimited, full;
    bool drops;
    int energyAfter;
  };
  const std::vector<Case> cases = {
      {"no energy", 0, false, false, false, 0},
      {"no energy but unlimited", 0, true, false, true, 0},
      {"a full board spends nothing", 5, false, true, false, 5},
  };
  for (const auto& c : cases) {
    BoardFixture f;
    f.env.energy = c.energy;
    f.env.unlimited = c.unlimited;
    auto& p = f.Put("1_2_4", {4, 3});
    p.CurrentItemCandrop = 3;
    p.DropItemTimeStamp = f.env.now;
    const std::string id = p.InstanceID;
    // Fill the board before its size is noted below, so that the comparison sees only what the
    // taps add.
    if (c.full) f.FillExcept({});
    const auto before = f.board.size();
    f.model.Tap(id);
    f.model.Tap(id);
    EXPECT_EQ(f.board.size() > before, c.drops) << c.name;
    EXPECT_EQ(f.env.energy, c.energyAfter) << c.name;
    EXPECT_EQ(f.model.Find(id)->CurrentItemCandrop, c.drops ? 2 : 3) << c.name;
  }
}

TEST(BoardProducerTest, AnEmptiedProducerWithTheVanishingLastDropLeaves) {
  BoardFixture f;
  const std::string id = f.Put("201_7_1", {0, 0}).InstanceID;
  f.model.PrepareBoard();  // a zero stamp fills it at its first set-up
  // The single drop makes the second tap below the last one. The producer then leaves the board
  // and only the item it dropped remains.
  ASSERT_EQ(f.model.Find(id)->CurrentItemCandrop, 1);
  f.model.Tap(id);
  f.model.Tap(id);
  EXPECT_FALSE(f.model.Find(id));
  EXPECT_EQ(f.env.energy, 100) << "type 7 costs no energy";
  ASSERT_EQ(f.board.size(), 1u);
  EXPECT_EQ(f.board[0].ID, "2_1_1");
}

TEST(BoardProducerTest, MergeEventTicketOnEveryTenthTapAtChanceZero) {
  BoardFixture f;
  f.env.mergeChance = 0;
  auto& p = f.Put("50_3_1", {4, 3});
  p.CurrentItemCandrop = 8;
  const std::string id = p.InstanceID;
  f.model.Tap(id);
  // No roll can pay at chance 0, so both tickets come from the count of missed taps: it pays on
  // taps 10 and 20 and starts again at 0 each time.
  for (int i = 0; i < 20; ++i) {
    f.model.Tap(id);
    for (auto& r : f.board) {
      if (r.InstanceID != id) r.Point = {999, 999};  // keep cells free; off-grid records block nothing
    }
    // Refill by hand, since 8 drops would not last for 20 taps.
    f.model.Find(id)->CurrentItemCandrop = 8;
  }
  EXPECT_EQ(f.env.mergeTickets, 2);
  EXPECT_EQ(f.env.mergeTaps, 0);
}

TEST(BoardProducerTest, MergeEventTicketRollWithItsPity) {
  struct Case {
    const char* name;
    int chance, storedTaps;
    std::vector<int> draws;  // one roll per tap
    int tickets, tapsAfter;
  };
  // A roll pays when it is below the chance: at 30, the rolls 50, 90 and 31 miss and 29 hits. A
  // miss raises the stored count, and a count of ten or more pays as well. Both ways set it back
  // to 0, so a stored 12 pays on the next miss and does not wait for an exact ten.
  const std::vector<Case> cases = {
      {"a hit on the fourth tap pays there", 30, 0, {50, 90, 31, 29}, 1, 0},
      {"the tenth miss pays", 30, 0, {99, 99, 99, 99, 99, 99, 99, 99, 99, 99}, 1, 0},
      {"nine misses keep counting", 30, 0, {99, 99, 99, 99, 99, 99, 99, 99, 99}, 0, 9},
      {"a stored count above ten still pays", 30, 12, {99}, 1, 0},
      {"a roll at the chance misses", 30, 0, {30}, 0, 1},
      {"every roll pays at 100", 100, 0, {99, 0}, 2, 0},
      {"no roll pays at 0", 0, 0, {0, 0, 0}, 0, 3},
  };
  for (const auto& c : cases) {
    BoardFixture f;
    f.env.mergeChance = c.chance;
    f.env.mergeTaps = c.storedTaps;
    auto& p = f.Put("50_3_1", {4, 3});
    p.CurrentItemCandrop = 8;
    const std::string id = p.InstanceID;
    f.model.Tap(id);
    for (int roll : c.draws) {
      // The drop table draws first (one entry: any value), then the ticket roll.
      f.env.draws = {0, roll};
      f.model.Tap(id);
      for (auto& r : f.board) {
        if (r.InstanceID != id) r.Point = {999, 999};
      }
      f.model.Find(id)->CurrentItemCandrop = 8;
    }
    EXPECT_EQ(f.env.mergeTickets, c.tickets) << c.name;
    EXPECT_EQ(f.env.mergeTaps, c.tapsAfter) << c.name;
  }
  // A type-5 producer drops cobwebbed items and never rolls.
  BoardFixture f;
  // At chance 100 any roll would pay, so zero tickets at the end proves that this producer did not
  // roll.
  f.env.mergeChance = 100;
  auto& web = f.env.Item("51_5_1", 5, 51, 1, "0");
  web.DropItem = {{"2_1_1", "100"}};
  web.DropItemPoint = {{"2_1_1", "9"}};
  web.NumberDropPerStack = 2;
  web.MaxStack = 4;
  auto& p = f.Put("51_5_1", {4, 3});
  p.CurrentItemCandrop = 8;
  const std::string webId = p.InstanceID;  // a copy: the drop grows the list under the record
  f.model.Tap(webId);
  f.model.Tap(webId);
  // The producer and one dropped item, which shows that the second tap did drop and the missing
  // ticket is not due to a refused tap.
  EXPECT_EQ(f.board.size(), 2u);
  EXPECT_EQ(f.env.mergeTickets, 0);
}

TEST(BoardChestTest, OpeningCountdownTimeSkipAndTheEnd) {
  BoardFixture f;
  const std::string a = f.Put("101_6_1", {0, 0}).InstanceID;
  const std::string b = f.Put("101_6_1", {0, 1}).InstanceID;
  EXPECT_TRUE(f.model.StartUnlockChest(a));
  EXPECT_FALSE(f.model.StartUnlockChest(b)) << "one chest opens at a time";
  // The chest stays in state 1, still opening, after 3,200 s. The skip of 480 s is more than the
  // 400 s left, so it must finish the opening and set state 2 without another tick.
  f.env.now += 3'200;
  f.model.OnTick();
  EXPECT_EQ(f.model.Find(a)->UnlockStart, 1);
  f.model.OnUseItemSpeedUp(480);  // 400 s were left
  EXPECT_EQ(f.model.Find(a)->UnlockStart, 2);
  EXPECT_EQ(f.model.Find(a)->CurrentItemCandrop, 2);
  EXPECT_EQ(f.env.unlockChest, "");
  // Works now because the finished chest has cleared unlockChest, the one place that says which
  // chest is opening.
  EXPECT_TRUE(f.model.StartUnlockChest(b));
  // One tap to select and two for the 2 drops; the last drop takes the chest off the board.
  f.model.Tap(a);
  f.model.Tap(a);
  f.model.Tap(a);
  EXPECT_EQ(f.env.energy, 100) << "chests drop without energy";
  EXPECT_FALSE(f.model.Find(a)) << "its last drop ends it";

  // An open chest without a last drop stops at 0 drops.
  const std::string c = f.Put("102_6_1", {8, 6}).InstanceID;
  // Set the open state directly, which skips the countdown for this chest.
  f.model.Find(c)->UnlockStart = 2;
  f.model.Find(c)->CurrentItemCandrop = 1;
  const auto before = f.board.size();
  f.model.Tap(c);
  f.model.Tap(c);
  f.model.Tap(c);
  // The taps select, drop once and then find nothing left twice. The count must stop at 0 and not
  // go below it, and the board grows by one item only.
  f.model.Tap(c);
  EXPECT_EQ(f.board.size(), before + 1);
  EXPECT_EQ(f.model.Find(c)->CurrentItemCandrop, 0);
}

TEST(BoardConsumableTest, SecondTapPaysFromTheValueTables) {
  struct Case {
    const char* id;
    int gold, gem, energy;
    bool leaves;
  };
  const std::vector<Case> cases = {
      {"204_4_3", 8, 0, 100, true}, {"204_4_6", 120, 0, 100, true}, {"206_4_4", 0, 16, 100, true},
      {"205_4_1", 0, 0, 100, true}, {"204_4_9", 0, 0, 100, false},  // past its table: kept, pays nothing
  };
  // Two taps, one to select and one to use. An item whose level is past its value table, such as
  // 204_4_9, must stay on the board and not vanish without paying.
  for (const auto& c : cases) {
    BoardFixture f;
    const std::string id = f.Put(c.id, {2, 2}).InstanceID;
    f.model.Tap(id);
    f.model.Tap(id);
    EXPECT_EQ(f.env.gold, c.gold) << c.id;
    EXPECT_EQ(f.env.gem, c.gem) << c.id;
    EXPECT_EQ(f.model.Find(id) == nullptr, c.leaves) << c.id;
  }
  for (auto [type, level, amount] : std::vector<std::tuple<int, int, int>>{{202, 1, 1},
                                                                           {202, 5, 100},
                                                                           {204, 6, 120},
                                                                           {206, 4, 16},
                                                                           {209, 1, 30},
                                                                           {209, 5, 480},
                                                                           {210, 1, 5},
                                                                           {210, 6, 120}}) {
    EXPECT_EQ(BoardRules::ConsumableAmount(type, level), amount) << type << "_" << level;
  }
  // Levels start at 1 and each type has its own last level, 5 for type 202. Outside that range the
  // result is empty, which tells a missing entry apart from an amount of 0.
  EXPECT_FALSE(BoardRules::ConsumableAmount(202, 6));
  EXPECT_FALSE(BoardRules::ConsumableAmount(206, 0));
}

TEST(BoardConsumableTest, AFreedTimeSkipBubbleSkipsThirtySeconds) {
  BoardFixture f;
  auto& p = f.Put("1_2_4", {0, 0});
  p.CurrentItemCandrop = 0;
  p.DropItemTimeStamp = f.env.now - 580;  // 20 s to the next period
  const std::string producer = p.InstanceID;
  auto& b = f.Put("209_4_1", {4, 4}, S::DOUBLE_BUBBLE);
  b.BubbleTimeStamp = f.env.now;
  const std::string bubble = b.InstanceID;
  f.model.Tap(bubble);
  f.model.Tap(bubble);
  EXPECT_TRUE(f.model.Find(bubble)) << "a bubble is not used";
  ASSERT_TRUE(f.model.FreeBubble(bubble));
  // One tap is enough, because the bubble is still selected from the taps above. The skip of 30 s
  // covers the 20 s left, so the producer gains one period's 5 drops.
  f.model.Tap(bubble);
  EXPECT_FALSE(f.model.Find(bubble));
  EXPECT_EQ(f.model.Find(producer)->CurrentItemCandrop, 5);
  EXPECT_EQ(f.env.timeSkips.size(), 1u);
}

}  // namespace
}  // namespace mk::test
