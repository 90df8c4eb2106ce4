/*
 * Checks how the hub pays rewards and how the reward popup shows them. The balance or item queue
 * changes as soon as the reward is spawned, while the flying tokens and the counter text only
 * catch up as frames run. The tests therefore read the balances first, then advance the
 * application to see the tokens land. Amounts are compared with values read beforehand, so they do
 * not depend on the starting save.
 */
#include "core/data/TableRecords.h"
#include "ui/shell/ShellFixture.h"
#include "platform/ui/Text.h"
#include "ui/reward/RewardPanelController.h"

namespace mk {
namespace {

class HubRewardTest : public testing::ShellFixture {};

// The type decides whether the order pays in the tests below: type 1 does, type 4 does not.
GameTask Order(int type, std::vector<KeyValue> rewards) {
  GameTask task;
  task.TaskID = "test_order";
  task.TaskType = type;
  task.Rewards = std::move(rewards);
  return task;
}

TEST_F(HubRewardTest, AnOrderPaysCoinsAtOnceAndQueuesItsItemsWithOneEarnRecordPerSource) {
  ASSERT_NE(hub_, nullptr);
  ASSERT_NE(bar_, nullptr);
  const int coins = data_.Gold();
  const auto queued = data_.gameData->ListItemInQueue.size();
  hub_->SpawnTaskReward(Order(1, {{"Coin", "50"}, {"209_4_1", "2"}}), nullptr);
  EXPECT_EQ(data_.Gold(), coins + 50);
  // An amount of 2 becomes two separate queue entries, and two item tokens fly.
  EXPECT_EQ(data_.gameData->ListItemInQueue.size(), queued + 2);
  EXPECT_EQ(Earned("coin_earn_Task"), 1);
  EXPECT_EQ(bar_->FlyingTokens(), 5);  // at most five coin tokens
  EXPECT_EQ(Tokens("ItemDoneTask"), 2);
  // The counter counts up to the balance, and the tokens are gone when they land.
  app_->RunFor(2.5);
  EXPECT_EQ(bar_->goldText->text, std::to_string(coins + 50));
  EXPECT_EQ(Tokens("ItemDoneTask"), 0);
  EXPECT_EQ(bar_->FlyingTokens(), 0);
}

TEST_F(HubRewardTest, TaskListOrdersAndUnknownIdsPayNothingAndFlyNothing) {
  const int coins = data_.Gold();
  hub_->SpawnTaskReward(Order(4, {{"Coin", "50"}}), nullptr);
  hub_->SpawnReward("999_9_9", nullptr, true);
  EXPECT_EQ(data_.Gold(), coins);
  EXPECT_EQ(Tokens("ItemDoneTask"), 0);
  EXPECT_EQ(bar_->FlyingTokens(), 0);
}

TEST_F(HubRewardTest, AMilestoneGemItemAddsItsTableValueAndANamedKeyGoesThroughTheGrant) {
  const int gems = data_.Gem();
  hub_->SpawnReward("206_4_2", nullptr, false);
  EXPECT_EQ(data_.Gem(), gems + 3);
  EXPECT_EQ(Earned("gem_earn_reward"), 1);
  const int coins = data_.Gold();
  hub_->SpawnReward("Coin", nullptr, false);
  EXPECT_EQ(data_.Gold(), coins + 1);
  // One token for each of the two calls; no frame has run in between, so both are still there.
  EXPECT_EQ(Tokens("ItemDoneTask"), 2);
}

TEST_F(HubRewardTest, TheRewardPopupPutsThreeInARowHidesEmptyRowsAndClosesOnce) {
  Pack pack;
  // Seven items fill the rows as 3, 3 and 1. The fourth row stays empty and hidden, which is
  // recorded as -1.
  for (int i = 0; i < 7; ++i) pack.Items.emplace_back("Coin", "1");
  auto* popup = RewardPanelController::Spawn(pack);
  EXPECT_TRUE(data_.showPopup);
  app_->RunFrames(1);
  std::vector<int> rows;
  for (auto& row : popup->rewardParents) rows.push_back(row->activeSelf() ? row->ChildCount() : -1);
  EXPECT_EQ(rows, (std::vector<int>{3, 3, 1, -1}));
  // The popup is destroyed during the run below, so it is tracked by a Ref; the raw pointer would
  // dangle by then.
  engine::Ref<RewardPanelController> ref(popup);
  popup->OnClickClose();
  popup->OnClickClose();
  EXPECT_FALSE(data_.showPopup);
  app_->RunFor(3.0);
  EXPECT_FALSE(ref.Get());
}

TEST_F(HubRewardTest, TwelveEnergyItemsFlyTenEnergyEffectsAndItemsFlyOneTokenEach) {
  Pack pack;
  // Twelve energy items are cut to ten effects, while the three ordinary items each get their own
  // token.
  pack.Items = {{"202_4_1", "12"}, {"209_4_1", "3"}};
  auto* popup = RewardPanelController::Spawn(pack);
  app_->RunFrames(1);
  popup->OnClickClose();
  app_->RunFor(0.25);  // both cells have started their effects
  EXPECT_EQ(bar_->FlyingTokens(), 10);  // one token per energy effect (the first table entry is 1)
  EXPECT_EQ(Tokens("ItemProp"), 3);
}

}  // namespace
}  // namespace mk
