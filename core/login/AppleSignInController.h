#pragma once

#include <string>

#include "platform/Component.h"

namespace mk {

// The platform sign-in wrapper, kept across scene loads. Without platform
// support it makes no sign-in manager and every request reports that.
class AppleSignInController final : public engine::Component {
 public:
  static constexpr int kLoginOptions = 3;  // full name and e-mail
  static constexpr int kNonceLength = 32;

  static AppleSignInController* Existing();

  void PerformLoginWithAppleIdAndFirebase();
  // Only the credential check of a stored user; a failure is reported and the
  // game goes on as it is.
  void AttemptQuickLogin();
  bool HasManager() const { return hasManager_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  bool hasManager_ = false;
};

// Hides the Apple sign-in button: it is never shown.
class ActiveBtnLoginApple final : public engine::Component {
 protected:
  void Start() override { gameObject()->SetActive(false); }
};

}  // namespace mk
