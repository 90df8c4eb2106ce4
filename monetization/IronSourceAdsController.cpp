/*
 * Links the mediation service to the ad facade. Awake makes the component the live instance, and
 * the consent step's call then starts the service once through Init. From there the show methods
 * store the caller's actions, the service's events take them out and run them, and Update keeps an
 * interstitial loaded. Actions are cleared before they run, so one show cannot run them twice and
 * an action may itself start the next ad.
 */
#include "monetization/IronSourceAdsController.h"

#include <stdexcept>

#include "core/analytics/VantorAnalyticController.h"
#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/startup/ConsentStore.h"
#include "monetization/AdsController.h"
#include "monetization/AppsFlyerController.h"
#include "monetization/RemoveAds.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "ui/popup/PopupQueue.h"

namespace mk {
namespace {

engine::Ref<IronSourceAdsController>& Live() {
  static engine::Ref<IronSourceAdsController> live;
  return live;
}

void PostBannerState(bool shown) {
  if (auto* bus = MessageManager::Instance())
    bus->SendMessage(Message(WexelMessageType::OnBannerStateChange, {shown}));
}

// Runs an action the network kept, after clearing it, so a re-entrant show gets its own.
void RunOnce(AdAction& action) {
  // A caller may pass no action at all, and an event may arrive after the action was already used.
  if (!action) return;
  AdAction run = std::move(action);
  // A moved-from std::function is in an unspecified state, so it has to be emptied explicitly.
  action = nullptr;
  run();
}

}  // namespace

// With no live component it asks for the facade first, as creating that may bring the component
// up, then looks again. The result can still be null, so callers check it.
IronSourceAdsController* IronSourceAdsController::Current() {
  if (!Live()) AdsController::Instance();
  return Live().Get();
}

void IronSourceAdsController::SetAdsTrackingAndInitIronsource() {
  auto* self = Current();
  if (!self) {
    engine::Log::Error("the ad facade has no mediation network");
    return;
  }
  self->Init(ConsentStore::AdsConsentGiven());
}

// Reads Live() directly, so asking does not create the facade; with no component the answer is
// false.
bool IronSourceAdsController::IsInitialized() {
  auto* self = Live().Get();
  return self && self->isIronsourceInit;
}

bool IronSourceAdsController::ConsentGiven() {
  auto* self = Live().Get();
  return self && self->consent_;
}

// Clears only the two start flags, so the next Init runs the whole start sequence again on the
// same service.
void IronSourceAdsController::ResetForTests() {
  if (auto* self = Live().Get()) {
    self->isIronsourceInit = false;
    self->consent_ = false;
  }
}

void IronSourceAdsController::Awake() {
  Live() = this;
  const auto& settings = engine::Settings::Current();
  appKey = settings.Contains("ads.app_key") ? settings.GetString("ads.app_key") : "";
}

void IronSourceAdsController::OnDestroy() {
  // The service holds a plain pointer to this component and must drop it before the component goes
  // away.
  if (sdk) sdk->SetListener(nullptr);
}

void IronSourceAdsController::Init(bool consent) {
  if (isIronsourceInit) return;
  // Set before the service is looked for, so without one the component still counts as initialised
  // and remembers the answer. Later calls return above, even with a different answer.
  isIronsourceInit = true;
  consent_ = consent;
  if (!sdk) return;
  // Consent goes first so that the service already knows the answer when it starts.
  sdk->SetConsent(consent);
  sdk->Init(appKey);
  sdk->InitAdQuality(appKey);
  sdk->LoadBanner();
  // Attaching after LoadBanner loses no event, because the service delivers events from the frame
  // loop and not from inside the call.
  sdk->SetListener(this);
}

void IronSourceAdsController::OnApplicationPause(bool paused) {
  if (sdk) sdk->OnApplicationPause(paused);
}

void IronSourceAdsController::Update() {
  const double now = engine::Time::time();
  // The comparison is strict and timeStamp starts at 0: the first check comes once game time is
  // past 30 seconds, and a check at 30.5 puts the next one after 60.5.
  if (!isIronsourceInit || !sdk || now - timeStamp <= kReloadSeconds) return;
  timeStamp = now;
  if (!sdk->IsInterstitialReady()) sdk->LoadInterstitial();
}

// --- IAdsInterface ----------------------------------------------------------------

bool IronSourceAdsController::IsVideoRewardAdsReady() { return sdk && sdk->IsRewardedVideoAvailable(); }

void IronSourceAdsController::LoadRewardedVideo() {
  throw std::logic_error("the mediation service keeps its rewarded videos loaded itself");
}

void IronSourceAdsController::ShowVideoAds(AdAction reward, AdAction closed) {
  // Clears what an earlier video may have left, so this one pays only on its own reward event.
  canReceiveReward = false;
  onUserEarnedReward = std::move(reward);
  onAdClosed = std::move(closed);
  if (sdk) sdk->ShowRewardedVideo();
}

bool IronSourceAdsController::IsInterstitialAdsReady() { return sdk && sdk->IsInterstitialReady(); }

void IronSourceAdsController::LoadInterstitial() {
  if (sdk) sdk->LoadInterstitial();
}

void IronSourceAdsController::ShowInterstitial(AdAction close) {
  onInterstitialClose = std::move(close);
  if (sdk) sdk->ShowInterstitial();
}

void IronSourceAdsController::ShowBanner() {
  if (isBannerShowed || !sdk) return;
  // A banner that is not loaded is only requested here; OnBannerLoaded asks the facade again when
  // it arrives.
  if (!isBannerLoaded) {
    sdk->LoadBanner();
    return;
  }
  sdk->DisplayBanner();
  isBannerShowed = true;
  PostBannerState(true);
}

void IronSourceAdsController::HideBanner() {
  // isBannerLoaded stays set, so a later ShowBanner can display the same banner without a new
  // load.
  isBannerShowed = false;
  if (sdk) sdk->HideBanner();
}

// --- service events ----------------------------------------------------------------

void IronSourceAdsController::OnRewardedVideoClosed() {
  // Both actions and the flag are taken out before either action runs, so a reward action that
  // starts another video does not have its new actions overwritten. A rewarded video runs reward,
  // then closed; one closed early runs closed alone.
  AdAction reward = std::move(onUserEarnedReward);
  AdAction closed = std::move(onAdClosed);
  onUserEarnedReward = nullptr;
  onAdClosed = nullptr;
  const bool earned = canReceiveReward;
  canReceiveReward = false;
  if (earned && reward) reward();
  if (closed) closed();
}

void IronSourceAdsController::OnRewardedVideoShowFailed(const std::string& error) {
  engine::Log::Info("rewarded video show failed: {}", error);
  // Nothing is granted, but the caller learns that the ad is over.
  onUserEarnedReward = nullptr;
  // A reward event that came before the failure must not carry over.
  canReceiveReward = false;
  RunOnce(onAdClosed);
}

void IronSourceAdsController::InterstitialEnded() {
  // The player's own action runs before the offer is considered, so the check and the queue see
  // the state it left.
  RunOnce(onInterstitialClose);
  // The offer waits its turn: the interstitial's action may have opened a popup or begun a scene change.
  if (RemoveAdsPopup::ShouldShowRemovePopUp())
    PopupQueue::Request(
        RemoveAdsPopup::kObjectName, [] { RemoveAdsPopup::Spawn(); }, true);
}

void IronSourceAdsController::OnInterstitialClosed() { InterstitialEnded(); }

// Does not go through InterstitialEnded, so no remove-ads offer follows an interstitial that
// failed to show.
void IronSourceAdsController::OnInterstitialShowFailed(const std::string& error) {
  engine::Log::Info("interstitial show failed: {}", error);
  // The player's action (finish the order, level up, change screens) still happens.
  RunOnce(onInterstitialClose);
}

void IronSourceAdsController::OnBannerLoaded() {
  isBannerLoaded = true;
  // Marked as shown before the facade is asked, so a ShowBanner that comes back here returns at
  // once instead of displaying and posting again.
  isBannerShowed = true;
  PostBannerState(true);
  engine::Log::Debug("BannerAdLoadedEvent");
  // The facade decides: where no banner belongs it is hidden again at once.
  AdsController::Instance()->ShowBannerAds();
}

void IronSourceAdsController::OnBannerLoadFailed(const std::string& error) {
  engine::Log::Debug("banner failed to load: {}", error);
  // Makes ShowBanner request a new load instead of displaying, once the banner is no longer marked
  // as shown.
  isBannerLoaded = false;
  PostBannerState(false);
}

void IronSourceAdsController::OnBannerScreenPresented() {
  engine::Log::Debug("BannerAdScreenPresentedEvent");
}

void IronSourceAdsController::OnImpressionData(const ImpressionData& data) {
  // This tracker gets every impression, with missing revenue sent as 0.0. The reports below need a
  // real revenue value, so an impression without one stops after this call.
  FirebaseImpressionTracking::LogImpression("ironSource", data.adNetwork, data.adUnit, data.instanceName,
                                            data.revenue.value_or(0.0), "USD");
  if (!data.revenue) return;
  AppsFlyerController::LogAdRevenue(data.mediationAdUnitName, *data.revenue, data.mediationAdUnitName,
                                    data.mediationAdUnitId, data.placement);
  vantor::AdType type;
  if (data.adUnit == "interstitial") {
    type = vantor::AdType::Interstitial;
  } else if (data.adUnit == "rewarded_video") {
    type = vantor::AdType::Reward;
  } else if (data.adUnit == "banner") {
    type = vantor::AdType::Banner;
  } else {
    // An ad unit outside the three known names has no matching type, so only this last report is
    // left out.
    return;
  }
  // Passes the facade's current adsName, not the placement the service reported.
  VantorImpressionTracking::LogImpression(type, AdsController::Instance()->adsName, data.precision,
                                          data.country, *data.revenue, data.adNetwork, "IronSrc");
}

}  // namespace mk
