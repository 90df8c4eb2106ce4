#pragma once

#include <optional>
#include <string>

namespace mk {

// One ad impression as the mediation service reports it. Revenue is absent
// when the impression earned nothing.
struct ImpressionData {
  std::string adNetwork;
  std::string adUnit;  // "rewarded_video", "interstitial", "banner"
  std::string instanceName;
  std::string placement;
  std::string mediationAdUnitName;
  std::string mediationAdUnitId;
  std::string precision;
  std::string country;
  std::optional<double> revenue;
};

// What the ad-mediation service tells its listener. Every event arrives on
// the main thread from the frame loop, never from inside the call that caused it.
class IMediationListener {
 public:
  virtual ~IMediationListener() = default;
  virtual void OnImpressionData(const ImpressionData&) {}
  virtual void OnRewardedVideoOpened() {}
  virtual void OnRewardedVideoClosed() {}
  virtual void OnRewardedVideoAvailable() {}
  virtual void OnRewardedVideoUnavailable() {}
  virtual void OnRewardedVideoShowFailed(const std::string& /*error*/) {}
  virtual void OnRewardedVideoRewarded() {}
  virtual void OnRewardedVideoClicked() {}
  virtual void OnInterstitialReady() {}
  virtual void OnInterstitialLoadFailed(const std::string& /*error*/) {}
  virtual void OnInterstitialOpened() {}
  virtual void OnInterstitialClicked() {}
  virtual void OnInterstitialShowSucceeded() {}
  virtual void OnInterstitialShowFailed(const std::string& /*error*/) {}
  virtual void OnInterstitialClosed() {}
  virtual void OnBannerLoaded() {}
  virtual void OnBannerLoadFailed(const std::string& /*error*/) {}
  virtual void OnBannerClicked() {}
  virtual void OnBannerScreenPresented() {}
  virtual void OnBannerScreenDismissed() {}
  virtual void OnBannerLeftApplication() {}
};

// The ad-mediation service as the game uses it: consent, start, a bottom
// banner, interstitials and rewarded videos that it keeps loaded itself.
class IMediationSdk {
 public:
  virtual ~IMediationSdk() = default;
  virtual void SetConsent(bool consent) = 0;
  virtual void Init(const std::string& appKey) = 0;
  // The ad-quality companion, started with the same key.
  virtual void InitAdQuality(const std::string& appKey) = 0;
  virtual void SetListener(IMediationListener* listener) = 0;
  virtual void LoadBanner() = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual void OnApplicationPause(bool paused) = 0;
};

}  // namespace mk
