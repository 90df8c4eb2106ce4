/*
 * Runs a panel that animates in and out, and removes itself at once where developer actions are
 * refused.
 */
#include "core/devtools/CheatClearAllData.h"

#include "core/devtools/CheatAccess.h"
#include "platform/Animator.h"
#include "platform/Application.h"

namespace mk {

void ClearAllDataController::Start() {
  if (!CheatAccess::Permit("ClearAllDataController")) {
    engine::Destroy(gameObject());
    return;
  }
  if (auto* animator = GetComponent<engine::Animator>()) animator->Play("Appear");
}

void ClearAllDataController::OnClickYes() {}

void ClearAllDataController::OnClickNo() {
  if (auto* animator = GetComponent<engine::Animator>()) animator->Play("Disappear");
  // The delay keeps the object alive while "Disappear" plays.
  engine::Destroy(gameObject(), kCloseDelay);
}

}  // namespace mk
