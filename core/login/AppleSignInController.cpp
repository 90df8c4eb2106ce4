/*
 * Runs the platform sign-in for the game. Start finds out whether the service is supported, Update
 * then drives it so that its callbacks can arrive, and a stored flag triggers a credential check
 * at start. A revoked or unknown credential leads on to the full sign-in, which stores the user id
 * that the next check reads.
 */
#include "core/login/AppleSignInController.h"

#include "core/login/AccountTransactionController.h"
#include "core/login/LoginPanelController.h"
#include "core/login/SignInServices.h"
#include "core/util/Utils.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"

namespace mk {
namespace {

// The panel is looked up when the failure arrives, not when the request is made, because the
// player may have closed it in between.
void ReportFailure(const std::string& error) {
  if (auto* panel = LoginPanelController::Existing()) {
    panel->ShowFailReason(error);
  } else {
    engine::Log::Info("platform sign-in failed: {}", error);
  }
}

}  // namespace

AppleSignInController* AppleSignInController::Existing() {
  return engine::SceneManager::FindObjectOfType<AppleSignInController>();
}

void AppleSignInController::Start() {
  if (SignInServices::Platform().IsSupported()) {
    // Must be set before the quick login below, which returns at once while this is false.
    hasManager_ = true;
    auto& prefs = engine::PreferenceStore::Current();
    if (prefs.HasKey(AccountTransactionController::kLoginApplePreference) &&
        prefs.GetInt(AccountTransactionController::kLoginApplePreference) == 1) {
      AttemptQuickLogin();
    }
  }
  // Done with or without platform support, so Existing() still finds the object after a scene
  // change and a request can report its failure.
  engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void AppleSignInController::Update() {
  if (hasManager_) SignInServices::Platform().Update();
}

void AppleSignInController::AttemptQuickLogin() {
  if (!hasManager_) return;
  // The nonce pair is made as for a full sign-in; the credential check does not use it.
  const std::string rawNonce = Utils::GenerateRandomString(kNonceLength);
  (void)Utils::GenerateSHA256NonceFromRawNonce(rawNonce);
  const std::string userId =
      engine::PreferenceStore::Current().GetString(AccountTransactionController::kAppleUserIdPreference, "");
  // The answer may come after this component is gone, so the callback keeps a Ref and tests it
  // before starting a new sign-in.
  engine::Ref<AppleSignInController> self(this);
  SignInServices::Platform().GetCredentialState(
      userId,
      [self, userId](IPlatformSignIn::CredentialState state) {
        switch (state) {
          case IPlatformSignIn::CredentialState::Revoked:
            engine::Log::Debug("User ID was revoked. Go to login screen.");
            if (auto* c = self.Get()) c->PerformLoginWithAppleIdAndFirebase();
            break;
          case IPlatformSignIn::CredentialState::NotFound:
            engine::Log::Debug("User ID was not found. Go to login screen");
            if (auto* c = self.Get()) c->PerformLoginWithAppleIdAndFirebase();
            break;
          // The stored user is still valid: no state changes and no panel is needed.
          case IPlatformSignIn::CredentialState::Authorized:
            engine::Log::Debug("{}", userId);
            break;
          case IPlatformSignIn::CredentialState::Transferred:
            break;
        }
      },
      [](const std::string& error) {
        // Reloading the player data here would drop unsaved progress mid-play
        // and read the tables a second time; the failure is only reported.
        engine::Log::Warning("Quick Login Failed {}", error);
        ReportFailure(error);
      });
}

void AppleSignInController::PerformLoginWithAppleIdAndFirebase() {
  if (!hasManager_) {
    ReportFailure(UnavailablePlatformSignIn::kNotAvailable);
    return;
  }
  const std::string rawNonce = Utils::GenerateRandomString(kNonceLength);
  const std::string nonce = Utils::GenerateSHA256NonceFromRawNonce(rawNonce);
  // The callback captures nothing from this object, so a late answer does not depend on the
  // component still existing.
  SignInServices::Platform().LoginWithAppleId(kLoginOptions, nonce, [](IPlatformSignIn::SignInResult result) {
    if (!result.succeeded) {
      ReportFailure(result.error);
      return;
    }
    // Any other kind of successful result leaves the stored user id as it was.
    if (result.isAppleIdCredential) {
      engine::PreferenceStore::Current().SetString(AccountTransactionController::kAppleUserIdPreference,
                                                   result.userId);
    }
  });
}

}  // namespace mk
