/*
 * Runs the consent step and then leads into the first game scene. ShowUMP either calls Continue at
 * once or hands it to InitUMP as the stored callback. The service's answer arrives in
 * OnConsentInfoUpdated, which reaches that callback whether the update or the form succeeds or
 * fails. Continue then starts the ads and a coroutine that picks and requests the scene.
 */
#include "core/startup/UMPManager.h"

#include "core/services/AdsService.h"
#include "core/services/PlayerDataService.h"
#include "core/startup/ConsentService.h"
#include "core/startup/SceneController.h"
#include "core/store/DataController.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace mk {

void UMPManager::ShowUMP() {
  auto* data = DataController::Existing();
  // Type "0" skips the consent request altogether. Without a DataController the request is still
  // made.
  if (data && data->remoteCMP.type == "0") {
    Continue();
    return;
  }
  InitUMP([this] { Continue(); }, [] { engine::Time::SetTimeScale(0.f); },
          [] { engine::Time::SetTimeScale(1.f); });
}

void UMPManager::InitUMP(std::function<void()> callback, std::function<void()> pauseFunc,
                         std::function<void()> resumeFunc) {
  // A later call replaces the functions of an earlier one. Each may be empty, since they are
  // tested before being called.
  _callback = std::move(callback);
  _pauseFunc = std::move(pauseFunc);
  _resumeFunc = std::move(resumeFunc);
  Init();
}

void UMPManager::Init() {
  IConsentService::RequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  if (_isDebug) {
    parameters.debugGeographyEea = true;
    parameters.testDeviceHashedIds = _testDeviceIds;
  }
  // The answer may come after this component is destroyed; the Ref then yields null and the flow
  // stops there.
  engine::Ref<UMPManager> self(this);
  IConsentService::Current().RequestConsentInfoUpdate(parameters, [self](const std::string& error) {
    if (auto* manager = self.Get()) manager->OnConsentInfoUpdated(error);
  });
}

void UMPManager::OnConsentInfoUpdated(const std::string& error) {
  // A failed update does not hold the player up: the flow goes on without a form. The game has not
  // been paused yet, so there is nothing to resume.
  if (!error.empty()) {
    engine::Log::Warning("consent information update failed: {}", error);
    if (_callback) _callback();
    return;
  }
  PauseGame();
  engine::Ref<UMPManager> self(this);
  IConsentService::Current().LoadAndShowConsentFormIfRequired([self](const std::string& formError) {
    auto* manager = self.Get();
    if (!manager) return;
    // A form error is only logged. Time is resumed before the callback, so the coroutines started
    // by Continue do not begin in a paused game.
    if (!formError.empty()) engine::Log::Warning("consent form: {}", formError);
    manager->ResumeGame();
    if (manager->_callback) manager->_callback();
  });
}

void UMPManager::PauseGame() {
  if (_pauseFunc) _pauseFunc();
}

void UMPManager::ResumeGame() {
  if (_resumeFunc) _resumeFunc();
}

void UMPManager::Continue() {
  StartCoroutine(Show());
  Service<AdsService>::Get().SetAdsTrackingAndInitIronsource();
  StartCoroutine(ChangeToRandomScene());
}

engine::Routine UMPManager::Show() { co_await engine::NextFrame{}; }

std::string UMPManager::ChooseFirstScene(int level, int coin) {
  return level > 3 && coin == 1 ? "Merge" : "Decoration";
}

// Waits a frame at a time for each singleton, since either may not exist yet when consent ends.
engine::Routine UMPManager::ChangeToRandomScene() {
  while (!DataController::Existing()) co_await engine::NextFrame{};
  const int level = DataController::Existing()->Level();
  const int coin = engine::Random::Range(0, 2);
  while (!SceneController::Existing()) co_await engine::NextFrame{};
  // The flags say that the scene being left is built in and the target is addressable, as
  // StartupScenes registers them.
  SceneController::Existing()->LoadScene(ChooseFirstScene(level, coin), false, true);
}

namespace {

class SceneConsentStep final : public ConsentStepService {
 public:
  void ShowUMP() override {
    if (auto* consent = UMPManager::Instance()) {
      consent->ShowUMP();
    } else {
      engine::Log::Warning("no consent manager; the first game scene is not requested");
    }
  }
};

}  // namespace

void RegisterConsentStep() {
  // Static, so the registered pointer stays valid after this function returns.
  static SceneConsentStep step;
  Service<ConsentStepService>::Register(&step);
}

}  // namespace mk
