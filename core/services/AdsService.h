#pragma once

#include <functional>
#include <string>

#include "core/services/Service.h"

namespace mk {

// What core and the interface shell need of the ad facade, the mediation
// adapter, attribution and the store (owned by monetization).
class AdsService {
 public:
  static constexpr const char* kServiceName = "AdsService (monetization)";
  virtual ~AdsService() = default;

  // AdsController.LoadAdsData: the ad facade's saved counters, once per data load.
  virtual void LoadAdsData() = 0;
  // IronSourceAdsController.SetAdsTrackingAndInitIronsource: only the first call acts.
  virtual void SetAdsTrackingAndInitIronsource() = 0;
  virtual bool IsMediationInitialized() = 0;
  // Whether the mediation service was told consent is given (meaningful once initialised).
  virtual bool MediationConsentGiven() = 0;
  // AdsController.CanShowAds and IsRewardVideoAdsReady; false while no ad facade exists.
  virtual bool CanShowAds(const std::string& adsName) = 0;
  virtual bool IsRewardVideoAdsReady() = 0;
  // AppsFlyerController.LogLevelStart.
  virtual void LogLevelStart(int level) = 0;
  // Lets the scene's silent purchase processor grant purchases waiting from earlier runs.
  virtual void AllowSilentPurchases() = 0;
  // The interstitial an order's finish or a level-up may show first. Showing
  // returns false when the ad could not be shown; its close callback then
  // never comes.
  virtual bool IsInterstitialReady() = 0;
  virtual bool ShowInterstitial(std::function<void()> onClose, const std::string& where) = 0;
};

}  // namespace mk
