/*
 * Tests the bar that describes the selected item and offers its price, sale, recharge or gift. The
 * rule tests call the pure functions with plain numbers; the bar tests put a record on a fake
 * board, show it through SetUpData, press buttons and read texts, visibility, money and logs.
 * Board changes go through the model, while videos, logs, texts and stored preferences go through
 * a fake service. A video's reward is held back until the test runs it, so click and reward are
 * separate steps.
 */
#include <gtest/gtest.h>

#include <map>

#include "board/FakeBoardEnvironment.h"
#include "board/screen/InfoDetailBar.h"
#include "board/screen/InfoDetailRules.h"

namespace mk::test {
namespace {

namespace IR = InfoDetailRules;

// The rows fit a bubble price of one gem per full 25 of cost and a cobweb price of seven, each at
// least 1. The division is rounded down before the multiplication: 49 gives 1 and 7, not 13 for
// the cobweb.
TEST(InfoDetailRulesTest, PricesFollowTheItemsCostWithTheirLowerBounds) {
  struct Row {
    int cost, bubble, cobweb;
  };
  for (const Row& r : std::vector<Row>{
           {0, 1, 1}, {24, 1, 1}, {25, 1, 7}, {49, 1, 7}, {50, 2, 14}, {225, 9, 63}, {-30, 1, 1}}) {
    SCOPED_TRACE(r.cost);
    EXPECT_EQ(IR::BubbleUnlockCost(r.cost), r.bubble);
    EXPECT_EQ(IR::CobwebUnlockCost(r.cost), r.cobweb);
  }
  // The whole part of time left x cost / period, at least 1 when shown; a tick shows "Free" below 2.
  EXPECT_EQ(IR::SpeedUpPrice(3600, 20, 3600), 20);
  // 1799 x 20 / 3600 is 9.99, and the fraction is dropped.
  EXPECT_EQ(IR::SpeedUpPrice(1799, 20, 3600), 9);
  // The result 0.55 would drop to 0 and is raised to 1; negative time is raised in the same way.
  EXPECT_EQ(IR::SpeedUpPrice(100, 20, 3600), 1);
  EXPECT_EQ(IR::SpeedUpPrice(-5, 20, 3600), 1);
  EXPECT_EQ(IR::SpeedUpPrice(100, 20, 0), 1) << "a kind without a period";
  // The tick has a rule of its own: a price of 1 becomes 0, which the bar shows as "Free".
  EXPECT_EQ(IR::TickPrice(1), 0);
  EXPECT_EQ(IR::TickPrice(2), 2);
}

TEST(InfoDetailRulesTest, ABubbleCountsDownToItsRealExpiry) {
  IngameItemData r("2_1_1", {0, 0});
  r.BubbleTimeStamp = 1000;
  // A bubble lasts 59 seconds from its stamp, so 1059 is its end, and later times stay at 0
  // instead of going negative.
  EXPECT_DOUBLE_EQ(IR::BubbleTimeLeft(r, 1000), 59);
  EXPECT_DOUBLE_EQ(IR::BubbleTimeLeft(r, 1059), 0);
  EXPECT_DOUBLE_EQ(IR::BubbleTimeLeft(r, 1200), 0);
}

TEST(InfoDetailRulesTest, TheLuckyDrawHasItsLimitsPerPath) {
  // Takes the place of the random draw and returns the lower bound, so the kind of gift depends on
  // the roll alone.
  const auto low = [](int a, int) { return a; };
  struct Row {
    int r;
    bool video;
    const char* key;
  };
  // Rows stand on both sides of each limit. With a video, gems end at 14, coins at 54 and energy
  // at 94; when paid with gems, coins end at 44 and energy at 89, and gems are not among the
  // prizes.
  const std::vector<Row> rows = {
      {0, true, "Gem"},       {14, true, "Gem"},       {15, true, "Coin"},    {54, true, "Coin"},
      {55, true, "Energy"},   {94, true, "Energy"},    {95, true, "209_4_1"}, {100, true, "209_4_1"},
      {0, false, "Coin"},     {44, false, "Coin"},     {45, false, "Energy"}, {89, false, "Energy"},
      {90, false, "209_4_1"}, {100, false, "209_4_1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.r) + (row.video ? " video" : " gems"));
    EXPECT_EQ(IR::DrawLuckyGift(row.r, row.video, low).key, row.key);
  }
  // Amounts: 3..5 gems, 80..119 coins, 18..21 energy (max excluded by the draw).
  const auto high = [](int, int b) { return b - 1; };
  EXPECT_EQ(IR::DrawLuckyGift(0, true, high).amount, 5);
  EXPECT_EQ(IR::DrawLuckyGift(20, true, high).amount, 119);
  EXPECT_EQ(IR::DrawLuckyGift(60, true, high).amount, 21);
  EXPECT_EQ(IR::DrawLuckyGift(0, true, low).amount, 3);
  EXPECT_EQ(IR::DrawLuckyGift(20, true, low).amount, 80);
  EXPECT_EQ(IR::DrawLuckyGift(60, true, low).amount, 18);
  EXPECT_EQ(IR::DrawLuckyGift(99, true, low).amount, 1);
}

struct FakeServices final : InfoDetailServices {
  std::set<std::string> videos;  // placements that can show
  std::map<std::string, int> prefs;
  std::vector<std::string> adsShown, watched, spends, earns, done, created, rewards;
  std::vector<IngameItemData> queued;
  std::map<int, int> thresholds;
  int notEnough = 0, missions = 0;
  std::function<void()> pendingReward;

  bool CanShowVideo(const std::string& p) override { return videos.count(p) > 0; }
  void ShowVideo(const std::string&, std::function<void()> onReward) override {
    // Nothing is paid at the click. The test calls pendingReward to act as a video that was
    // watched to its end.
    pendingReward = std::move(onReward);
  }
  void OnWatchCompleted(const std::string& p) override { watched.push_back(p); }
  void LogAdsShow(const std::string& p) override { adsShown.push_back(p); }
  void LogEarn(const std::string& c, int a, const std::string& s) override {
    // Log entries are joined as currency, amount and source, for example
    // "gem:4:Ad_Luckygift_Bubble", so one string comparison checks all three.
    earns.push_back(c + ":" + std::to_string(a) + ":" + s);
  }
  void LogSpend(const std::string& c, int a, const std::string& s) override {
    spends.push_back(c + ":" + std::to_string(a) + ":" + s);
  }
  void NotEnoughGem() override { ++notEnough; }
  std::map<std::string, std::string> texts;  // the language's texts; others come back as their key
  std::string Translate(const std::string& key, const std::string& fallback) override {
    // The language's text comes first, then the caller's fallback, and the key itself when the
    // fallback is empty.
    if (auto it = texts.find(key); it != texts.end()) return it->second;
    return fallback.empty() ? key : fallback;
  }
  void AddDoneTutorial(const std::string& id) override { done.push_back(id); }
  void CreateTutorial(const std::string& id) override { created.push_back(id); }
  std::optional<int> LevelThreshold(int typeId) override {
    auto it = thresholds.find(typeId);
    // An empty result means that the type has no threshold, which differs from a threshold of 0.
    return it == thresholds.end() ? std::nullopt : std::optional<int>(it->second);
  }
  // A preference that was not set reads as 0, so a fresh fixture counts as a player who has had no
  // lucky gift.
  int GetPref(const std::string& key) override { return prefs[key]; }
  void SetPref(const std::string& key, int value) override { prefs[key] = value; }
  void AddItemInQueue(const IngameItemData& r, bool) override { queued.push_back(r); }
  // Counts calls for mission 7 alone; the comparison adds 1 or 0.
  void DailyMission(int id, int) override { missions += id == 7; }
  void SpawnEarnCoins(int) override {}
  void ShowReward(const std::string& key, int amount) override {
    rewards.push_back(key + ":" + std::to_string(amount));
  }
  void CheckTaskNotification() override {}
};

struct BarFixture : BoardFixture {
  FakeServices services;
  // The bar is built from the model of the base class and the services declared above it, so both
  // exist before it.
  InfoDetailBar bar{model, services};
  BarFixture() {
    // Level 6 lies past the level at which selling starts, and the listed tutorials count as done
    // so that they do not change prices or buttons. A test of those rules sets its own values.
    env.level = 6;
    env.tutorials = {"tutorialRecharge", "tutorialDoubBubble"};
    env.items["2_1_2"].SellPrice = 7;
  }
};

TEST(InfoDetailBarTest, ABubblesPriceAndItsVideoOfferFollowTheItemsCost) {
  struct Row {
    int cost, price;
    bool video;
  };
  // The video is still offered at a price of 8 and no longer at 9, while the gem button shows in
  // each row.
  for (const Row& r : std::vector<Row>{{49, 1, true}, {50, 2, true}, {200, 8, true}, {225, 9, false}}) {
    SCOPED_TRACE(r.cost);
    BarFixture f;
    f.services.videos = {IR::kAdBubble};
    f.env.items["2_1_2"].Cost = r.cost;
    IngameItemData& b = f.Put("2_1_2", {1, 1}, ITEM_STATUS::DOUBLE_BUBBLE);
    // A stamp of this very moment leaves the full 59 seconds on the countdown.
    b.BubbleTimeStamp = f.env.now;
    f.bar.SetUpData(&b);
    EXPECT_EQ(f.bar.UnlockCost, r.price);
    EXPECT_EQ(f.bar.Text("txtUnlockCost"), std::to_string(r.price));
    EXPECT_TRUE(f.bar.Shows("btnUnlock"));
    EXPECT_EQ(f.bar.Shows("btnUnlockBubbleAds"), r.video);
    EXPECT_EQ(f.bar.Text("txtbtnUnlockCooldown"), "00:59");
  }
}

TEST(InfoDetailBarTest, AnItemsOwnDescriptionIsNotFollowedByTheGeneralSentencesItRepeats) {
  BarFixture f;
  f.env.items["2_1_2"].MergeID = "2_1_3";
  // The item's own text says the same as the general sentence in slightly different words, so
  // comparing whole sentences for equality would not find the repetition.
  f.services.texts = {{"des_2_1_2", "Herbs. Merge two to make something better."},
                      {"txt_info_can_merge", "Merge two of them to make something better."}};
  IngameItemData& item = f.Put("2_1_2", {1, 1});
  f.bar.SetUpData(&item);
  // The space at the end belongs to the expected text.
  EXPECT_EQ(f.bar.Text("txtInfoDes"), "Herbs. Merge two to make something better. ");
  // An item without its own text still says what it can do.
  f.services.texts.erase("des_2_1_2");
  f.bar.SetUpData(&item);
  EXPECT_EQ(f.bar.Text("txtInfoDes"), "Merge two of them to make something better. ");
}

TEST(InfoDetailBarTest, ACobwebShowsItsPriceButNoUnlockButton) {
  BarFixture f;
  // A cost of 25 makes one full step, so the cobweb price is 7.
  f.env.items["2_1_2"].Cost = 25;
  IngameItemData& c = f.Put("2_1_2", {1, 1}, ITEM_STATUS::COBWEBBED);
  f.bar.SetUpData(&c);
  EXPECT_EQ(f.bar.Text("txtUnlockCost"), "7");
  EXPECT_FALSE(f.bar.Shows("btnUnlock"));
  EXPECT_FALSE(f.bar.Shows("BtnInfoDetail"));
  EXPECT_FALSE(f.bar.Shows("BtnSell2"));
}

TEST(InfoDetailBarTest, FreeingABubbleWithGemsSpendsTheShownPriceOrOpensTheShop) {
  BarFixture f;
  // A cost of 100 makes the price 4, which lies between the two gem amounts tried below.
  f.env.items["2_1_2"].Cost = 100;
  IngameItemData& b = f.Put("2_1_2", {1, 1}, ITEM_STATUS::DOUBLE_BUBBLE);
  b.BubbleTimeStamp = f.env.now;
  const std::string id = b.InstanceID;
  f.bar.SetUpData(&b);
  // With 3 gems the click reports the shortage once, takes nothing and leaves the bubble closed.
  f.env.gem = 3;
  f.bar.OnBtnUnlockClick();
  EXPECT_EQ(f.services.notEnough, 1);
  EXPECT_EQ(f.env.gem, 3);
  EXPECT_EQ(f.model.Find(id)->ITEM_STATUS, ITEM_STATUS::DOUBLE_BUBBLE);
  // With 10 gems the same button takes 4, leaving 6, and frees the item.
  f.env.gem = 10;
  f.bar.OnBtnUnlockClick();
  EXPECT_EQ(f.env.gem, 6);
  EXPECT_EQ(f.model.Find(id)->ITEM_STATUS, ITEM_STATUS::NONE);
  EXPECT_EQ(f.services.missions, 1);
  EXPECT_EQ(f.services.spends, std::vector<std::string>{"gem:4:gem_spend_bubble_break"});
  EXPECT_TRUE(f.bar.Shows("BtnSell2")) << "the freed item is shown as a plain one";
}

TEST(InfoDetailBarTest, SellingPaysTheCoinsAndUndoPutsTheItemBackWhereThereIsRoom) {
  struct Case {
    const char* name;
    bool fillOwnCell, fillBoard;
  };
  // The three cases lead the undo to its three places: the old cell, another free cell and, with a
  // full board, the queue.
  for (const Case& c :
       std::vector<Case>{{"own cell", false, false}, {"other cell", true, false}, {"queue", true, true}}) {
    SCOPED_TRACE(c.name);
    BarFixture f;
    f.env.gold = 10;
    // The id is kept instead of the reference, because the sale removes the record from the list.
    const std::string id = f.Put("2_1_2", {2, 2}).InstanceID;
    f.bar.SetUpData(f.model.Find(id));
    ASSERT_TRUE(f.bar.Shows("BtnSell2"));
    EXPECT_EQ(f.bar.Text("txtSellPreice1"), "+7");
    f.bar.OnBtnSellClick();
    EXPECT_EQ(f.env.gold, 17);
    EXPECT_FALSE(f.model.Find(id));
    EXPECT_TRUE(f.bar.Shows("BtnUndo"));
    EXPECT_EQ(f.bar.CoinSell, 7);
    // The places are filled after the sale, so the item has lost its cell by the time of the undo.
    if (c.fillOwnCell) f.Put("3_1_1", {2, 2});
    if (c.fillBoard) f.FillExcept({});
    f.bar.OnBtnUndoSellClick();
    EXPECT_EQ(f.env.gold, 10);
    EXPECT_EQ(f.bar.CoinSell, 0);
    EXPECT_FALSE(f.bar.Shows("BtnUndo"));
    if (c.fillBoard) {
      ASSERT_EQ(f.services.queued.size(), 1u);
      EXPECT_EQ(f.services.queued[0].ID, "2_1_2");
      // The item waits in the queue, so the checks for a record on the board do not apply.
      continue;
    }
    const IngameItemData* back = f.model.Find(id);
    ASSERT_TRUE(back);
    // It returns to its old cell exactly when that cell is still free.
    EXPECT_EQ(back->Point == Point(2, 2), !c.fillOwnCell);
    EXPECT_EQ(f.model.selected, id) << "the returned item is selected";
    EXPECT_TRUE(f.services.queued.empty());
  }
}

TEST(InfoDetailBarTest, SelectingAnotherItemEndsTheUndoAndAnUndoNeverTakesMoreCoinsThanThereAre) {
  BarFixture f;
  const std::string id = f.Put("2_1_2", {2, 2}).InstanceID;
  IngameItemData& other = f.Put("2_1_1", {3, 3});
  f.bar.SetUpData(f.model.Find(id));
  f.bar.OnBtnSellClick();
  EXPECT_EQ(f.env.gold, 7);
  // The sale paid 7 and only 2 are left. The undo is refused as a whole: no coins are taken and
  // the item stays sold.
  f.env.gold = 2;  // spent meanwhile
  f.bar.OnBtnUndoSellClick();
  EXPECT_EQ(f.env.gold, 2);
  EXPECT_FALSE(f.model.Find(id));
  f.bar.SetUpData(&other);
  EXPECT_FALSE(f.bar.Shows("BtnUndo"));
  EXPECT_EQ(f.bar.CoinSell, 0);
  f.bar.OnBtnUndoSellClick();
  EXPECT_FALSE(f.model.Find(id));
}

TEST(InfoDetailBarTest, TheSaleIsOfferedFromLevelFiveAndKeepsTheBestItemOfAFinishedChain) {
  BarFixture f;
  // Type 2 is unlocked up to level 2, which is also the level of this item. With a threshold of 2
  // the chain counts as finished and its best item cannot be sold; with 3 it is unfinished and the
  // sale is offered.
  f.services.thresholds[2] = 2;
  f.unlocked = {KeyValue("2", "2")};
  IngameItemData& best = f.Put("2_1_2", {2, 2});
  f.bar.SetUpData(&best);
  EXPECT_FALSE(f.bar.Shows("BtnSell2"));
  f.services.thresholds[2] = 3;
  f.bar.SetUpData(&best);
  EXPECT_TRUE(f.bar.Shows("BtnSell2"));
  // Below level 5 the sale is hidden even though the chain would allow it.
  f.env.level = 4;
  f.bar.SetUpData(&best);
  EXPECT_FALSE(f.bar.Shows("BtnSell2"));
}

TEST(InfoDetailBarTest, AnOpeningChestsPriceTurnsFreeOnTheTickBelowTwo) {
  BarFixture f;
  f.env.items["101_6_1"].SpeedUpCost = 20;
  IngameItemData& chest = f.Put("101_6_1", {1, 1});
  // UnlockStart 1 marks the chest as opening, and 2, checked at the end, as opened.
  chest.UnlockStart = 1;
  chest.DropItemTimeStamp = f.env.now - 3500;  // 100 s left of 3600: price 0.55 -> 1
  // The environment must name this chest as the one that is opening; finishing it clears the entry
  // for the next one.
  f.env.unlockChest = chest.InstanceID;
  f.bar.SetUpData(&chest);
  EXPECT_TRUE(f.bar.Shows("btnRechargeOrSpeedUp"));
  EXPECT_EQ(f.bar.Cost, 1);
  EXPECT_EQ(f.bar.Text("txtSpeedUpCost"), "1");
  EXPECT_EQ(f.bar.Text("txtBtnSpeedUpTitle"), "01:40");
  // The first display raises the price to at least 1. The tick with 99 seconds left uses the other
  // rule, so the same small amount turns into 0.
  f.env.now += 1;
  f.bar.OnTick();
  EXPECT_EQ(f.bar.Cost, 0);
  EXPECT_EQ(f.bar.Text("txtSpeedUpCost"), "Free");
  f.bar.OnClickBtnRechargeOrBtnSpeedUp();
  EXPECT_EQ(f.model.Find(chest.InstanceID)->UnlockStart, 2);
  // An opened chest holds one stack, which is 2 drops for this kind.
  EXPECT_EQ(f.model.Find(chest.InstanceID)->CurrentItemCandrop, 2);
  EXPECT_EQ(f.env.unlockChest, "");
}

TEST(InfoDetailBarTest, TheFirstRechargeIsFreeAndTheTickLeavesItsPriceAlone) {
  BarFixture f;
  f.env.level = 4;
  // The recharge tutorial is left out of the finished ones, and that makes this first recharge
  // free.
  f.env.tutorials = {"tutorialDoubBubble"};
  f.env.items["1_2_4"].SpeedUpCost = 10;
  IngameItemData& p = f.Put("1_2_4", {1, 1});
  p.CurrentItemCandrop = 0;
  // A full period is left, so the normal price would be 10; a "Free" shown here cannot come from
  // rounding.
  p.DropItemTimeStamp = f.env.now;
  f.bar.SetUpData(&p);
  EXPECT_TRUE(f.bar.Shows("btnRechargeOrSpeedUp"));
  EXPECT_EQ(f.bar.Cost, 0);
  EXPECT_EQ(f.bar.Text("txtSpeedUpCost"), "Free");
  // The tutorial is marked as done when the offer is shown, before the click.
  EXPECT_EQ(f.services.done, std::vector<std::string>{"tutorialRecharge"});
  EXPECT_EQ(f.services.created, std::vector<std::string>{"tutorialRecharge"});
  EXPECT_TRUE(f.bar.isDoingTut);
  // A tick that worked out the price again would replace "Free" with 10, so the bar has to leave
  // it alone while the tutorial runs.
  f.bar.OnTick();
  EXPECT_EQ(f.bar.Text("txtSpeedUpCost"), "Free");
  f.bar.OnClickBtnRechargeOrBtnSpeedUp();
  EXPECT_EQ(f.model.Find(p.InstanceID)->CurrentItemCandrop, 5);
  EXPECT_FALSE(f.bar.isDoingTut);
}

TEST(InfoDetailBarTest, TheRechargeVideoIsOfferedWhenGemsAreShortAndItsRewardCreditsAPeriod) {
  BarFixture f;
  f.services.videos = {IR::kAdItemRecharge};
  f.env.items["1_2_4"].SpeedUpCost = 10;
  IngameItemData& p = f.Put("1_2_4", {1, 1});
  p.CurrentItemCandrop = 0;
  // 590 of 600 seconds are left, which makes the price 9. The fixture starts with 0 gems, so they
  // are short and the video is offered beside the gem button.
  p.DropItemTimeStamp = f.env.now - 10;
  const std::string id = p.InstanceID;
  f.bar.SetUpData(&p);
  EXPECT_TRUE(f.bar.Shows("btnRechargeAds"));
  EXPECT_TRUE(f.bar.Shows("btnRechargeOrSpeedUp"));
  EXPECT_EQ(f.services.adsShown, std::vector<std::string>{IR::kAdItemRecharge});
  f.bar.OnBtnSpeedAdsClick();
  // The click has only started the video; the producer is filled by the reward in the next step.
  ASSERT_TRUE(f.services.pendingReward);
  f.services.pendingReward();
  EXPECT_EQ(f.services.watched, std::vector<std::string>{IR::kAdItemRecharge});
  EXPECT_GT(f.model.Find(id)->CurrentItemCandrop, 0);
  // The producer has drops again, so the bar takes the offer away.
  EXPECT_FALSE(f.bar.Shows("btnRechargeAds"));
}

TEST(InfoDetailBarTest, TheFirstLuckyGiftEverIsTheTimeSkipBubbleInTheQueue) {
  // Paying with gems and watching a video must lead to the same first gift; they differ in the 5
  // gems spent and in the watched video.
  for (bool video : {false, true}) {
    SCOPED_TRACE(video);
    BarFixture f;
    f.env.gem = 10;
    f.services.videos = {IR::kAdLuckyGift};
    IngameItemData& g = f.Put("300_1_1", {1, 1}, ITEM_STATUS::DOUBLE_BUBBLE);
    g.BubbleTimeStamp = f.env.now;
    f.bar.SetUpData(&g);
    EXPECT_EQ(f.bar.Text("txtUnlockLuckyGiftCost"), "5");
    EXPECT_TRUE(f.bar.Shows("btnUnlockLuckyGifGem"));
    EXPECT_TRUE(f.bar.Shows("BtnAdsUnlockLuckyGift"));
    // This flag is static and shared by all boards, so it is set to false here to show that taking
    // the gift turns it on again.
    BoardModel::canAddBubbleLuckyGift = false;
    if (video) {
      f.bar.OnClickUnlockLuckyGift();
      f.services.pendingReward();
    } else {
      f.bar.OnBtnUnlockClick();
    }
    // The gift leaves the board at once, but the prize is still open: pendingDraw stays set until
    // the draw is made.
    EXPECT_TRUE(f.board.empty());
    EXPECT_TRUE(f.bar.pendingDraw);
    EXPECT_TRUE(BoardModel::canAddBubbleLuckyGift);
    EXPECT_EQ(f.services.missions, 1);
    // The bar remembers which way the gift was unlocked, and the draw needs that to choose its
    // limits.
    f.bar.DrawLuckyGiftNow(f.bar.isAdsUnlockLuckyGift);
    ASSERT_EQ(f.services.queued.size(), 1u);
    EXPECT_EQ(f.services.queued[0].ID, "209_4_1");
    // Storing the preference ends the special first gift; later draws go by the roll.
    EXPECT_EQ(f.services.prefs[IR::kFirstLuckyGift], 1);
    EXPECT_EQ(f.env.gem, video ? 10 : 5);
    EXPECT_EQ(f.services.watched.size(), video ? 1u : 0u);
    EXPECT_EQ(f.services.rewards, std::vector<std::string>{"209_4_1:1"});
  }
}

TEST(InfoDetailBarTest, ALaterLuckyGiftDrawsByTheRoll) {
  BarFixture f;
  // With the first gift already taken, the draw uses the random source: first the roll, then the
  // amount.
  f.services.prefs[IR::kFirstLuckyGift] = 1;
  f.env.draws = {10, 4};  // roll 10 on the video path: gems, 4 of them
  f.bar.DrawLuckyGiftNow(true);
  EXPECT_EQ(f.env.gem, 4);
  EXPECT_EQ(f.services.earns, std::vector<std::string>{"gem:4:Ad_Luckygift_Bubble"});
  // A roll of 10 lies within the gem limit of 14 with a video, but within the coin limit of 44
  // without one. The 100 fits the coin range of 80 to 119.
  f.env.draws = {10, 100};  // the same roll with gems: coins
  f.bar.DrawLuckyGiftNow(false);
  EXPECT_EQ(f.env.gold, 100);
  // Two draws were made, and each saved once.
  EXPECT_EQ(f.env.saves, 2);
}

}  // namespace
}  // namespace mk::test
