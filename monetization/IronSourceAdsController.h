#pragma once

#include <string>

#include "monetization/IAdsInterface.h"
#include "monetization/MediationSdk.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace mk {

// The mediation network: the facade's first network and the owner of the
// banner. It starts the mediation service once the consent step has run, with
// the answer the player gave, and turns the service's events into the
// facade's actions. A show that fails still runs the caller's closed action
// (no reward), so a failed ad never swallows what the player did.
class IronSourceAdsController final : public engine::Component,
                                      public IAdsInterface,
                                      public IMediationListener {
 public:
  // Seconds of game time between two checks that an interstitial is loaded.
  static constexpr double kReloadSeconds = 30;

  // The consent step's continuation: starts the service on the first call only.
  static void SetAdsTrackingAndInitIronsource();
  static bool IsInitialized();
  // What the service was told; meaningful once initialised.
  static bool ConsentGiven();
  static void ResetForTests();
  static IronSourceAdsController* Current();

  IMediationSdk* sdk = nullptr;
  std::string appKey;
  AdAction onUserEarnedReward;
  AdAction onAdClosed;
  AdAction onInterstitialClose;
  bool isIronsourceInit = false;
  bool canReceiveReward = false;
  bool isBannerLoaded = false;
  bool isBannerShowed = false;
  double timeStamp = 0;

  // IAdsInterface
  bool IsVideoRewardAdsReady() override;
  void LoadRewardedVideo() override;
  void ShowVideoAds(AdAction onUserEarnedReward, AdAction onAdClosed) override;
  bool IsInterstitialAdsReady() override;
  void LoadInterstitial() override;
  void ShowInterstitial(AdAction onInterstitialClose) override;
  void ShowBanner() override;
  void HideBanner() override;
  bool IsBannerShowwed() override { return isBannerShowed; }

  // IMediationListener
  void OnImpressionData(const ImpressionData& data) override;
  void OnRewardedVideoRewarded() override { canReceiveReward = true; }
  void OnRewardedVideoClosed() override;
  void OnRewardedVideoShowFailed(const std::string& error) override;
  void OnInterstitialClosed() override;
  void OnInterstitialShowFailed(const std::string& error) override;
  void OnBannerLoaded() override;
  void OnBannerLoadFailed(const std::string& error) override;
  void OnBannerScreenPresented() override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Init(bool consent);
  void InterstitialEnded();
  bool consent_ = false;
};

}  // namespace mk
