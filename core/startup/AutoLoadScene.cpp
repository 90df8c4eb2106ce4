/*
 * Waits for OnLoadingCompleted on the message bus, then asks the scene switcher for the configured
 * scene. Start subscribes and OnDestroy unsubscribes, so the bus is not left with a destroyed
 * component.
 */
#include "core/startup/AutoLoadScene.h"

#include "core/messaging/MessageManager.h"
#include "core/startup/SceneController.h"

namespace mk {

void AutoLoadScene::Start() {
  if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(WexelMessageType::OnLoadingCompleted, this);
}

void AutoLoadScene::OnDestroy() {
  if (auto* bus = MessageManager::Instance())
    bus->RemoveSubcriber(WexelMessageType::OnLoadingCompleted, this);
}

void AutoLoadScene::Handle(const Message& message) {
  if (message.type == WexelMessageType::OnLoadingCompleted) StartCoroutine(LoadAfterDelay());
}

engine::Routine AutoLoadScene::LoadAfterDelay() {
  co_await engine::WaitForSecondsRealtime{0.1f};
  // The switcher is looked up after the wait, and LoadScene drops the request if another change is
  // running by then.
  if (auto* switcher = SceneController::Existing()) {
    switcher->LoadScene(sceneName, isCurrentAddressable, isNextAddressable);
  }
}

}  // namespace mk
