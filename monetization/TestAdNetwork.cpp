/*
 * Imitates an ad service with timers and queued events instead of a network connection. Loads and
 * shows set a flag and a timer; when Update finds the timer due, it changes the state and queues
 * events, which the same Update then hands to the listener. Init must come before interstitial or
 * banner loads, and it starts the first rewarded load itself. Rewarded videos reload after each
 * close or failed show, while interstitials have to be requested again by the caller. One ad at
 * most is pending or on screen, whichever its kind.
 */
#include "monetization/TestAdNetwork.h"

#include <algorithm>

#include "monetization/TestAdOverlay.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Time.h"

namespace mk {
namespace {

// Unscaled time keeps loads and countdowns running while the game's time scale is zero.
double Clock() { return engine::Time::unscaledTime(); }

}  // namespace

// The match is exact and case-sensitive, so "Watch" gives nullopt, which lets Awake tell a
// misspelling from a real choice.
std::optional<TestAdNetwork::Policy> TestAdNetwork::ParsePolicy(std::string_view text) {
  if (text == "player") return Policy::Player;
  if (text == "watch") return Policy::Watch;
  if (text == "skip") return Policy::Skip;
  if (text == "fail") return Policy::Fail;
  if (text == "none") return Policy::None;
  return std::nullopt;
}

void TestAdNetwork::Awake() {
  const auto& settings = engine::Settings::Current();
  if (settings.Contains("ads.test_policy")) {
    const std::string text = settings.GetString("ads.test_policy");
    if (auto parsed = ParsePolicy(text)) {
      policy = *parsed;
    } else {
      engine::Log::Error(
          "ads.test_policy '{}' is not player, watch, skip, fail or none; no test ads will load", text);
      // A misspelt policy does not fall back to the Player default; that default applies when the
      // setting is absent.
      policy = Policy::None;
    }
  }
  if (settings.Contains("ads.test_load_delay"))
    loadDelay = static_cast<float>(settings.GetDouble("ads.test_load_delay"));
  if (settings.Contains("ads.test_show_delay"))
    showDelay = static_cast<float>(settings.GetDouble("ads.test_show_delay"));
  banner_ = TestAdOverlay::SpawnBanner(kBannerTitle);
}

void TestAdNetwork::OnDestroy() {
  // The overlay and the banner live on canvases of their own that survive scene changes, so they
  // have to be destroyed here explicitly.
  if (auto* overlay = overlay_.Get()) engine::Destroy(overlay->gameObject());
  if (auto* banner = banner_.Get()) engine::Destroy(banner);
}

void TestAdNetwork::After(double seconds, std::function<void()> run) {
  // The deadline is absolute, and a negative delay counts as zero. Even a zero delay waits for an
  // Update to run it.
  timers_.push_back({Clock() + std::max(0.0, seconds), std::move(run)});
}

void TestAdNetwork::Emit(std::function<void(IMediationListener&)> event) {
  // Queueing means a caller is not called back from inside its own request.
  events_.push_back(std::move(event));
}

void TestAdNetwork::Update() {
  const double now = Clock();
  // Timers due now, in the order they were set; a timer may set new ones.
  std::vector<Timed> due;
  // Pending timers move to the front and due ones to the back, each group keeping its order. With
  // deadlines 3, 9 and 2 at time 4, the list becomes 9, 3, 2, and 3 runs before 2 because it was
  // set first.
  std::stable_partition(timers_.begin(), timers_.end(), [&](const Timed& t) { return t.at > now; });
  auto firstDue = std::find_if(timers_.begin(), timers_.end(), [&](const Timed& t) { return t.at <= now; });
  // Due timers leave the list before any of them runs, because a running timer may call After, and
  // growing timers_ would invalidate the iterators. Timers set that way wait for the next Update.
  due.assign(std::make_move_iterator(firstDue), std::make_move_iterator(timers_.end()));
  timers_.erase(firstDue, timers_.end());
  for (auto& timer : due) timer.run();

  if (auto* overlay = overlay_.Get()) overlay->SetSecondsLeft(CountdownLeft());

  // The queue is taken out whole so that a listener which triggers new events does not grow the
  // vector being walked; those go out in the next Update. The clear() is needed because a
  // moved-from vector has no guaranteed content.
  auto events = std::move(events_);
  events_.clear();
  for (auto& event : events) {
    // Events that come up while no listener is set are dropped, not kept.
    if (listener_) event(*listener_);
  }
}

ImpressionData TestAdNetwork::Impression(const char* adUnit) const {
  ImpressionData data;
  data.adNetwork = "test_network";
  data.adUnit = adUnit;
  data.instanceName = "test";
  data.mediationAdUnitName = adUnit;
  data.mediationAdUnitId = "test";
  data.precision = "undisclosed";
  data.country = "";
  // A test ad earns nothing, so it reports no revenue.
  return data;
}

void TestAdNetwork::Init(const std::string& appKey) {
  // Repeated calls are ignored, so the first key and a single initial load stand.
  if (initialized_) return;
  initialized_ = true;
  engine::Log::Info("test ad network started (key {}, consent {}, policy {})", appKey,
                    consent_ ? "given" : "not given", static_cast<int>(policy));
  LoadRewarded();
}

void TestAdNetwork::LoadRewarded() {
  if (rewardedReady_ || rewardedLoading_) return;
  rewardedLoading_ = true;
  After(loadDelay, [this] {
    rewardedLoading_ = false;
    // The policy is read when the load finishes, not when it starts, so a change made in between
    // counts. Under None no retry is scheduled.
    if (policy == Policy::None) {
      Emit([](IMediationListener& l) { l.OnRewardedVideoUnavailable(); });
      return;
    }
    rewardedReady_ = true;
    Emit([](IMediationListener& l) { l.OnRewardedVideoAvailable(); });
  });
}

void TestAdNetwork::LoadInterstitial() {
  // A request while an interstitial is ready or loading is ignored without an event.
  if (interstitialReady_ || interstitialLoading_) return;
  if (!initialized_) {
    Emit([](IMediationListener& l) { l.OnInterstitialLoadFailed("not initialised"); });
    return;
  }
  interstitialLoading_ = true;
  After(loadDelay, [this] {
    interstitialLoading_ = false;
    if (policy == Policy::None) {
      Emit([](IMediationListener& l) { l.OnInterstitialLoadFailed("test policy: none"); });
      return;
    }
    interstitialReady_ = true;
    Emit([](IMediationListener& l) { l.OnInterstitialReady(); });
  });
}

void TestAdNetwork::LoadBanner() {
  // Unlike the other formats, a banner already loaded may be loaded again, which reports a new
  // load and impression.
  if (bannerLoading_) return;
  if (!initialized_) {
    Emit([](IMediationListener& l) { l.OnBannerLoadFailed("not initialised"); });
    return;
  }
  bannerLoading_ = true;
  After(loadDelay, [this] {
    bannerLoading_ = false;
    if (policy == Policy::None) {
      bannerLoaded_ = false;
      Emit([](IMediationListener& l) { l.OnBannerLoadFailed("test policy: none"); });
      return;
    }
    // A freshly loaded banner goes on screen at once, as the service's do.
    bannerLoaded_ = true;
    SetBannerVisible(true);
    Emit([](IMediationListener& l) { l.OnBannerLoaded(); });
    Emit([data = Impression("banner")](IMediationListener& l) { l.OnImpressionData(data); });
  });
}

void TestAdNetwork::DisplayBanner() {
  if (bannerLoaded_) SetBannerVisible(true);
}

// The banner stays loaded, so DisplayBanner can bring it back without a new load. Hiding does not
// cancel a load in progress, which shows the banner when it ends.
void TestAdNetwork::HideBanner() { SetBannerVisible(false); }

void TestAdNetwork::SetBannerVisible(bool visible) {
  bannerVisible_ = visible;
  if (auto* banner = banner_.Get()) banner->SetActive(visible);
}

void TestAdNetwork::ShowRewardedVideo() {
  // showPending_ covers the delay before the ad opens and is shared with interstitials, so two
  // quick requests cannot open two ads. A refused request leaves a loaded video available.
  if (!rewardedReady_ || showPending_ || showing_ != Showing::None) {
    Emit([](IMediationListener& l) { l.OnRewardedVideoShowFailed("no rewarded video loaded"); });
    return;
  }
  // The video is used up at the request, not at the opening, so availability turns false at once.
  rewardedReady_ = false;
  showPending_ = true;
  After(showDelay, [this] {
    showPending_ = false;
    if (policy == Policy::Fail) {
      Emit([](IMediationListener& l) { l.OnRewardedVideoShowFailed("test policy: fail"); });
      LoadRewarded();
      return;
    }
    Open(Showing::Rewarded);
  });
}

void TestAdNetwork::ShowInterstitial() {
  if (!interstitialReady_ || showPending_ || showing_ != Showing::None) {
    Emit([](IMediationListener& l) { l.OnInterstitialShowFailed("no interstitial loaded"); });
    return;
  }
  interstitialReady_ = false;
  showPending_ = true;
  After(showDelay, [this] {
    showPending_ = false;
    if (policy == Policy::Fail) {
      Emit([](IMediationListener& l) { l.OnInterstitialShowFailed("test policy: fail"); });
      return;
    }
    Open(Showing::Interstitial);
  });
}

void TestAdNetwork::Open(Showing kind) {
  const bool rewarded = kind == Showing::Rewarded;
  const float seconds = rewarded ? kRewardedSeconds : kInterstitialSeconds;
  showing_ = kind;
  openedAt_ = Clock();
  // The serial ties an automatic close to its own ad. Say a rewarded video opens at 0 with its
  // close due at 5.05, is closed by hand at 2, and an interstitial opens at 2.6: the old timer
  // finds serial 2 instead of 1 and leaves it alone.
  const int serial = ++showSerial_;
  overlay_ = TestAdOverlay::Spawn(this, rewarded ? kRewardedTitle : kInterstitialTitle, seconds, rewarded);
  if (rewarded) {
    Emit([](IMediationListener& l) { l.OnRewardedVideoOpened(); });
  } else {
    Emit([](IMediationListener& l) { l.OnInterstitialOpened(); });
    Emit([](IMediationListener& l) { l.OnInterstitialShowSucceeded(); });
  }
  Emit([data = Impression(rewarded ? "rewarded_video" : "interstitial")](IMediationListener& l) {
    l.OnImpressionData(data);
  });
  // The automatic policies close the ad themselves; a later ad is not touched.
  auto closeIfStill = [this, serial] {
    if (showSerial_ == serial && showing_ != Showing::None) CloseAd();
  };
  // The extra 0.05 seconds takes the close safely past the countdown; at exactly 5 seconds
  // rounding could leave a sliver, and CloseAd would withhold the reward.
  if (policy == Policy::Watch) After(seconds + 0.05, closeIfStill);
  if (policy == Policy::Skip) After(kSkipAfterSeconds, closeIfStill);
}

float TestAdNetwork::CountdownLeft() const {
  if (showing_ == Showing::None) return 0.f;
  const float total = showing_ == Showing::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
  // The remainder is computed from the opening time on each call: a rewarded video opened at 20
  // has 3 seconds left at 22, and 0 from 25 on.
  return std::max(0.f, total - static_cast<float>(Clock() - openedAt_));
}

void TestAdNetwork::CloseAd() {
  // The close button and the policies both end here, so a second close of the same ad has to be
  // harmless.
  if (showing_ == Showing::None) return;
  const bool rewarded = showing_ == Showing::Rewarded;
  // This must be read before showing_ is reset: with nothing showing CountdownLeft returns 0, and
  // an early close would pay.
  const bool finished = CountdownLeft() <= 0.f;
  showing_ = Showing::None;
  if (auto* overlay = overlay_.Get()) engine::Destroy(overlay->gameObject());
  overlay_ = nullptr;
  if (rewarded) {
    // The reward event is queued ahead of the close event, so the listener knows the outcome by
    // the time it hears of the close.
    if (finished) Emit([](IMediationListener& l) { l.OnRewardedVideoRewarded(); });
    Emit([](IMediationListener& l) { l.OnRewardedVideoClosed(); });
    LoadRewarded();
  } else {
    Emit([](IMediationListener& l) { l.OnInterstitialClosed(); });
  }
}

}  // namespace mk
