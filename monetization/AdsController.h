#pragma once

#include <functional>
#include <string>

#include "platform/Singleton.h"

namespace mk {

// One placement's ad setting of the player's segment.
struct AdsSetting {
  std::string adsName;
  int adsQuota = 0;
  int adsCooldown = 0;
};

// The ad facade. No ad network is connected yet, so nothing is ever ready:
// no video, no interstitial, no banner, and the callbacks of a show never run.
class AdsController final : public engine::Singleton<AdsController> {
 public:
  static constexpr const char* kAdsDataFile = "ads_data.dat";

  // Reads the saved counters; a file that cannot be read is logged and reset.
  void LoadAdsData();
  bool CanShowAds(const std::string& adsName) const;
  bool CanShowAdsWithQuota(const std::string& adsName) const;
  bool HasCooldown(const std::string& adsName) const;
  AdsSetting GetAdsSettingByName(const std::string& name) const;
  bool IsRewardVideoAdsReady() const { return false; }
  void ShowVideoReward(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed,
                       const std::string& where);
  void OnWatchAdsCompleted(const std::string& adsName);
  void ResetAdsCoolDown(const std::string&) {}
  bool IsInterstitialReady() const { return false; }
  void ShowInterstitial(std::function<void()> onInterstitialClose, const std::string& where);
  void ShowBannerAds() {}
  void HideBannerAds() {}
  bool IsBannerShowwed() const { return false; }

  int currentToMapCount = 0;
  int currentDoneLevelCount = 0;
  int currentDecorCount = 0;
  bool activeBanner = false;
  bool ShowStarter = false;
  bool adsDataLoaded = false;

 protected:
  void OnRegistration() override;
};

// The ad-mediation adapter. Its first initialisation passes on the consent the
// player gave (or refused) in the consent step.
class IronSourceAdsController {
 public:
  static void SetAdsTrackingAndInitIronsource();
  static bool IsInitialized();
  // What the mediation service was told; meaningful once initialised.
  static bool ConsentGiven();
  static void ResetForTests();
};

// Attribution events. No attribution service is connected; the events go to the debug log.
class AppsFlyerController {
 public:
  static void LogLevelStart(int level);
  static void LogLevelAchived(int level);
  static void LogInterShow();
  static void LogInterDisplayed();
};

}  // namespace mk
