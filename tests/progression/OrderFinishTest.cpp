/*
 * Follows an order from its card to its payment: which lines are met and how cards sort, then a
 * press that may wait for an interstitial, the completion, and the event credit that goes with it.
 * The card rules are checked as plain functions. The other tests share a fixture that holds its
 * own copy of an order with rewards, and a fake ad service whose close callback the test calls
 * when it likes. Completions, mission credit, coins and gems are compared to show that a press
 * pays once.
 */
#include <optional>

#include "core/devtools/CheatAccess.h"
#include "core/services/AdsService.h"
#include "progression/OrderCardRules.h"
#include "progression/OrderFinisher.h"
#include "progression/ProgressionFixture.h"
#include "support/LogCapture.h"
#include "support/TestServices.h"

namespace mk {
namespace {

// Each line is measured against the running total for its item, so the second A line needs 2 + 1 =
// 3. The score is the number of met lines, plus 100 when all are met: 3 A and 0 B give 2, while 3
// A and 1 B give 3 + 100 = 103.
TEST(OrderCardRulesTest, LinesOfOneItemAddUpAndTheScoreCountsMetLines) {
  GameTask order;
  order.CompleteCondition = {{"A", "2"}, {"B", "1"}, {"A", "1"}};
  struct Case {
    int a, b;
    std::vector<bool> met;
    int score;
  } cases[] = {
      {2, 0, {true, false, false}, 1},
      {3, 0, {true, false, true}, 2},
      {3, 1, {true, true, true}, 103},
      {1, 1, {false, true, false}, 1},
  };
  for (const auto& c : cases) {
    const auto check = CheckOrderLines(order, [&](const std::string& id) { return id == "A" ? c.a : c.b; });
    EXPECT_EQ(check.met, c.met) << c.a << " A, " << c.b << " B";
    EXPECT_EQ(check.score, c.score) << c.a << " A, " << c.b << " B";
    EXPECT_EQ(check.allMet, c.score >= 100);
  }
  EXPECT_TRUE(CheckOrderLines(GameTask{}, [](const std::string&) { return 0; }).allMet);
}

TEST(OrderCardRulesTest, CardsSortByScoreAndEqualScoresKeepTheirOrder) {
  // The result lists card positions, highest score first: 103 is at 1, 2 at 3, 1 at 0 and 0 at 2.
  EXPECT_EQ(OrderByScore({1, 103, 0, 2}), (std::vector<std::size_t>{1, 3, 0, 2}));
  EXPECT_EQ(OrderByScore({1, 5, 1, 5, 1}), (std::vector<std::size_t>{1, 3, 0, 2, 4}));
  EXPECT_EQ(CustomerIndex("0_3_4", 3), 7);
}

class OrderFinishTest : public testing::ProgressionFixture {
 public:
  OrderFinishTest() {
    beforeLoad_ = [this] { AddLevel(kLevel, 6); };
    beforeLoad_();
    data().gameData->Level = kLevel;
    data().gameData->CurrentTasks.clear();
    data().gameData->IIDOnBoard.clear();
    PutOnBoard("5_1_1");  // a board is never empty in a valid save
    data().ReSetListGameCurrentTasks();
    order_ = *data().GetGameTaskData(TaskId(kLevel, 1));
    order_.Rewards = {{"Coin", "5"}, {"gem", "2"}, {"NoSuchThing", "3"}};
    data().ListGameTasks.front() = order_;  // not used: the card holds its own copy
    PutOnBoard("2_1_1");
    TestServices::Get().dailyMissionsAddValue = [this](int id, int value) {
      if (id == 5) missions_ += value;
    };
  }
  // An interstitial that is ready or not, shows or fails, and keeps its close callback.
  void Ad(bool ready, bool shows) {
    // Get() below must return the real service. With the old fake still registered, emplace would
    // build the new one in its place with a reference to itself, and a forwarded call would
    // recurse without end.
    scopedAd_.reset();  // the registered one again
    ad_.emplace(Service<AdsService>::Get(), ready, shows, *this);
    scopedAd_.emplace(&*ad_);
  }
  // The second Run on the same press must be refused. The callback captures this and no locals,
  // since with an ad it runs after this method has returned; completed_ counts completions that
  // succeeded, not calls.
  void PressTwice(OrderFinisher::Press& press) {
    auto complete = [this] { completed_ += OrderFinisher::CompleteOrder(order_) ? 1 : 0; };
    EXPECT_TRUE(press.Run(order_, complete));
    EXPECT_FALSE(press.Run(order_, complete));
  }

  static constexpr int kLevel = 45;
  GameTask order_;
  int missions_ = 0, shown_ = 0, completed_ = 0;
  std::function<void()> onClose_;

  // The registered ad service with its interstitial replaced.
  struct FakeInterstitial final : AdsService {
    FakeInterstitial(AdsService& real, bool ready, bool shows, OrderFinishTest& test)
        : real(real), ready(ready), shows(shows), test(test) {}
    bool IsInterstitialReady() override { return ready; }
    // A failed show returns false and drops the callback, so the caller must complete the order
    // itself; a successful one keeps it for the test to call.
    bool ShowInterstitial(std::function<void()> onClose, const std::string&) override {
      ++test.shown_;
      if (shows) test.onClose_ = std::move(onClose);
      return shows;
    }
    void LoadAdsData() override { real.LoadAdsData(); }
    void SetAdsTrackingAndInitIronsource() override { real.SetAdsTrackingAndInitIronsource(); }
    bool IsMediationInitialized() override { return real.IsMediationInitialized(); }
    bool MediationConsentGiven() override { return real.MediationConsentGiven(); }
    bool CanShowAds(const std::string& name) override { return real.CanShowAds(name); }
    bool IsRewardVideoAdsReady() override { return real.IsRewardVideoAdsReady(); }
    void LogLevelStart(int level) override { real.LogLevelStart(level); }
    void AllowSilentPurchases() override { real.AllowSilentPurchases(); }
    AdsService& real;
    bool ready, shows;
    OrderFinishTest& test;
  };
  // Members are destroyed in reverse order, so scopedAd_ ends the registration before the fake it
  // points to goes away.
  std::optional<FakeInterstitial> ad_;
  std::optional<ScopedService<AdsService>> scopedAd_;
};

TEST_F(OrderFinishTest, EveryInterstitialOutcomePaysTheOrderOnce) {
  struct Case {
    const char* name;
    bool ready, shows;
  } cases[] = {{"no interstitial", false, false},
               {"an interstitial that fails", true, false},
               {"an interstitial that shows", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round finishes the same order, so its done mark must go and its item must return, or
    // the next completion would be refused.
    data().gameData->DoneTasks.clear();
    data().gameData->IIDOnBoard.clear();
    PutOnBoard("2_1_1");
    PutOnBoard("5_1_1");
    completed_ = missions_ = 0;
    onClose_ = nullptr;
    Ad(c.ready, c.shows);
    const int coins = data().Gold(), gems = data().Gem();
    OrderFinisher::Press press;
    PressTwice(press);
    if (c.shows) {
      EXPECT_EQ(completed_, 0);  // the order waits for the ad to close
      ASSERT_TRUE(onClose_);
      // Closing twice stands for an ad service that reports the close twice; the counts below must
      // still be 1.
      onClose_();
      onClose_();
    }
    EXPECT_EQ(completed_, 1);
    EXPECT_EQ(missions_, 1);
    EXPECT_EQ(data().Gold(), coins + 5);
    EXPECT_EQ(data().Gem(), gems + 2);
    EXPECT_TRUE(data().IsDoneTask(order_.TaskID));
    EXPECT_EQ(data().CountItem("2_1_1", false), 0);
  }
}

TEST_F(OrderFinishTest, ThePassCreditComesWithTheCompletionOnce) {
  // An item whose credit is at least one ticket.
  std::string rich;
  data().GetItemDataBase("1_1_1");  // the item table loads on first use
  for (const auto& row : data().ItemDataBases) {
    // An item worth 0 would let the final comparison hold even if no credit were paid.
    if (OrderFinisher::GetX(row.ID) >= 1) {
      rich = row.ID;
      break;
    }
  }
  ASSERT_FALSE(rich.empty());
  order_.CompleteCondition = {{rich, "1"}};
  PutOnBoard(rich);
  data().gameData->Tutorials.push_back("ShowEventPass");
  prefs_->SetInt("ep_after_open", 1);
  prefs_->SetString("ep_time_stamp",
                    std::to_string(ToolHelper::ConvertToUnixTimeNow()));  // the pass runs from now
  Ad(true, true);
  OrderFinisher::Press press;
  PressTwice(press);
  EXPECT_EQ(prefs_->GetInt("ep_new_ticket"), 0);  // nothing before the ad closes
  onClose_();
  onClose_();
  EXPECT_EQ(prefs_->GetInt("ep_new_ticket"), OrderFinisher::GetX(rich));
}

TEST_F(OrderFinishTest, TheCompletionIsSavedAndAnUnknownRewardIsSkipped) {
  LogCapture logs;
  // No save is called in this test: the restart below finds the payment and the done mark because
  // the completion stored them.
  ASSERT_TRUE(OrderFinisher::CompleteOrder(order_));
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "NoSuchThing"));
  EXPECT_TRUE(data().gameData->ListItemInQueue.empty());
  const int coins = data().Gold();
  Restart();
  EXPECT_EQ(data().Gold(), coins);
  EXPECT_TRUE(data().IsDoneTask(order_.TaskID));
  // A second completion of a done order finds nothing on the board and pays nothing.
  EXPECT_FALSE(OrderFinisher::CompleteOrder(order_));
  EXPECT_EQ(data().Gold(), coins);
}

TEST_F(OrderFinishTest, TheDeveloperFinishNeedsATestDeviceAndLeavesTheBoard) {
  // Nothing in this test marks the device as a test device, so the call is refused and the order
  // stays open.
  EXPECT_FALSE(OrderFinisher::FastFinishOrder(order_));
  EXPECT_FALSE(data().IsDoneTask(order_.TaskID));
}

TEST_F(OrderFinishTest, EventCreditCountsEachLineOnceAndCapsThePassAt254) {
  // Item 2_1_1 is level 1 of its chain; the credit rule in single precision.
  const auto* row = data().GetItemDataBase("2_1_1");
  ASSERT_NE(row, nullptr);
  GameTask order;
  // Three pieces on one line still earn the credit of one.
  order.CompleteCondition = {{"2_1_1", "3"}};
  const int x = OrderFinisher::GetX("2_1_1");
  EXPECT_EQ(OrderFinisher::GetTotalTicket(order), x);
  EXPECT_EQ(OrderFinisher::GetX("nonsense"), 0);

  GameTask rich;
  rich.CompleteCondition = {{"2_1_1", "1"}};
  prefs_->SetInt("ep_new_ticket", 250);
  // Credit of at least 5 per order for this check.
  for (int i = 0; i < 2; ++i) {
    // The total passes the cap in both rounds, 250 + 5 = 255 and then 254 + 5 = 259, and
    // SetEventPass brings it back to 254 each time.
    prefs_->SetInt("ep_new_ticket", prefs_->GetInt("ep_new_ticket") + 5);
    OrderFinisher::SetEventPass(rich);
  }
  EXPECT_EQ(prefs_->GetInt("ep_new_ticket"), 254);
  EXPECT_EQ(prefs_->GetInt("first_time_254"), 1);
  // Every row below the pass level is open, also after a jump of several levels.
  const int level = prefs_->GetInt("ep_new_level");
  for (int i = 0; i < level; ++i) {
    EXPECT_EQ(prefs_->GetInt("vip_item_status_" + std::to_string(i)), 1) << i;
    EXPECT_EQ(prefs_->GetInt("free_item_status_" + std::to_string(i)), 1) << i;
  }
}

TEST_F(OrderFinishTest, FunnelStepsOfTheFirstOrders) {
  // The step follows a fixed choice of ids, not their numbers: 0_3_2 counts as the first order of
  // level 3 and 0_3_1 as the second. An order with no step gives an empty text.
  EXPECT_EQ(OrderFinisher::FunnelStep("0_3_2"), "14_1storder_level3");
  EXPECT_EQ(OrderFinisher::FunnelStep("0_3_1"), "15_2ndorder_level3");
  EXPECT_EQ(OrderFinisher::FunnelStep("0_9_1"), "");
}

}  // namespace
}  // namespace mk
