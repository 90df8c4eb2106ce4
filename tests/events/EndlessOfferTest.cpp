// The endless offer's rules over the built-in tables on a fixed clock: which
// offer may be taken, what a take pays, the chests, the key bar and the red
// dot, and a bought offer's advance through the store's grant.

#include <gtest/gtest.h>

#include <map>

#include "core/store/StoreFixture.h"
#include "events/common/EventProgressStore.h"
#include "events/endless/EndlessEventServices.h"
#include "events/endless/EndlessOffer.h"
#include "monetization/store/PurchaseGrant.h"

namespace mk {
namespace {

// Every test starts from a loaded save at level 8 and a freshly reset cycle: offer 0 claimable, no
// keys collected, all chests closed.
class EndlessOfferTest : public testing::StoreFixture {
 public:
  EndlessOfferTest() : data_(Loaded()) {
    data_.gameData->Level = 8;
    EndlessOffer::RegisterProducts();
    EventEndlessDataController::ResetData();
  }
  // Offers before `index` taken, `index` the claimable one.
  void ChainAt(int index) {
    // Statuses are 2 for taken, 1 for claimable and 0 for locked, so ChainAt(3) stores 2,2,2,1,0
    // and zeros to the end, while ChainAt(24) marks all as taken with none claimable. Only the
    // statuses change; the collected keys and CurrentLevel keep their values.
    for (int i = 0; i < 24; ++i)
      EventProgressStore::SetEntry("ItemStatus_EndlessEvent", 24, i, i < index ? 2 : i == index ? 1 : 0);
  }
  DataController& data_;
};

TEST_F(EndlessOfferTest, TheBuiltInChainMixesFreeAndBoughtOffersEachEndingWithItsKeys) {
  ASSERT_EQ(EndlessOffer::OfferCount(), 24);
  EXPECT_EQ(EndlessOffer::MilestoneKeys().size(), 3u);
  int paid = 0;
  for (int i = 0; i < 24; ++i) {
    // The keys are the last entry of each reward list, after the goods, and no offer may come
    // without any.
    EXPECT_EQ(EndlessOffer::Rewards(i).back().Key, "KeyEndless") << i;
    EXPECT_GT(EndlessOffer::KeysOf(i), 0) << i;
    if (EndlessOffer::TypeOf(i) == EndlessOffer::Type::Iap) ++paid;
  }
  EXPECT_GT(paid, 0);
  EXPECT_EQ(EndlessOffer::TypeOf(0), EndlessOffer::Type::Free) << "the chain opens with a free offer";
}

TEST_F(EndlessOfferTest, OnlyTheClaimableFreeOfferIsTakenAndOnlyOnce) {
  ASSERT_EQ(EndlessOffer::ClaimableIndex(), 0);
  // Three refusals before the real claim: a locked offer, then the indexes just outside the valid
  // range of 0 to 23.
  EXPECT_FALSE(EndlessOffer::ClaimFree(1)) << "locked";
  EXPECT_FALSE(EndlessOffer::ClaimFree(-1));
  EXPECT_FALSE(EndlessOffer::ClaimFree(24));
  const int keys = EndlessOffer::KeysOf(0);
  const int coins = data_.Gold();
  ASSERT_EQ(EndlessOffer::Rewards(0)[0].Key, "Coin");
  ASSERT_TRUE(EndlessOffer::ClaimFree(0));
  EXPECT_FALSE(EndlessOffer::ClaimFree(0)) << "taken already";
  // The count was zero after the reset, so paying the keys both as a reward item and as the
  // offer's own keys would show here as twice the amount.
  EXPECT_EQ(DataWrapperEventEndless::KeySpecial(), keys) << "the key reward counts once";
  EXPECT_EQ(data_.Gold(), coins + EndlessOffer::Rewards(0)[0].GetValueToInt());
  EXPECT_EQ(EndlessOffer::Status(0), 2);
  EXPECT_EQ(EndlessOffer::Status(1), 1);
  EXPECT_EQ(DataWrapperEventEndless::CurrentLevel(), 1);
  // A bought offer is not taken for free even when it is the claimable one.
  ChainAt(3);
  // Guards the premise: if the tables made offer 3 free, the refusal below would no longer test
  // what it is meant to.
  ASSERT_EQ(EndlessOffer::TypeOf(3), EndlessOffer::Type::Iap);
  EXPECT_FALSE(EndlessOffer::ClaimFree(3));
  EXPECT_EQ(EndlessOffer::Status(3), 1);
}

TEST_F(EndlessOfferTest, TheLastOfferFinishesTheChain) {
  ChainAt(23);
  ASSERT_EQ(EndlessOffer::TypeOf(23), EndlessOffer::Type::Iap);
  // Offer 23 is the last, so there is no next one to unlock: every status ends as 2 and
  // ClaimableIndex falls back to -1.
  EndlessOffer::AdvancePaid(23);
  EXPECT_TRUE(EndlessOffer::Finished());
  EXPECT_EQ(EndlessOffer::ClaimableIndex(), -1);
  EXPECT_EQ(EventProgressStore::GetIntList("ItemStatus_EndlessEvent", 24), std::vector<int>(24, 2));
}

TEST_F(EndlessOfferTest, TwoMilestonesReachedAtOnceOpenBothChestsOnceWithTheirGoods) {
  const auto keys = EndlessOffer::MilestoneKeys();
  // Jumps straight to the second threshold without passing through a claim, so neither of the
  // first two chests has been opened yet.
  DataWrapperEventEndless::SetKeySpecial(keys[1]);
  const int gems = data_.Gem();
  int chestGems = 0;
  // Adds up the gems of both chests from the tables, so the expected balance follows the data
  // instead of a fixed number.
  for (int m : {0, 1})
    for (const auto& r : EndlessOffer::ChestRewards(m))
      if (r.Key == "Gem") chestGems += r.GetValueToInt();
  // The result lists the chests opened by this very call, in order, which is why the repeated call
  // below must return an empty list.
  EXPECT_EQ(EndlessOffer::OpenReachedChests(), (std::vector<int>{0, 1}));
  EXPECT_EQ(data_.Gem(), gems + chestGems) << "the goods come with the flag, not after the animation";
  EXPECT_TRUE(EndlessOffer::ChestOpened(0));
  EXPECT_TRUE(EndlessOffer::ChestOpened(1));
  EXPECT_FALSE(EndlessOffer::ChestOpened(2));
  EXPECT_TRUE(EndlessOffer::OpenReachedChests().empty()) << "a chest opens once per cycle";
  EXPECT_EQ(data_.Gem(), gems + chestGems);
  EXPECT_TRUE(EventEndlessController::IsVisible());
  DataWrapperEventEndless::SetKeySpecial(keys[2]);
  EXPECT_EQ(EndlessOffer::OpenReachedChests(), (std::vector<int>{2}));
  EXPECT_FALSE(EventEndlessController::IsVisible()) << "the third chest ends the offer for the cycle";
  EventEndlessDataController::ResetData();
  EXPECT_FALSE(EndlessOffer::ChestOpened(0)) << "a new cycle closes the chests again";
}

TEST_F(EndlessOfferTest, TheKeyBarCountsTowardsTheNextMilestone) {
  const auto k = EndlessOffer::MilestoneKeys();
  struct Case {
    int keys, numerator, denominator;
    bool max;
  };
  // The bar counts from the last milestone reached, not from zero. With milestones 8, 30 and 60,
  // as in the play test's saves, 7 keys read 7/8, 8 keys read 0/22, 31 keys read 1/30, and 60 keys
  // stay full at 30/30 with max set instead of starting a new stretch.
  const Case cases[] = {{0, 0, k[0], false},
                        {k[0] - 1, k[0] - 1, k[0], false},
                        {k[0], 0, k[1] - k[0], false},
                        {k[1] + 1, 1, k[2] - k[1], false},
                        {k[2], k[2] - k[1], k[2] - k[1], true}};
  for (const auto& c : cases) {
    DataWrapperEventEndless::SetKeySpecial(c.keys);
    EventEndlessDataController::SetKeyEndless();
    const auto bar = EndlessOffer::BarNow();
    EXPECT_EQ(bar.numerator, c.numerator) << c.keys;
    EXPECT_EQ(bar.denominator, c.denominator) << c.keys;
    EXPECT_EQ(bar.max, c.max) << c.keys;
  }
}

TEST_F(EndlessOfferTest, TheRedDotShowsWhileAFreeOfferWaits) {
  // The dot follows the type of the claimable offer: 0 and 4 are free and light it, while 3 has to
  // be bought and leaves it dark.
  const std::map<int, bool> cases = {{0, true}, {3, false}, {4, true}};
  for (const auto& [claimable, dot] : cases) {
    ChainAt(claimable);
    EXPECT_EQ(EndlessOffer::ShowNoti(), dot) << claimable;
  }
  ChainAt(24);
  EXPECT_FALSE(EndlessOffer::ShowNoti()) << "the chain is done";
}

TEST_F(EndlessOfferTest, AProductNamesItsPlaceInTheChain) {
  // Product names count from one and offers from zero, so endless_4 is offer 3. Numbers outside 1
  // to 24, trailing characters, a missing number and other products all give -1.
  const std::map<std::string, int> cases = {
      {"com.marigold.kitchen.endless_4", 3},   {"com.marigold.kitchen.endless_24", 23},
      {"com.marigold.kitchen.endless_0", -1},  {"com.marigold.kitchen.endless_25", -1},
      {"com.marigold.kitchen.endless_4x", -1}, {"com.marigold.kitchen.endless_", -1},
      {"com.marigold.kitchen.gempack1", -1}};
  for (const auto& [product, offer] : cases)
    EXPECT_EQ(EndlessOffer::OfferOfProduct(product), offer) << product;
  EXPECT_EQ(EndlessOffer::ProductOf(3), "com.marigold.kitchen.endless_4");
}

// The store's grant pays the offer's list (its keys included) and moves the
// chain on; a purchase delivered again pays nothing more and moves nothing.
TEST_F(EndlessOfferTest, ABoughtOfferIsPaidAndTakenOnceThroughTheStoresGrant) {
  ChainAt(3);
  const std::string product = EndlessOffer::ProductOf(3);
  const auto pack = PurchaseGrant::PackFor(product);
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->Items, EndlessOffer::Rewards(3));
  // The progress product carries the settle step that Grant is handed below; through it the
  // purchase moves the chain as well as paying the goods.
  const auto* progress = PurchaseGrant::FindProgressProduct(product);
  ASSERT_NE(progress, nullptr);
  // Both deliveries use this same purchase, so the second must be recognised as already granted.
  const PurchasedProduct bought{product, "T-1", "", "", 0};
  for (int delivery = 0; delivery < 2; ++delivery) {
    EXPECT_EQ(PurchaseGrant::Grant(bought, *pack, PurchaseGrant::Form::Full, progress->settle),
              delivery == 0 ? PurchaseGrant::Outcome::Granted : PurchaseGrant::Outcome::AlreadyGranted);
    EXPECT_EQ(DataWrapperEventEndless::KeySpecial(), EndlessOffer::KeysOf(3)) << delivery;
    EXPECT_EQ(EndlessOffer::Status(3), 2) << delivery;
    EXPECT_EQ(EndlessOffer::Status(4), 1) << delivery;
    // One step from zero, not 4: ChainAt set the statuses only, so CurrentLevel counts just this
    // purchase, and a second advance would make it 2.
    EXPECT_EQ(DataWrapperEventEndless::CurrentLevel(), 1) << delivery;
  }
}

}  // namespace
}  // namespace mk
