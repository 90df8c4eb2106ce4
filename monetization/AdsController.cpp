/*
 * Decides when ads may be shown and passes each show to the first network that is ready.
 * Per-placement counters (views and last view time) live in adsDataCollection, are loaded from a
 * wrapped JSON file, and are checked against quotas and cooldowns from the player's segment
 * settings. Interstitials are paced separately, by a time gap and progress counters.
 * OnRegistration must run before any show, because it fills the network list; the counters need
 * LoadAdsData first, since a name without a counter is not limited.
 */
#include "monetization/AdsController.h"

#include <chrono>
#include <cmath>

#include "core/config/FirebaseServiceController.h"
#include "core/segment/PlayerClassifyController.h"
#include "core/util/ToolHelper.h"
#include "monetization/AdNetworks.h"
#include "monetization/AppsFlyerController.h"
#include "monetization/NrbfString.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace mk {
namespace {

// Written by replace-and-rename: on the list of files the start clears.
const engine::ReplacedFile kListed{AdsController::kAdsDataFile};

double Now() { return ToolHelper::ConvertToUnixTimeNow(); }

// Floors to the local calendar day, so two stamps compare equal exactly when they fall on the same
// date.
std::chrono::local_days DateOf(double timeStamp) {
  return std::chrono::floor<std::chrono::days>(ToolHelper::ConvertFromUnixTime(timeStamp));
}

// Returns a copy, empty when the segment has no settings, so callers need no null check.
std::vector<AdsSetting> CurrentSettings() {
  const AdsSettings* settings = PlayerClassifyController::GetAdsSettings();
  return settings ? settings->adsSettings : std::vector<AdsSetting>{};
}

AdsFullCondition CurrentCondition() {
  const AdsFullCondition* condition = PlayerClassifyController::GetAdsFullCondition();
  return condition ? *condition : AdsFullCondition{};
}

bool SeesInterstitialsAndBanner() {
  const int segment = PlayerClassifyController::GetPlayerClassifyLevel();
  return segment >= 1 && segment <= 3;
}

}  // namespace

void AdsController::OnRegistration() {
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  dataPath = engine::DataFolder::File(kAdsDataFile).string();
  BuildAdNetworks(gameObject());
  // Each child contributes its first ad network, in child order.
  for (int i = 0; i < gameObject()->ChildCount(); ++i) {
    if (auto* network = gameObject()->Child(i)->GetComponent<IAdsInterface>())
      adsController.push_back(network);
  }
}

// A stamp that was never stored reads as 0, which makes the elapsed time the whole Unix time.
bool AdsController::InRemoveAdsWindow() {
  const float stamp = engine::PreferenceStore::Current().GetFloat(kRemoveAdsTimestamp, 0.f);
  return Now() - static_cast<double>(stamp) < kRemoveAdsSeconds;
}

// --- counters ------------------------------------------------------------------

void AdsController::LoadAdsData() {
  adsDataLoaded = true;
  dataPath = engine::DataFolder::File(kAdsDataFile).string();
  if (const auto bytes = engine::ReadFile(dataPath)) {
    std::string error;
    const auto text = NrbfString::Unwrap(*bytes, &error);
    try {
      if (!text) throw std::runtime_error(error);
      adsDataCollection = engine::JsonRecord::FromJson<AdsDataCollection>(*text);
    } catch (const std::exception& e) {
      engine::Log::Debug("ads data cannot be read ({}); starting with fresh counters", e.what());
      // ResetData also saves, so an unreadable file is replaced by zeroed counters straight away.
      ResetData();
    }
  } else {
    ResetData();
  }

  const auto settings = CurrentSettings();
  // Only a stored list shorter than the settings is rebuilt. With A=2 and B=1 stored and settings
  // A, B, C, the result is A=2, B=1, C=0 in settings order; stored names without a setting are
  // dropped. The merged list reaches the disk with the next save.
  if (adsDataCollection.adsCollection.size() >= settings.size()) return;
  std::vector<AdsData> merged;
  merged.reserve(settings.size());
  for (const auto& setting : settings) {
    AdsData fresh{setting.adsName, 0, 0};
    for (const auto& stored : adsDataCollection.adsCollection) {
      if (stored.adsName == setting.adsName) fresh = stored;
    }
    merged.push_back(std::move(fresh));
  }
  adsDataCollection.adsCollection = std::move(merged);
}

void AdsController::SaveAdsData() {
  // A save may come before registration or loading has set the path.
  if (dataPath.empty()) dataPath = engine::DataFolder::File(kAdsDataFile).string();
  if (!engine::WriteFileAtomically(dataPath,
                                   NrbfString::Wrap(engine::JsonRecord::ToJson(adsDataCollection)))) {
    engine::Log::Error("ads data could not be saved to {}", dataPath);
  }
}

void AdsController::ResetData() {
  adsDataCollection.adsCollection.clear();
  for (const auto& setting : CurrentSettings())
    adsDataCollection.adsCollection.push_back({setting.adsName, 0, 0});
  SaveAdsData();
}

// The last entry wins when a name occurs twice. The pointer leads into the vector, so don't keep
// it across LoadAdsData or ResetData, which refill it.
AdsData* AdsController::Find(const std::string& name) {
  AdsData* found = nullptr;
  for (auto& data : adsDataCollection.adsCollection) {
    if (data.adsName == name) found = &data;
  }
  return found;
}

// Gives a copy, or a default record for an unknown name; changes to it don't reach the counters.
AdsData AdsController::GetAdsDataByName(const std::string& name) const {
  AdsData found;
  for (const auto& data : adsDataCollection.adsCollection) {
    if (data.adsName == name) found = data;
  }
  return found;
}

AdsSetting AdsController::GetAdsSettingByName(const std::string& name) const {
  AdsSetting found;
  for (const auto& setting : CurrentSettings()) {
    if (setting.adsName == name) found = setting;
  }
  return found;
}

// Only the count is cleared. The old stamp stays, so every later check clears the count again
// until OnWatchAdsCompleted writes today's stamp.
void AdsController::DailyReset(AdsData& data) {
  // Whole dates: the same day of the year in another year is another day.
  if (DateOf(data.adsTimeStamp) != DateOf(Now())) data.adsCount = 0;
}

// Ignores the cooldown. With a quota of 5, a count of 4 still passes and 5 does not.
bool AdsController::CanShowAdsWithQuota(const std::string& name) {
  AdsData* data = Find(name);
  if (!data) return true;
  DailyReset(*data);
  return data->adsCount < GetAdsSettingByName(name).adsQuota;
}

bool AdsController::CanShowAds(const std::string& name) {
  AdsData* data = Find(name);
  if (!data) return true;
  DailyReset(*data);
  const AdsSetting setting = GetAdsSettingByName(name);
  // The gap must be strictly longer than the cooldown: with a stamp of 1000 and a cooldown of 60,
  // 1060 is still blocked and 1061 passes.
  return data->adsCount < setting.adsQuota && Now() - data->adsTimeStamp > setting.adsCooldown;
}

bool AdsController::HasCooldown(const std::string& name) {
  AdsData* data = Find(name);
  if (!data) return false;
  const double since = Now() - data->adsTimeStamp;
  // This query can change the counter: it forgets the count by elapsed time, where DailyReset goes
  // by calendar date.
  if (since > kCountForgetSeconds) data->adsCount = 0;
  return since <= GetAdsSettingByName(name).adsCooldown;
}

int AdsController::GetAdsCooldownSecond(const std::string& name) {
  const AdsData* data = Find(name);
  if (!data) return 0;
  // Whole seconds, rounded down and never negative: stamp 1000, cooldown 60 and now 1030.5 leave
  // 29.
  const double left = std::trunc(data->adsTimeStamp + GetAdsSettingByName(name).adsCooldown - Now());
  return left > 0 ? static_cast<int>(left) : 0;
}

// Count and stamp change together, as the quota and cooldown checks read both. The save and the
// analytics event happen even for a name without a counter.
void AdsController::OnWatchAdsCompleted(const std::string& name) {
  if (AdsData* data = Find(name)) {
    ++data->adsCount;
    data->adsTimeStamp = Now();
  }
  SaveAdsData();
  FirebaseServiceController::Instance()->LogAdsView(name);
}

void AdsController::SetAdsCount(const std::string& name, int count) {
  if (AdsData* data = Find(name)) data->adsCount = count;
  SaveAdsData();
}

// Changes memory only, unlike SetAdsCount; the next SaveAdsData writes it out.
void AdsController::ResetAdsCount(const std::string& name) {
  if (AdsData* data = Find(name)) data->adsCount = 0;
}

// Moves the last view back by one full cooldown and leaves the count alone, so the quota still
// applies. Nothing is saved here.
void AdsController::ResetAdsCoolDown(const std::string& name) {
  if (AdsData* data = Find(name)) data->adsTimeStamp = Now() - GetAdsSettingByName(name).adsCooldown;
}

// --- shows ---------------------------------------------------------------------

IAdsInterface* AdsController::FirstReady(bool video) {
  for (auto* network : adsController) {
    if (video ? network->IsVideoRewardAdsReady() : network->IsInterstitialAdsReady()) return network;
  }
  return nullptr;
}

bool AdsController::IsRewardVideoAdsReady() { return FirstReady(true) != nullptr; }

void AdsController::ShowVideoReward(AdAction onUserEarnedReward, AdAction onAdClosed,
                                    const std::string& where) {
  IAdsInterface* network = FirstReady(true);
  // Without a ready network neither callback runs, so a caller that waits for one should ask
  // IsRewardVideoAdsReady first.
  if (!network) {
    engine::Log::Debug("no rewarded video ready for '{}'", where);
    return;
  }
  adsName = where;
  AppsFlyerController::LogRewardShow();
  network->ShowVideoAds(
      [reward = std::move(onUserEarnedReward)] {
        AppsFlyerController::LogRewardDisplayed();
        if (reward) reward();
      },
      std::move(onAdClosed));
}

bool AdsController::IsInterstitialReady() {
  if (InRemoveAdsWindow()) return false;
  if (!SeesInterstitialsAndBanner()) return false;
  const AdsFullCondition limits = CurrentCondition();
  if (Now() - static_cast<double>(interstitialTimeStamp) < limits.TimeCheck) return false;
  // One counter above its limit is enough. With a DoneLevelCount of 3, the fourth finished level
  // opens the gate whatever the other counters say.
  const bool paced = currentDoneLevelCount > limits.DoneLevelCount || currentDecorCount > limits.DecorCount ||
                     currentDoneTaskCount > limits.DoneTaskCount || currentToMapCount > limits.ToMapCount;
  if (!paced) return false;
  return FirstReady(false) != nullptr;
}

// Checks only that a network is ready; the remove-ads window, segment and pacing rules are in
// IsInterstitialReady, which callers ask first. When nothing is ready, the close action does not
// run and the pacing state stays as it was.
void AdsController::ShowInterstitial(AdAction onInterstitialClose, const std::string& where) {
  IAdsInterface* network = FirstReady(false);
  if (!network) {
    engine::Log::Debug("no interstitial ready for '{}'", where);
    return;
  }
  adsName = where;
  network->ShowInterstitial(std::move(onInterstitialClose));
  interstitialTimeStamp = static_cast<float>(Now());
  ++interstitialCount;
  const AdsFullCondition limits = CurrentCondition();
  // Only counters that reached their limit start over; the others keep their progress towards the
  // next interstitial.
  if (currentToMapCount >= limits.ToMapCount) currentToMapCount = 0;
  if (currentDoneTaskCount >= limits.DoneTaskCount) currentDoneTaskCount = 0;
  if (currentDoneLevelCount >= limits.DoneLevelCount) currentDoneLevelCount = 0;
  if (currentDecorCount >= limits.DecorCount) currentDecorCount = 0;
}

void AdsController::ShowBannerAds() {
  // Inside the window this returns without hiding, so a banner already on screen is left to
  // HideBannerAds.
  if (InRemoveAdsWindow()) return;
  const int level = FirebaseServiceController::PlayerLevel();
  if (SeesInterstitialsAndBanner() && level >= PlayerClassifyController::Data().LevelBannerAds &&
      activeBanner) {
    // Banners go through the first network alone, with no fallback to the next one.
    if (!adsController.empty()) adsController.front()->ShowBanner();
    return;
  }
  HideBannerAds();
}

void AdsController::HideBannerAds() {
  if (!adsController.empty()) adsController.front()->HideBanner();
}

// Asks every network, although showing and hiding reach just the first.
bool AdsController::IsBannerShowwed() {
  for (auto* network : adsController) {
    if (network->IsBannerShowwed()) return true;
  }
  return false;
}

}  // namespace mk
