#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "monetization/MediationSdk.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class GameObject;
}

namespace mk {

class TestAdOverlay;

// Our own ad network behind the mediation interface. It shows clearly labelled
// test ads with no advertiser ("TEST AD — rewarded video, no advertiser",
// "TEST AD — interstitial", a bottom "TEST BANNER" strip), each with a countdown
// and a close button; a rewarded video pays only when closed after its
// countdown. It never reports revenue. The setting "ads.test_policy" decides
// who closes the ads:
//   player  the player, with the close button (the default)
//   watch   the network, once the countdown has run: rewarded videos pay
//   skip    the network, one second in: nothing pays
//   fail    every show fails
//   none    nothing ever loads
// "ads.test_load_delay" and "ads.test_show_delay" (seconds of real time) set how
// long a load and the start of a show take. Events queue up and reach the
// listener from this component's frame update.
class TestAdNetwork final : public engine::Component, public IMediationSdk {
 public:
  enum class Policy { Player, Watch, Skip, Fail, None };
  static constexpr float kRewardedSeconds = 5.f;
  static constexpr float kInterstitialSeconds = 3.f;
  static constexpr float kSkipAfterSeconds = 1.f;
  static constexpr const char* kRewardedTitle = "TEST AD \u2014 rewarded video, no advertiser";
  static constexpr const char* kInterstitialTitle = "TEST AD \u2014 interstitial";
  static constexpr const char* kBannerTitle = "TEST BANNER";

  static std::optional<Policy> ParsePolicy(std::string_view text);

  Policy policy = Policy::Player;
  float loadDelay = 1.f;
  float showDelay = 0.5f;

  // IMediationSdk
  void SetConsent(bool consent) override { consent_ = consent; }
  void Init(const std::string& appKey) override;
  void InitAdQuality(const std::string&) override { adQualityStarted_ = true; }
  void SetListener(IMediationListener* listener) override { listener_ = listener; }
  void LoadBanner() override;
  void DisplayBanner() override;
  void HideBanner() override;
  bool IsInterstitialReady() override { return interstitialReady_; }
  void LoadInterstitial() override;
  void ShowInterstitial() override;
  bool IsRewardedVideoAvailable() override { return rewardedReady_; }
  void ShowRewardedVideo() override;
  void OnApplicationPause(bool paused) override { paused_ = paused; }

  // The overlay's close button (and the policies) end the ad on screen.
  void CloseAd();
  bool Initialized() const { return initialized_; }
  bool Consent() const { return consent_; }
  bool AdOnScreen() const { return showing_ != Showing::None; }
  bool BannerVisible() const { return bannerVisible_; }
  // Seconds of the countdown left on the ad on screen (0 when none).
  float CountdownLeft() const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Showing { None, Rewarded, Interstitial };
  struct Timed {
    double at;
    std::function<void()> run;
  };
  void After(double seconds, std::function<void()> run);
  void Emit(std::function<void(IMediationListener&)> event);
  void Open(Showing kind);
  void LoadRewarded();
  void SetBannerVisible(bool visible);
  ImpressionData Impression(const char* adUnit) const;

  IMediationListener* listener_ = nullptr;
  std::vector<Timed> timers_;
  std::vector<std::function<void(IMediationListener&)>> events_;
  bool consent_ = false;
  bool initialized_ = false;
  bool adQualityStarted_ = false;
  bool paused_ = false;
  bool rewardedReady_ = false;
  bool rewardedLoading_ = false;
  bool interstitialReady_ = false;
  bool interstitialLoading_ = false;
  bool bannerLoaded_ = false;
  bool bannerLoading_ = false;
  bool bannerVisible_ = false;
  bool showPending_ = false;
  Showing showing_ = Showing::None;
  double openedAt_ = 0;
  int showSerial_ = 0;
  engine::Ref<TestAdOverlay> overlay_;
  engine::Ref<engine::GameObject> banner_;
};

}  // namespace mk
