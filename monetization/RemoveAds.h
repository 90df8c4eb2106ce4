#pragma once

#include "platform/Component.h"

namespace mk {

// The remove-ads trade: one rewarded video buys 30 minutes without
// interstitials and without the banner ("removeads_timestamp").

// Opened by the mediation network after the run's first interstitial and
// after every fourth one.
class RemoveAdsPopup final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "RemoveAdsPopup";
  static bool ShouldShowRemovePopUp();
  static RemoveAdsPopup* Spawn();

  void OnClickContinue();
  void OnClickClose();

 private:
  bool closing_ = false;
};

// A menu icon for players who saw more than one interstitial this run and never paid.
class RemoveAdsIcon {
 public:
  static bool IsRemoveAdsActive();
};

// The panel with the watch button that grants the ad-free window.
class RemoveAdsPanel final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "RemoveAdsPanel";
  static constexpr const char* REMOVE_ADS_TIMESTAMP = "removeads_timestamp";
  static constexpr const char* adsName = "remove_interstitial";
  static RemoveAdsPanel* Spawn();

  void OnClickWatchAds();
  void OnClickClose();
  // The reward: the window starts now and the run's interstitial count restarts.
  static void GrantAdFreeWindow();

  bool hasClaimReward = false;
  engine::GameObject* watchAdsBtn = nullptr;
  engine::GameObject* watchAdsDisableBtn = nullptr;

 private:
  bool closing_ = false;
};

}  // namespace mk
