#pragma once

#include <string>
#include <vector>

#include "core/segment/PlayerClassifyData.h"
#include "monetization/AdsData.h"
#include "monetization/IAdsInterface.h"
#include "platform/Singleton.h"

namespace mk {

// The one door to advertising. It keeps per-placement counters (daily quota,
// cooldown) in "ads_data.dat", paces interstitials by the player segment's
// limits, rules on the banner, and shows through its networks: the child
// objects' ad networks in child order (the mediation network, then the house
// cross-promotion network). Placements without a counter are never limited.
class AdsController final : public engine::Singleton<AdsController> {
 public:
  static constexpr const char* kAdsDataFile = "ads_data.dat";
  // Preference (float, time base): the start of the last ad-free window.
  static constexpr const char* kRemoveAdsTimestamp = "removeads_timestamp";
  static constexpr double kRemoveAdsSeconds = 1800;
  // Without a show for this long, HasCooldown forgets the count.
  static constexpr double kCountForgetSeconds = 64800;

  // --- counters -------------------------------------------------------------
  // Reads the file (a missing or unreadable one is reset and saved), then
  // matches it to the current segment's settings.
  void LoadAdsData();
  void SaveAdsData();
  // Fresh counters, one per setting of the current segment, saved.
  void ResetData();

  bool CanShowAdsWithQuota(const std::string& adsName);
  bool CanShowAds(const std::string& adsName);
  bool HasCooldown(const std::string& adsName);
  int GetAdsCooldownSecond(const std::string& adsName);
  // Counts one watched video (saved at once) and reports the view.
  void OnWatchAdsCompleted(const std::string& adsName);
  void SetAdsCount(const std::string& adsName, int adsCount);
  void ResetAdsCount(const std::string& adsName);
  void ResetAdsCoolDown(const std::string& adsName);
  // The last counter of that name, or a fresh "default" one that is not kept.
  AdsData GetAdsDataByName(const std::string& name) const;
  // The current segment's setting of that name (the last one), or the defaults.
  AdsSetting GetAdsSettingByName(const std::string& name) const;

  // --- rewarded videos -----------------------------------------------------
  bool IsRewardVideoAdsReady();
  // Shows on the first ready network; with none, nothing happens and neither
  // action runs. The reward action is preceded by its attribution event.
  void ShowVideoReward(AdAction onUserEarnedReward, AdAction onAdClosed, const std::string& where);

  // --- interstitials ---------------------------------------------------------
  // Outside an ad-free window, for segments 1 to 3, TimeCheck after the last
  // one, with a pacing counter above its limit, and a network ready.
  bool IsInterstitialReady();
  void ShowInterstitial(AdAction onInterstitialClose, const std::string& where);

  // --- banner -----------------------------------------------------------------
  void ShowBannerAds();
  void HideBannerAds();
  bool IsBannerShowwed();

  // True while the ad-free window of the remove-ads offer runs.
  static bool InRemoveAdsWindow();
  // Replaces the networks (tests).
  void UseNetworks(std::vector<IAdsInterface*> networks) { adsController = std::move(networks); }
  const std::vector<IAdsInterface*>& Networks() const { return adsController; }

  AdsDataCollection adsDataCollection;
  std::string dataPath;
  std::vector<IAdsInterface*> adsController;
  // The placement of the last rewarded or interstitial ad started.
  std::string adsName;
  bool activeBanner = false;
  bool ShowStarter = false;
  int currentToMapCount = 0;
  int currentDoneTaskCount = 0;
  int currentDoneLevelCount = 0;
  int currentDecorCount = 0;
  int interstitialCount = 0;
  // Kept at float precision (64-second steps at present dates).
  float interstitialTimeStamp = 0;
  bool adsDataLoaded = false;

 protected:
  void OnRegistration() override;

 private:
  AdsData* Find(const std::string& name);
  // Zeroes the count when the last show was on another calendar date.
  void DailyReset(AdsData& data);
  IAdsInterface* FirstReady(bool video);
};

}  // namespace mk
