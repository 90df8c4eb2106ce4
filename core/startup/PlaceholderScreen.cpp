/*
 * Switches to the other scene on a click and, when checksVersion is set, offers the version update
 * after each completed scene change. The flag is read once, in Start, so it must be set before
 * then.
 */
#include "core/startup/PlaceholderScreen.h"

#include "core/messaging/MessageManager.h"
#include "core/startup/SceneController.h"
#include "core/startup/UpdateVersionPanel.h"

namespace mk {

void PlaceholderScreen::Start() {
  if (auto* bus = MessageManager::Instance(); bus && checksVersion) {
    bus->AddSubcriber(WexelMessageType::OnLoadingCompleted, this);
  }
}

void PlaceholderScreen::OnDestroy() {
  if (auto* bus = MessageManager::Instance())
    bus->RemoveSubcriber(WexelMessageType::OnLoadingCompleted, this);
}

void PlaceholderScreen::Handle(const Message& message) {
  if (message.type == WexelMessageType::OnLoadingCompleted) UpdateVersionPanel::OfferIfNeeded();
}

void PlaceholderScreen::OnClickSwitch() {
  // Two true flags choose the switcher's route between addressable scenes, behind the curtain.
  if (auto* switcher = SceneController::Existing()) switcher->LoadScene(switchTo, true, true);
}

}  // namespace mk
