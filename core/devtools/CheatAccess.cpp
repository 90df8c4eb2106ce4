/*
 * Combines the test-device check with a stored switch to decide whether developer actions may run.
 */
#include "core/devtools/CheatAccess.h"

#include "core/config/FirebaseServiceController.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace mk {

bool CheatAccess::IsAllowed() {
  auto* firebase = FirebaseServiceController::Existing();
  // Without an existing controller the answer is no, so access stays closed until one is there.
  return firebase && firebase->IsTestDevice();
}

bool CheatAccess::IsCheatActive() {
  // The device check short-circuits, so elsewhere the preference is not even read.
  return IsAllowed() && engine::PreferenceStore::Current().GetInt(kCheatActivePreference, 0) == 1;
}

bool CheatAccess::SetCheatActive(bool active) {
  if (!Permit("IsCheatActive")) return false;
  engine::PreferenceStore::Current().SetInt(kCheatActivePreference, active ? 1 : 0);
  return true;
}

bool CheatAccess::Permit(const char* action) {
  if (IsAllowed()) return true;
  engine::Log::Warning("developer action {} refused: not a test device", action);
  return false;
}

}  // namespace mk
