#pragma once

#include "core/messaging/Message.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "ui/popup/BasePanel.h"

namespace mk {

// The remove-ads trade: one rewarded video buys 30 minutes without
// interstitials and without the banner ("removeads_timestamp").

// Opened by the mediation network after the run's first interstitial and
// after every fourth one.
class RemoveAdsPopup final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "RemoveAdsPopup";
  static bool ShouldShowRemovePopUp();
  static RemoveAdsPopup* Spawn();

  void OnClickContinue();
};

// A menu icon for players who saw more than one interstitial this run and
// never paid; it shows and hides itself on every OnDataChange.
class RemoveAdsIcon final : public engine::Component, public IMessageHandle {
 public:
  static constexpr const char* kObjectName = "RemoveAdsIcon";
  static bool IsRemoveAdsActive();
  // The icon button under `parent` (a menu), placed at `position` from its anchor.
  static RemoveAdsIcon* Spawn(engine::GameObject* parent, engine::Vec2 anchor, engine::Vec2 position);

  void OnClick();
  void Handle(const Message& message) override;

  engine::GameObject* icon = nullptr;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Refresh();
};

// The panel with the watch button that grants the ad-free window.
class RemoveAdsPanel final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "RemoveAdsPanel";
  static constexpr const char* REMOVE_ADS_TIMESTAMP = "removeads_timestamp";
  static constexpr const char* adsName = "remove_interstitial";
  static RemoveAdsPanel* Spawn();

  void OnClickWatchAds();
  void OnClickClose() override;
  // The reward: the window starts now and the run's interstitial count restarts.
  static void GrantAdFreeWindow();

  bool hasClaimReward = false;
  engine::GameObject* watchAdsBtn = nullptr;
  engine::GameObject* watchAdsDisableBtn = nullptr;
};

}  // namespace mk
