/*
 * Checks when the remove-ads icon and panel offer themselves and what the reward for a watched
 * video changes. The tests set ad state directly on ads_ and on its network first_, then drive the
 * code with a message, a click or the network's callbacks. The grant resets interstitialCount and
 * opens a window without banners and interstitials, which ends only when time is advanced.
 */
#include <gtest/gtest.h>

#include "core/messaging/MessageManager.h"
#include "monetization/AdsFixture.h"
#include "monetization/RemoveAds.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"

namespace mk {
namespace {

class RemoveAdsTest : public testing::AdsFixture {
 public:
  // The icon test sends through MessageManager::Instance(), so the component exists and has had a
  // frame before the test body runs.
  RemoveAdsTest() {
    engine::GameObject::Create("MessageManager")->AddComponent<MessageManager>();
    app_->RunFrames(1);
  }
};

TEST_F(RemoveAdsTest, TheIconShowsForNonPayersAfterTwoInterstitialsAndHidesOnTheReward) {
  auto* menu = engine::ui::factory::MakeCanvas("Menu")->gameObject();
  auto* icon = RemoveAdsIcon::Spawn(menu, {1.f, 1.f}, {-120.f, -300.f});
  app_->RunFrames(1);
  EXPECT_FALSE(icon->icon->activeSelf());
  ads_->interstitialCount = 2;
  MessageManager::Instance()->SendMessage(Message(WexelMessageType::OnDataChange));
  EXPECT_TRUE(icon->icon->activeSelf());
  prefs_->SetFloat(PlayerClassifyController::TOTAL_IAP_SPENDED, 0.99f);
  EXPECT_FALSE(RemoveAdsIcon::IsRemoveAdsActive()) << "a payer never sees it";
  // Back to a non-payer, so the hiding checked below comes from the reward and not from the money
  // spent.
  prefs_->SetFloat(PlayerClassifyController::TOTAL_IAP_SPENDED, 0.f);

  RemoveAdsPanel::GrantAdFreeWindow();
  EXPECT_EQ(ads_->interstitialCount, 0);
  EXPECT_FALSE(icon->icon->activeSelf()) << "the reward's OnDataChange hides it at once";
}

TEST_F(RemoveAdsTest, ThePanelOffersTheVideoOnlyWhenOneIsReadyAndItsRewardOpensTheAdFreeWindow) {
  auto* greyed = RemoveAdsPanel::Spawn();
  EXPECT_FALSE(greyed->watchAdsBtn->activeSelf());
  EXPECT_TRUE(greyed->watchAdsDisableBtn->activeSelf());

  first_->videoReady = true;
  auto* panel = RemoveAdsPanel::Spawn();
  ASSERT_TRUE(panel->watchAdsBtn->activeSelf());
  SetLevel(8);
  ads_->activeBanner = true;
  ads_->ShowBannerAds();
  ads_->interstitialCount = 3;
  ads_->currentDecorCount = 2;
  // Stays true to the end of the test: when IsInterstitialReady answers false after the reward,
  // the ad-free window is the cause and not a missing ad.
  first_->interstitialReady = true;
  panel->OnClickWatchAds();
  ASSERT_EQ(first_->videoShows, 1);
  EXPECT_EQ(ads_->adsName, RemoveAdsPanel::adsName);
  first_->reward();
  first_->closed();
  EXPECT_EQ(ads_->interstitialCount, 3) << "the grant waits a frame";
  app_->RunFrames(2);
  EXPECT_TRUE(panel->hasClaimReward);
  EXPECT_EQ(ads_->interstitialCount, 0);
  EXPECT_FALSE(first_->bannerShown);
  EXPECT_EQ(ads_->GetAdsDataByName(RemoveAdsPanel::adsName).adsCount, 0) << "not a counted placement";

  ads_->ShowBannerAds();
  EXPECT_FALSE(first_->bannerShown) << "a panel closing inside the window brings no banner";
  EXPECT_FALSE(ads_->IsInterstitialReady());
  Advance(1800 + 64);
  EXPECT_TRUE(ads_->IsInterstitialReady());
  ads_->ShowBannerAds();
  EXPECT_TRUE(first_->bannerShown) << "the banner returns with the next banner moment";
}

}  // namespace
}  // namespace mk
