#pragma once

#include <functional>

namespace mk {

using AdAction = std::function<void()>;

// An ad network behind the facade. After a rewarded video the reward action
// comes first and the closed action may follow; a network calls its actions
// on the main thread, never from inside the show call.
class IAdsInterface {
 public:
  virtual ~IAdsInterface() = default;
  virtual bool IsVideoRewardAdsReady() = 0;
  // The facade never asks for loads; networks keep their own ads loaded.
  virtual void LoadRewardedVideo() = 0;
  virtual void ShowVideoAds(AdAction onUserEarnedReward, AdAction onAdClosed) = 0;
  virtual bool IsInterstitialAdsReady() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial(AdAction onInterstitialClose) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool IsBannerShowwed() = 0;
};

}  // namespace mk
