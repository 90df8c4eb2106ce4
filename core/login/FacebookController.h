#pragma once

#include <string>

#include "platform/Singleton.h"

namespace mk {

// The social-login wrapper. Backend sign-in with the SDK's token does nothing
// in this game, so a successful sign-in leaves the panel in its processing state.
class FacebookController final : public engine::Singleton<FacebookController> {
 public:
  void LoginWithFaceBook();
  void LogOutFacebook();

 protected:
  void OnRegistration() override;

 private:
  static void OnInitComplete();
  static void OnHideUnity(bool isGameShown);
  static void SignInBackend(const std::string& accessToken);
};

}  // namespace mk
