/*
 * Combines two sources to tell whether the player is signed in, the social SDK's live state and a
 * stored integer flag, and passes sign-out and panel creation on to the objects that do the work.
 * A sign-out ends in a scene change request even when no social session existed.
 */
#include "core/login/AccountTransactionController.h"

#include "core/login/FacebookController.h"
#include "core/login/LoginPanelController.h"
#include "core/login/SignInServices.h"
#include "core/startup/SceneController.h"
#include "platform/Assets.h"
#include "platform/PreferenceStore.h"

namespace mk {

void AccountTransactionController::SpawnLoginPanel(engine::GameObject* parent) {
  const std::string address =
      loginPanelPrefab.empty() ? LoginPanelController::kTemplateAddress : loginPanelPrefab;
  if (!engine::Assets::HasTemplate(address)) LoginPanelController::RegisterTemplate();
  engine::Assets::InstantiateAsync(address, parent, [](engine::GameObject*) {});
}

bool AccountTransactionController::IsLoggedIn() {
  // A missing flag reads as 0, so only a stored 1 counts as an Apple sign-in.
  return IsLoggedInFB() || engine::PreferenceStore::Current().GetInt(kLoginApplePreference, 0) == 1;
}

bool AccountTransactionController::IsLoggedInFB() { return SignInServices::Social().IsLoggedIn(); }

void AccountTransactionController::LogOut() {
  if (SignInServices::Social().IsLoggedIn()) FacebookController::Instance()->LogOutFacebook();
  ReloadGame();
}

void AccountTransactionController::ReloadGame() {
  SceneController::Instance()->LoadScene("Reset", true, false);
}

}  // namespace mk
