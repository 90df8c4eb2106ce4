/*
 * Changes scenes behind a loading display and announces the end with OnLoadingCompleted. LoadScene
 * and ForceLoadScene lead to Begin, which picks one of three coroutines by whether the current and
 * the next scene are addressable; each loads additively, makes the new scene active, unloads the
 * old one and ends in Finish. isLoading spans Begin to Finish, and currentScene names the
 * addressable scene to unload at the next change.
 */
#include "core/startup/SceneController.h"

#include "core/audio/AudioController.h"
#include "core/messaging/MessageManager.h"
#include "core/startup/LoadingSceneController.h"
#include "platform/Application.h"
#include "platform/Ease.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace mk {

namespace {
constexpr int kPriority = 100;
constexpr const char* kLoadingScene = "Loading";

void SendLoadingCompleted() {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnLoadingCompleted));
}
}  // namespace

void SceneController::OnRegistration() {
  // The switcher has to survive the scenes it unloads, because its own coroutines carry the change
  // through.
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  engine::Application::Current().targetFrameRate = 60;
  engine::Application::Current().screenNeverSleeps = true;
}

void SceneController::Start() {
  if (auto* bar = progressBar.Get()) {
    // The designed size is read before SetBarWidth shrinks the bar to 10, since later fills are
    // fractions of originWidth.
    originWidth = bar->sizeDelta().x;
    originHeight = bar->sizeDelta().y;
  }
  SetBarWidth(10.f);
  // If a change began before Start, this fill would compete with that change's tween for the bar.
  if (!isLoading) StartCoroutine(FirstQuarterFill());
}

void SceneController::SetBarWidth(float width) {
  if (auto* bar = progressBar.Get()) bar->SetSizeDelta({width, bar->sizeDelta().y});
  if (auto* marker = star.Get()) {
    if (auto* rect = marker->GetComponent<engine::ui::RectTransform>()) {
      rect->SetAnchoredPosition({width, rect->anchoredPosition().y});
    } else {
      marker->transform().SetLocalPosition({width, marker->transform().localPosition().y});
    }
  }
}

engine::Routine SceneController::FirstQuarterFill() {
  // Single precision on purpose: the step count (31) comes from float rounding.
  const float total = kFillSeconds;
  float left = kFillSeconds;
  while (left > 0.f) {
    co_await engine::WaitForSecondsRealtime{kFillStep};
    left -= kFillStep;
    ++fillSteps_;
    // The fill stops at about a quarter: with an originWidth of 800 the bar ends near 200.
    SetBarWidth((total - left) * 0.25f / total * originWidth);
  }
}

// Runs until the star is gone or Begin stops all coroutines.
engine::Routine SceneController::SpinStar() {
  // -360 degrees a second, turning on past the full circle, without end.
  while (auto* marker = star.Get()) {
    marker->transform().SetLocalRotation(marker->transform().localRotation() -
                                         360.f * engine::Time::deltaTime());
    co_await engine::NextFrame{};
  }
}

engine::Routine SceneController::TweenBar(float toWidth, float seconds) {
  // Starting from the present width lets the bar go on without a jump when Begin has cut an
  // earlier fill short.
  const float from = BarWidth();
  if (auto* bar = progressBar.Get()) bar->SetSizeDelta({from, originHeight});
  for (float elapsed = 0.f; elapsed < seconds;) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
    // The last frame can overshoot the time, so t is capped to keep the ease within its range.
    const float t = std::min(elapsed / seconds, 1.f);
    SetBarWidth(from + (toWidth - from) * engine::Evaluate(engine::kDefaultEase, t));
  }
}

void SceneController::LoadScene(const std::string& sceneName, bool currentAddressable, bool nextAddressable) {
  // A request during a change is dropped, not queued, and the caller is not told.
  if (isLoading) return;
  ForceLoadScene(sceneName, currentAddressable, nextAddressable);
}

// Does not check isLoading, so it replaces a change in progress: Begin stops the old routine
// before it reaches Finish, and the completion message comes from the new one.
void SceneController::ForceLoadScene(const std::string& sceneName, bool currentAddressable,
                                     bool nextAddressable) {
  // Refused before Begin, so a change already running goes on untouched.
  if (!currentAddressable && !nextAddressable) {
    engine::Log::Warning("scene request '{}' from a built-in scene to a built-in scene is not supported",
                         sceneName);
    return;
  }
  Begin(sceneName, currentAddressable, nextAddressable);
}

void SceneController::Begin(const std::string& sceneName, bool currentAddressable, bool nextAddressable) {
  isLoading = true;
  // Must come before the new routine starts, or it would stop that one too; it also ends the first
  // fill and the star's spin.
  StopAllCoroutines();
  if (currentAddressable && nextAddressable) {
    StartCoroutine(_LoadAddressableScene(sceneName));
  } else if (nextAddressable) {
    StartCoroutine(_LoadAddressableSceneFromNormal(sceneName));
  } else {
    StartCoroutine(_LoadNormalFromAddressable(sceneName));
  }
}

void SceneController::Finish() {
  // Cleared before the message goes out, because a handler that calls LoadScene at once would
  // otherwise be ignored.
  isLoading = false;
  ++completed_;
  SendLoadingCompleted();
}

engine::Routine SceneController::_LoadAddressableSceneFromNormal(std::string sceneName) {
  StartCoroutine(SpinStar());
  co_await engine::WaitForSecondsRealtime{0.1f};
  auto* active = engine::SceneManager::GetActiveScene();
  // The name is taken now because the new scene becomes the active one before the old one is
  // unloaded.
  const std::string previous = active ? active->name() : "";
  if (auto* canvas = loadCanvas.Get()) canvas->SetActive(true);
  auto load =
      engine::SceneManager::LoadAddressable(sceneName, engine::LoadSceneMode::Additive, true, kPriority);
  // The load is already under way while the bar moves to 20 percent. The bar then rests there
  // until the load is done, and fills up in the last 0.8 s.
  StartCoroutine(TweenBar(0.2f * originWidth, 0.4f));
  co_await engine::WaitForSeconds{0.4f};
  co_await load;
  if (auto* scene = load->GetScene()) engine::SceneManager::SetActiveScene(scene);
  currentScene = sceneName;
  StartCoroutine(TweenBar(originWidth, 0.8f));
  co_await engine::WaitForSeconds{0.8f};
  if (!previous.empty()) {
    auto unload = engine::SceneManager::UnloadScene(previous);
    co_await unload;
  }
  if (auto* canvas = loadCanvas.Get()) canvas->SetActive(false);
  Finish();
}

engine::Routine SceneController::_LoadAddressableScene(std::string sceneName) {
  auto curtainLoad =
      engine::SceneManager::LoadAddressable(kLoadingScene, engine::LoadSceneMode::Additive, true, kPriority);
  while (!curtainLoad->isDone()) co_await engine::NextFrame{};
  // Leaves time for the curtain's 0.3 s close, so the old scene disappears only once it is
  // covered.
  co_await engine::WaitForSecondsRealtime{0.33f};
  auto* curtain = engine::SceneManager::FindObjectOfType<LoadingSceneController>();
  // Held as a Ref and checked again before FadeOut, since several loads and waits lie in between.
  engine::Ref<LoadingSceneController> curtainRef(curtain);
  // Here the old scene goes before the new one loads, and the curtain's scene stays loaded between
  // them. The route from a built-in scene does the reverse.
  if (!currentScene.empty()) {
    auto unload = engine::SceneManager::UnloadScene(currentScene);
    co_await unload;
  }
  auto load =
      engine::SceneManager::LoadAddressable(sceneName, engine::LoadSceneMode::Additive, true, kPriority);
  co_await load;
  if (auto* scene = load->GetScene()) engine::SceneManager::SetActiveScene(scene);
  if (auto* audio = AudioController::Instance()) audio->PlaySoundGamePlay("sfx_transition");
  co_await engine::WaitForSecondsRealtime{0.25f};
  currentScene = sceneName;
  if (auto* live = curtainRef.Get()) live->FadeOut();
  // Lets the opening play out before the curtain's scene is unloaded; the time equals what FadeOut
  // returns.
  co_await engine::WaitForSecondsRealtime{0.4f};
  engine::SceneManager::UnloadScene(kLoadingScene);
  co_await engine::NextFrame{};
  Finish();
}

engine::Routine SceneController::_LoadNormalFromAddressable(std::string sceneName) {
  auto curtainLoad =
      engine::SceneManager::LoadAddressable(kLoadingScene, engine::LoadSceneMode::Additive, true, kPriority);
  co_await curtainLoad;
  co_await engine::WaitForSecondsRealtime{0.4f};
  engine::Ref<LoadingSceneController> curtain(
      engine::SceneManager::FindObjectOfType<LoadingSceneController>());
  if (!currentScene.empty()) {
    auto unload = engine::SceneManager::UnloadScene(currentScene);
    co_await unload;
  }
  // A built-in scene is not tracked by name here; the next change away from it reads the active
  // scene's name instead.
  currentScene.clear();
  auto load = engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Additive);
  co_await load;
  // The built-in scene becomes the active one, so the next change from it unloads it.
  if (auto* scene = load->GetScene()) engine::SceneManager::SetActiveScene(scene);
  co_await engine::NextFrame{};
  if (auto* live = curtain.Get()) live->FadeOut();
  co_await engine::WaitForSecondsRealtime{0.4f};
  engine::SceneManager::UnloadScene(kLoadingScene);
  Finish();
}

}  // namespace mk
