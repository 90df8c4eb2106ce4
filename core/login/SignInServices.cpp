/*
 * Holds the social and the platform sign-in service in one slot each and fills an empty slot with
 * the unavailable version on request, so callers need no null check.
 */
#include "core/login/SignInServices.h"

namespace mk {
namespace {

std::shared_ptr<ISocialLoginSdk>& SocialSlot() {
  static std::shared_ptr<ISocialLoginSdk> sdk;
  return sdk;
}

std::shared_ptr<IPlatformSignIn>& PlatformSlot() {
  static std::shared_ptr<IPlatformSignIn> signIn;
  return signIn;
}

}  // namespace

ISocialLoginSdk& SignInServices::Social() {
  if (!SocialSlot()) SocialSlot() = std::make_shared<UnavailableSocialLoginSdk>();
  return *SocialSlot();
}

IPlatformSignIn& SignInServices::Platform() {
  if (!PlatformSlot()) PlatformSlot() = std::make_shared<UnavailablePlatformSignIn>();
  return *PlatformSlot();
}

// Null empties the slot, and the next Social() call creates the unavailable SDK. The old service
// may be destroyed here, so do not keep a reference from Social() across this call.
void SignInServices::SetSocial(std::shared_ptr<ISocialLoginSdk> sdk) { SocialSlot() = std::move(sdk); }

void SignInServices::SetPlatform(std::shared_ptr<IPlatformSignIn> signIn) {
  PlatformSlot() = std::move(signIn);
}

}  // namespace mk
