/*
 * Runs the level-up check each time loading completes in the restaurant scene, staying subscribed
 * to the message bus from registration until destruction.
 */
#include "progression/RestaurantLevelUp.h"

#include "core/messaging/MessageManager.h"
#include "core/startup/SceneController.h"
#include "progression/LevelUp.h"

namespace mk {

void RestaurantLevelUp::OnRegistration() {
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(WexelMessageType::OnLoadingCompleted, this);
}

void RestaurantLevelUp::OnDestroy() {
  if (auto* bus = MessageManager::Instance())
    bus->RemoveSubcriber(WexelMessageType::OnLoadingCompleted, this);
}

void RestaurantLevelUp::Handle(const Message& message) {
  if (message.type != WexelMessageType::OnLoadingCompleted) return;
  auto* switcher = SceneController::Existing();
  // Without a scene controller the current scene is unknown, and the message is ignored.
  if (switcher && switcher->currentScene == kRestaurantScene) LevelUp::CheckFinishAllTask();
}

}  // namespace mk
