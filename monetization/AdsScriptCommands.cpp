/*
 * Puts the ad facade under script control through a single `ads` command that answers in JSON.
 * Ads() picks a branch from the first word and the number of arguments, and anything it does not
 * accept ends in an exception. The video and interstitial branches go through the facade's own
 * gates, then leave callbacks that count into a LastAd record. A script therefore starts an ad,
 * lets it finish, and reads the outcome with a bare `ads`, which describes the most recent record.
 */
#include "monetization/AdsScriptCommands.h"

#include <memory>
#include <stdexcept>

#include "core/segment/PlayerClassifyController.h"
#include "core/store/DataController.h"
#include "monetization/AdsController.h"
#include "monetization/AppsFlyerController.h"
#include "monetization/IronSourceAdsController.h"
#include "monetization/TestAdNetwork.h"
#include "platform/PreferenceStore.h"
#include "platform/script/ScriptDriver.h"

namespace mk {
namespace {

using Args = std::vector<std::string>;

// What the last ad a script started has done so far.
struct LastAd {
  std::string kind;
  std::string placement;
  bool shown = false;
  // Counted rather than flagged, so a callback that runs twice shows up as 2.
  int rewards = 0;
  int closes = 0;
  int actions = 0;  // an interstitial moment's follow-up (the player's own action)
};

// Each ad's callbacks count into its own record, so a later ad does not
// collect an earlier one's close.
std::shared_ptr<LastAd>& Current() {
  // Starts with an empty record, never null, so Last() can be read before a script has started an
  // ad.
  static auto last = std::make_shared<LastAd>();
  return last;
}
LastAd& Last() { return *Current(); }
// Replaces the pointer instead of clearing the record: the old record lives on for as long as an
// earlier ad's callbacks hold it, and their late counts go there.
std::shared_ptr<LastAd> Begin(std::string kind, std::string placement) {
  Current() = std::make_shared<LastAd>(LastAd{std::move(kind), std::move(placement)});
  return Current();
}

nlohmann::json Describe() {
  auto* ads = AdsController::Instance();
  nlohmann::json out;
  out["videoReady"] = ads->IsRewardVideoAdsReady();
  // Must start as a JSON boolean, because the loop reads it back as one and a null would throw. It
  // asks the networks directly, while Interstitial() goes by the facade's IsInterstitialReady, so
  // the two can differ.
  out["interstitialLoaded"] = false;
  for (auto* network : ads->Networks())
    out["interstitialLoaded"] = out["interstitialLoaded"] || network->IsInterstitialAdsReady();
  out["bannerShown"] = ads->IsBannerShowwed();
  out["activeBanner"] = ads->activeBanner;
  out["segment"] = PlayerClassifyController::GetPlayerClassifyLevel();
  out["adsName"] = ads->adsName;
  out["interstitialCount"] = ads->interstitialCount;
  out["pacing"] = {{"ToMap", ads->currentToMapCount},
                   {"DoneTask", ads->currentDoneTaskCount},
                   {"DoneLevel", ads->currentDoneLevelCount},
                   {"Decor", ads->currentDecorCount}};
  out["mediation"] = {{"initialized", IronSourceAdsController::IsInitialized()},
                      {"consent", IronSourceAdsController::ConsentGiven()}};
  // These two keys appear only when the mediation component's object also carries a TestAdNetwork;
  // a script has to expect them to be absent.
  if (auto* mediation = IronSourceAdsController::Current()) {
    if (auto* network = mediation->gameObject()->GetComponent<TestAdNetwork>()) {
      out["onScreen"] = network->AdOnScreen();
      out["countdown"] = network->CountdownLeft();
    }
  }
  // A video that paid its reward and was then closed reads shown true, rewards 1, closes 1,
  // actions 0.
  const auto& last = Last();
  out["last"] = {{"kind", last.kind},       {"placement", last.placement}, {"shown", last.shown},
                 {"rewards", last.rewards}, {"closes", last.closes},       {"actions", last.actions}};
  return out;
}

// Sets the placement's count beside its limits and the answer of each gate, so a script can tell
// which gate refuses an ad.
nlohmann::json Counter(const std::string& name) {
  auto* ads = AdsController::Instance();
  const AdsData data = ads->GetAdsDataByName(name);
  const AdsSetting setting = ads->GetAdsSettingByName(name);
  return {{"placement", name},
          {"adsCount", data.adsCount},
          {"adsQuota", setting.adsQuota},
          {"adsCooldown", setting.adsCooldown},
          {"canShowAds", ads->CanShowAds(name)},
          {"canShowAdsWithQuota", ads->CanShowAdsWithQuota(name)},
          {"hasCooldown", ads->HasCooldown(name)},
          {"cooldownSeconds", ads->GetAdsCooldownSecond(name)}};
}

// A rewarded placement as its screen uses it: gated, shown, counted on reward.
nlohmann::json Video(const std::string& placement) {
  auto* ads = AdsController::Instance();
  // Begun before the gates are asked, so a refused video also replaces the last record, with shown
  // false and zero counts.
  auto record = Begin("video", placement);
  if (!ads->IsRewardVideoAdsReady() || !ads->CanShowAdsWithQuota(placement) || ads->HasCooldown(placement)) {
    return {{"placement", placement}, {"shown", false}};
  }
  // Means the gates let the ad through to the facade; whether it played is told by the callbacks.
  Last().shown = true;
  ads->ShowVideoReward(
      [placement, record] {
        // The placement is captured by value because the callback outlives this call's arguments.
        // Only the reward callback reports completion, so a video closed without a reward is not
        // counted against the quota here.
        ++record->rewards;
        AdsController::Instance()->OnWatchAdsCompleted(placement);
      },
      [record] { ++record->closes; }, placement);
  return {{"placement", placement}, {"shown", true}};
}

// An interstitial moment: raise the pacing counter, show when the gate opens,
// and do the player's action in the close callback (or at once).
nlohmann::json Interstitial(const std::string& placement) {
  // The counter goes up before the gate is asked and stays up when no ad is shown: a first
  // ClickLevelUp takes DoneLevel from 0 to 1 either way. An unknown placement throws before
  // Begin(), leaving the last record as it was.
  auto* ads = AdsController::Instance();
  if (placement == "ClickMenuBtn") {
    ++ads->currentToMapCount;
  } else if (placement == "ClickFinishTask") {
    ++ads->currentDoneTaskCount;
  } else if (placement == "ClickLevelUp") {
    ++ads->currentDoneLevelCount;
  } else if (placement == "ClickDecorationBtn") {
    ++ads->currentDecorCount;
  } else {
    throw std::runtime_error(
        "interstitial placements: ClickMenuBtn, ClickFinishTask, ClickLevelUp, ClickDecorationBtn");
  }
  auto record = Begin("interstitial", placement);
  if (!ads->IsInterstitialReady()) {
    // With no ad to wait for, the player's action counts at once, giving actions 1 and closes 0.
    // After a shown ad's close callback both are 1.
    ++Last().actions;
    return {{"placement", placement}, {"shown", false}, {"actionRan", true}};
  }
  Last().shown = true;
  AppsFlyerController::LogInterShow();
  ads->ShowInterstitial(
      [record] {
        AppsFlyerController::LogInterDisplayed();
        ++record->closes;
        ++record->actions;
      },
      placement);
  return {{"placement", placement}, {"shown", true}, {"actionRan", false}};
}

nlohmann::json Ads(const Args& args) {
  // Each branch checks the argument count too, so `ads counter` without a name falls through to
  // the usage error.
  if (args.empty()) return Describe();
  const std::string& what = args[0];
  if (what == "counter" && args.size() == 2) return Counter(args[1]);
  if (what == "video" && args.size() == 2) return Video(args[1]);
  if (what == "interstitial" && args.size() == 2) return Interstitial(args[1]);
  if (what == "close" && args.size() == 1) {
    // Either the mediation component or its test network may be missing; both cases end in the
    // same error as having no ad on screen. The answer holds no callback counts, so read them with
    // a bare `ads`.
    auto* mediation = IronSourceAdsController::Current();
    auto* network = mediation ? mediation->gameObject()->GetComponent<TestAdNetwork>() : nullptr;
    if (!network || !network->AdOnScreen()) throw std::runtime_error("no test ad on screen");
    network->CloseAd();
    return {{"closed", true}};
  }
  if (what == "player" && (args.size() == 2 || args.size() == 3)) {
    // Needs a loaded save record, since the level is written to it. Without SPENT the stored spend
    // stays as it is, and the answer reads level and segment back after the change.
    auto* data = DataController::Existing();
    if (!data || !data->gameData) throw std::runtime_error("no save record loaded");
    data->SetLevel(std::stoi(args[1]));
    if (args.size() == 3) {
      engine::PreferenceStore::Current().SetFloat(PlayerClassifyController::TOTAL_IAP_SPENDED,
                                                  std::stof(args[2]));
    }
    return {{"level", data->Level()}, {"segment", PlayerClassifyController::GetPlayerClassifyLevel()}};
  }
  if (what == "banner" && args.size() == 2 && (args[1] == "on" || args[1] == "off")) {
    auto* ads = AdsController::Instance();
    ads->activeBanner = args[1] == "on";
    // The banner may follow later: a mediation banner that is not loaded yet is only requested, so
    // `on` can answer activeBanner true with bannerShown false.
    ads->activeBanner ? ads->ShowBannerAds() : ads->HideBannerAds();
    return {{"activeBanner", ads->activeBanner}, {"bannerShown", ads->IsBannerShowwed()}};
  }
  throw std::runtime_error(
      "usage: ads | ads player LEVEL [SPENT] | ads counter NAME | ads video NAME | ads interstitial NAME | "
      "ads close | ads banner on|off");
}

}  // namespace

void RegisterAdsScriptCommands() { engine::ScriptDriver::RegisterCommand("ads", Ads); }

}  // namespace mk
