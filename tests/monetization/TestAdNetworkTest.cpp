/*
 * Runs the ads facade through IronSourceAdsController down to TestAdNetwork, whose policy decides
 * how a show ends, and follows the callbacks back up to the player's actions. Time moves only
 * through the app's RunFor, so a test can look at the state right after a show call and again once
 * the ad has ended. Side effects are read where they land: attribution events in a file,
 * impressions in the analytics list, banner changes as messages. The last test takes the network
 * away and plays its events by hand.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/messaging/MessageManager.h"
#include "core/startup/ConsentStore.h"
#include "monetization/AdsFixture.h"
#include "monetization/AppsFlyerController.h"
#include "monetization/IronSourceAdsController.h"
#include "monetization/RemoveAds.h"
#include "monetization/TestAdNetwork.h"
#include "monetization/TestAdOverlay.h"
#include "platform/Scene.h"

namespace mk {
namespace {

// The facade over its real mediation network and our test network.
class TestAdNetworkTest : public testing::AdsFixture {
 public:
  // The test network is a component on the mediation's own object, and UseNetworks makes the
  // mediation the one network the facade asks.
  TestAdNetworkTest() {
    mediation_ = IronSourceAdsController::Current();
    network_ = mediation_->gameObject()->GetComponent<TestAdNetwork>();
    ads_->UseNetworks({mediation_});
    engine::GameObject::Create("MessageManager")->AddComponent<MessageManager>();
  }

  // Sets the policy before the start and then runs just past loadDelay, so the first ads have had
  // time to load. Starting is a one-time step: on a later call in the same test, only the new
  // policy and the passing time count.
  void Start(TestAdNetwork::Policy policy) {
    network_->policy = policy;
    IronSourceAdsController::SetAdsTrackingAndInitIronsource();
    app_->RunFor(network_->loadDelay + 0.1);
  }

  // Reads one JSON object per line, so the names come back in the order they were written. A file
  // that does not exist gives an empty list, which is what a test expects when no event was sent.
  std::vector<std::string> AttributionEvents() const {
    std::vector<std::string> names;
    std::ifstream in(dir_ / AttributionSink::kFileName);
    for (std::string line; std::getline(in, line);) {
      names.push_back(nlohmann::json::parse(line)["attribution"].get<std::string>());
    }
    return names;
  }

  IronSourceAdsController* mediation_ = nullptr;
  TestAdNetwork* network_ = nullptr;
};

TEST_F(TestAdNetworkTest, EveryPolicyEndsARewardedShowWithTheExpectedCallbacks) {
  using Policy = TestAdNetwork::Policy;
  struct Case {
    const char* what;
    Policy policy;
    // The Player cases close at 2 and at 6 seconds, before and after the countdown, and only the
    // later close earns the reward.
    double closeAfter;  // the player's close, seconds after the show; < 0 for none
    std::vector<std::string> calls;
  } cases[] = {
      {"watched to the end", Policy::Watch, -1, {"reward", "closed"}},
      {"skipped", Policy::Skip, -1, {"closed"}},
      {"show failed: the closed action, no reward", Policy::Fail, -1, {"closed"}},
      {"the player closes early", Policy::Player, 2.0, {"closed"}},
      {"the player closes after the countdown", Policy::Player, 6.0, {"reward", "closed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.policy);
    app_->RunFor(2);  // the previous case's video reloads
    ASSERT_TRUE(ads_->IsRewardVideoAdsReady());
    // A fresh list for each case. Comparing it whole also catches a callback that runs twice or a
    // close that comes before the reward.
    std::vector<std::string> calls;
    ads_->ShowVideoReward([&] { calls.push_back("reward"); }, [&] { calls.push_back("closed"); }, "Ad_Test");
    EXPECT_TRUE(calls.empty()) << "never inside the show call";
    if (c.closeAfter >= 0) {
      app_->RunFor(c.closeAfter);
      ASSERT_TRUE(network_->AdOnScreen());
      EXPECT_NE(engine::GameObject::Find(TestAdOverlay::kObjectName), nullptr);
      network_->CloseAd();
    }
    // Gives the shows that end by themselves time to finish, and a closed one time to deliver its
    // callbacks.
    app_->RunFor(8);
    EXPECT_EQ(calls, c.calls);
    EXPECT_FALSE(network_->AdOnScreen());
  }
}

TEST_F(TestAdNetworkTest, WithPolicyNoneNothingIsEverReady) {
  Start(TestAdNetwork::Policy::None);
  // Goes past the 31-second mark that the interstitial test waits for the reload check, so a later
  // load attempt is covered too.
  app_->RunFor(40);
  EXPECT_FALSE(ads_->IsRewardVideoAdsReady());
  EXPECT_FALSE(mediation_->IsInterstitialAdsReady());
  bool ran = false;
  ads_->ShowVideoReward([&] { ran = true; }, [&] { ran = true; }, "Ad_Test");
  app_->RunFor(8);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(AttributionEvents().empty()) << "no af_reward_show for a show that never started";
}

TEST_F(TestAdNetworkTest, AFailedInterstitialStillRunsThePlayersActionAndAClosedOneOpensTheRemoveAdsPopup) {
  SetLevel(7);
  // Fail goes first: nothing here closes the popup, so one opened by the Watch case could still be
  // found in the other.
  for (auto policy : {TestAdNetwork::Policy::Fail, TestAdNetwork::Policy::Watch}) {
    Start(policy);
    // The popup follows counts 1, 4 and 8, so from 0 the interstitial shown next is number 1.
    ads_->interstitialCount = 0;             // each case as the run's first
    app_->RunFor(31 + network_->loadDelay);  // the reload check loads one
    ASSERT_TRUE(mediation_->IsInterstitialAdsReady());
    int actions = 0;
    ads_->ShowInterstitial([&] { ++actions; }, "ClickFinishTask");
    EXPECT_EQ(actions, 0);
    app_->RunFor(5);
    EXPECT_EQ(actions, 1);
    const bool popup = engine::GameObject::Find(RemoveAdsPopup::kObjectName) != nullptr;
    EXPECT_EQ(popup, policy == TestAdNetwork::Policy::Watch) << "only after the interstitial that showed";
  }
}

// Sets the count by hand and shows no ad. The first interstitial is an extra beside the multiples
// of four, so the second popup comes after three more and the later ones after four.
TEST_F(TestAdNetworkTest, TheRemoveAdsPopupFollowsTheFirstAndEveryFourthInterstitial) {
  std::vector<int> opened;
  for (int count = 1; count <= 9; ++count) {
    ads_->interstitialCount = count;
    if (RemoveAdsPopup::ShouldShowRemovePopUp()) opened.push_back(count);
  }
  EXPECT_EQ(opened, (std::vector<int>{1, 4, 8}));
}

TEST_F(TestAdNetworkTest, AttributionSurroundsTheRewardInOrder) {
  Start(TestAdNetwork::Policy::Watch);
  std::vector<std::string> atReward;
  // The reward action takes its own copy of the events, which proves that af_reward_displayed is
  // written before the player is paid and not merely by the end of the run.
  ads_->ShowVideoReward([&] { atReward = AttributionEvents(); }, [] {}, "Ad_Test");
  EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"af_reward_show"}));
  app_->RunFor(7);
  EXPECT_EQ(atReward, (std::vector<std::string>{"af_reward_show", "af_reward_displayed"}));
  EXPECT_EQ(analytics_->Count("ad_impression"), 2) << "the banner's and the video's, with no revenue";
  for (const auto& e : analytics_->events) {
    if (e.name == "ad_impression") {
      // std::get throws unless the value is stored as a double, so this checks the type as well as
      // the zero.
      EXPECT_EQ(std::get<double>(*e.Find("value")), 0.0);
    }
  }
}

TEST_F(TestAdNetworkTest, TheConsentGivenIsPassedOnAndASecondStartDoesNothing) {
  IronSourceAdsController::SetAdsTrackingAndInitIronsource();
  EXPECT_TRUE(network_->Initialized());
  EXPECT_FALSE(network_->Consent()) << "no answer counts as no consent";
  // The answer arrives after the first start, and ConsentGiven stays false because the second
  // start does not take it up.
  ConsentStore::Store(true);
  IronSourceAdsController::SetAdsTrackingAndInitIronsource();
  EXPECT_FALSE(IronSourceAdsController::ConsentGiven());
}

TEST_F(TestAdNetworkTest, ABannerThatLoadsWhereNoneBelongsIsHiddenAtOnce) {
  std::vector<bool> states;
  // The observer writes to a local list by reference and is set through a static call, so it must
  // be cleared before the test returns.
  MessageManager::SetObserver([&](const Message& m) {
    if (m.type == WexelMessageType::OnBannerStateChange) states.push_back(std::get<bool>((*m.data)[0]));
  });
  SetLevel(8);
  ads_->activeBanner = false;  // the board
  Start(TestAdNetwork::Policy::Watch);
  EXPECT_EQ(states, std::vector<bool>{true});
  EXPECT_FALSE(ads_->IsBannerShowwed());
  EXPECT_FALSE(network_->BannerVisible());
  ads_->activeBanner = true;  // the restaurant
  ads_->ShowBannerAds();
  EXPECT_TRUE(network_->BannerVisible());
  EXPECT_EQ(states, (std::vector<bool>{true, true}));
  ads_->ShowBannerAds();
  ads_->HideBannerAds();
  EXPECT_EQ(states.size(), 2u) << "showing a shown banner and hiding post nothing";
  MessageManager::SetObserver(nullptr);
}

TEST_F(TestAdNetworkTest, ARewardReportedAfterTheCloseIsNotPaid) {
  // With no sdk, the show call only leaves the two actions waiting. The first close uses them up,
  // so the late reward and the second close find nothing to run. The next show ends at one reward,
  // which shows that the late one was not carried over.
  mediation_->sdk = nullptr;  // the service's events are played by hand
  int rewards = 0, closes = 0;
  mediation_->ShowVideoAds([&] { ++rewards; }, [&] { ++closes; });
  mediation_->OnRewardedVideoClosed();
  mediation_->OnRewardedVideoRewarded();
  mediation_->OnRewardedVideoClosed();
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closes, 1);
  mediation_->ShowVideoAds([&] { ++rewards; }, [&] { ++closes; });
  mediation_->OnRewardedVideoRewarded();
  mediation_->OnRewardedVideoClosed();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(closes, 2);
}

}  // namespace
}  // namespace mk
