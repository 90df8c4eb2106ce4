#pragma once

#include "monetization/AdsCampaign.h"
#include "monetization/IAdsInterface.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace mk {

// Shared by the house views: the creative, the tap-through and the click report
// sent when the player comes back from the link.
class PimAdView : public engine::Component {
 public:
  AdsElement adsData;
  bool shouldUpdateAdsStatus = false;

  void OnClickAds();

 protected:
  void OnApplicationPause(bool paused) override;
  // Shows the creative's image file in `image`; false (and hidden) when it cannot be read.
  static bool ShowImage(engine::ui::Image* image, const AdsElement& element);
};

// A full-screen house video. There is no video decoder here, so the creative
// shows as a labelled placeholder while its 10-second countdown runs; closing
// after the countdown pays the reward, earlier only closes.
class PimVideoAds final : public PimAdView {
 public:
  static constexpr const char* kObjectName = "PimVideoAds";
  static constexpr float kWaitTime = 10.f;
  static PimVideoAds* Spawn(const AdsElement& element, AdAction onCloseAndReward, AdAction onClose);

  void OnClickClose();

  AdAction onCloseAndReward;
  AdAction onClose;
  float eslapseTime = 0;
  float waitTime = kWaitTime;
  engine::GameObject* closeBtn = nullptr;
  engine::GameObject* installBtn = nullptr;
  engine::ui::Text* countDownText = nullptr;
  engine::ui::Image* countDownCircle = nullptr;

 protected:
  void Update() override;

 private:
  void Refresh();
  double tick_ = 0;
  bool closed_ = false;
};

// A full-screen house image that pauses the game; it can be closed after 3 seconds.
class PimInterstitialAds final : public PimAdView {
 public:
  static constexpr const char* kObjectName = "PimInterstitialAds";
  static constexpr float kWaitTime = 3.f;
  static PimInterstitialAds* Spawn(const AdsElement& element, AdAction onIntersAdsClosed);

  void OnClickClose();

  AdAction onIntersAdsClosed;
  float eslapseTime = 0;
  float waitTime = kWaitTime;
  engine::GameObject* closeBtn = nullptr;

 protected:
  void Update() override;

 private:
  double tick_ = 0;
  bool closed_ = false;
};

// A small menu button advertising one of the publisher's games: for players
// above level 6 while the campaign server is reachable, 10 seconds of game time
// after the menu opens.
class PimAdsIcon final : public PimAdView {
 public:
  static constexpr const char* kObjectName = "PimAdsIcon";
  static constexpr int kMinLevel = 7;
  static PimAdsIcon* Spawn(engine::GameObject* parent, engine::Vec2 anchor, engine::Vec2 position);

  engine::ui::Image* adsImage = nullptr;
  engine::GameObject* frame = nullptr;
  int delay = 10;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Reveal();
  double startedAt_ = 0;
  bool waiting_ = false;
};

}  // namespace mk
