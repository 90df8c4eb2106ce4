/*
 * Connects the social SDK to the login panel. Registration initializes the SDK first if needed;
 * both routes then activate the app and pass on the token of a session that is already open. Login
 * failures go to the panel if one exists, else to the log.
 */
#include "core/login/FacebookController.h"

#include "core/login/LoginPanelController.h"
#include "core/login/SignInServices.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace mk {

void FacebookController::OnRegistration() {
  ISocialLoginSdk& sdk = SignInServices::Social();
  if (!sdk.IsInitialized()) {
    // The callback may run before Init returns, as it does with UnavailableSocialLoginSdk, so the
    // remaining steps belong in OnInitComplete and not after this call.
    sdk.Init(&FacebookController::OnInitComplete, &FacebookController::OnHideUnity);
    return;
  }
  sdk.ActivateApp();
  if (sdk.IsLoggedIn()) SignInBackend(sdk.AccessToken());
}

void FacebookController::OnInitComplete() {
  ISocialLoginSdk& sdk = SignInServices::Social();
  if (!sdk.IsInitialized()) {
    engine::Log::Debug("Failed to Initialize the Facebook SDK");
    return;
  }
  sdk.ActivateApp();
  if (sdk.IsLoggedIn()) SignInBackend(sdk.AccessToken());
}

void FacebookController::OnHideUnity(bool isGameShown) {
  // Scale 0 stops scaled time while the game is hidden; showing it again sets 1, whatever the
  // scale was before.
  engine::Time::SetTimeScale(isGameShown ? 1.f : 0.f);
}

void FacebookController::SignInBackend(const std::string&) {
  // The game has no account backend: the sign-in with the token answers nothing.
}

void FacebookController::LoginWithFaceBook() {
  SignInServices::Social().LogInWithReadPermissions(
      "public_profile", [](ISocialLoginSdk::LoginResult result) {
        ISocialLoginSdk& sdk = SignInServices::Social();
        // The SDK's own state decides, not the error text, so an attempt that ends signed out with
        // an empty error still counts as failed.
        if (!sdk.IsLoggedIn()) {
          if (auto* panel = LoginPanelController::Existing()) {
            panel->ShowFailReason(result.error);
          } else {
            engine::Log::Info("social sign-in failed: {}", result.error);
          }
          return;
        }
        SignInBackend(sdk.AccessToken());
      });
}

void FacebookController::LogOutFacebook() {
  SignInServices::Social().LogOut();
  // The backend sign-out does nothing.
}

}  // namespace mk
