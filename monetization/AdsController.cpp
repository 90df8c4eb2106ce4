#include "monetization/AdsController.h"

#include <nlohmann/json.hpp>

#include "core/startup/ConsentStore.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/JsonLimits.h"
#include "platform/Log.h"

namespace mk {

void AdsController::OnRegistration() { engine::SceneManager::DontDestroyOnLoad(gameObject()); }

void AdsController::LoadAdsData() {
  adsDataLoaded = true;
  const auto text = engine::ReadFile(engine::DataFolder::File(kAdsDataFile));
  if (!text) return;
  if (engine::ParseUntrustedJson(*text).is_discarded()) {
    engine::Log::Warning("ads data cannot be read; starting with fresh ad counters");
  }
}

bool AdsController::CanShowAds(const std::string&) const { return false; }
bool AdsController::CanShowAdsWithQuota(const std::string&) const { return false; }
bool AdsController::HasCooldown(const std::string&) const { return false; }

AdsSetting AdsController::GetAdsSettingByName(const std::string&) const { return AdsSetting{}; }

void AdsController::ShowVideoReward(std::function<void()>, std::function<void()>, const std::string& where) {
  engine::Log::Debug("no rewarded video ready for '{}'", where);
}

void AdsController::OnWatchAdsCompleted(const std::string&) {}

void AdsController::ShowInterstitial(std::function<void()>, const std::string& where) {
  engine::Log::Debug("no interstitial ready for '{}'", where);
}

namespace {
struct MediationState {
  bool initialized = false;
  bool consent = false;
};
MediationState& Mediation() {
  static MediationState state;
  return state;
}
}  // namespace

void IronSourceAdsController::SetAdsTrackingAndInitIronsource() {
  auto& state = Mediation();
  if (state.initialized) return;
  state.initialized = true;
  state.consent = ConsentStore::AdsConsentGiven();
  engine::Log::Info("ad mediation initialised (consent {})", state.consent ? "given" : "not given");
}
bool IronSourceAdsController::IsInitialized() { return Mediation().initialized; }
bool IronSourceAdsController::ConsentGiven() { return Mediation().consent; }
void IronSourceAdsController::ResetForTests() { Mediation() = {}; }

void AppsFlyerController::LogLevelStart(int level) { engine::Log::Debug("attribution af_level_start {}", level); }
void AppsFlyerController::LogLevelAchived(int level) {
  engine::Log::Debug("attribution af_level_achieved {}", level);
}
void AppsFlyerController::LogInterShow() { engine::Log::Debug("attribution af_inters_show"); }
void AppsFlyerController::LogInterDisplayed() { engine::Log::Debug("attribution af_inters_displayed"); }

}  // namespace mk
