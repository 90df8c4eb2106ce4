/*
 * Records which curtain animation plays and at what speed, for CurtainView to draw. FadeOut and
 * FadeIn return at once with a time for the caller to wait, while FadeInOut runs a whole close and
 * open as a coroutine.
 */
#include "core/startup/LoadingSceneController.h"

#include "core/messaging/MessageManager.h"

namespace mk {

void LoadingSceneController::Start() {
  // An animation requested before Start is kept instead of being replaced by the close.
  if (currentAnimation.empty()) Play("close", 1.f);
}

void LoadingSceneController::Play(const std::string& name, float speed) {
  currentAnimation = name;
  currentSpeed = speed;
}

float LoadingSceneController::FadeOut() {
  Play("open", 2.f);
  // Longer than the 0.15 s CurtainView needs to open at speed 2.
  return 0.4f;
}

float LoadingSceneController::FadeIn() {
  Play("close", 1.f);
  return 0.4f;
}

void LoadingSceneController::FadeInOut() { StartCoroutine(FadeInOutRoutine()); }

engine::Routine LoadingSceneController::FadeInOutRoutine() {
  if (auto* curtain = loadingAnimation.Get()) curtain->SetActive(true);
  Play("close", 1.f);
  co_await engine::WaitForSeconds{2.f};
  Play("open", 1.f);
  co_await engine::WaitForSeconds{0.8f};
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnLoadingCompleted));
  if (auto* curtain = loadingAnimation.Get()) curtain->SetActive(false);
}

}  // namespace mk
