#pragma once

#include <functional>
#include <memory>
#include <string>

namespace mk {

// The social-login SDK as the game uses it.
class ISocialLoginSdk {
 public:
  struct LoginResult {
    std::string error;  // empty on success
  };
  virtual ~ISocialLoginSdk() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Init(std::function<void()> onInitComplete,
                    std::function<void(bool isGameShown)> onHideUnity) = 0;
  virtual void ActivateApp() = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual std::string AccessToken() const = 0;
  virtual void LogInWithReadPermissions(const std::string& permission,
                                        std::function<void(LoginResult)> done) = 0;
  virtual void LogOut() = 0;
};

// The platform's sign-in (Apple accounts) as the game uses it.
class IPlatformSignIn {
 public:
  enum class CredentialState { Revoked, Authorized, NotFound, Transferred };
  struct SignInResult {
    bool succeeded = false;
    bool isAppleIdCredential = false;
    std::string userId;
    std::string error;
  };
  virtual ~IPlatformSignIn() = default;
  virtual bool IsSupported() const = 0;
  // Delivers pending callbacks; called once per frame.
  virtual void Update() = 0;
  virtual void GetCredentialState(const std::string& userId, std::function<void(CredentialState)> onState,
                                  std::function<void(const std::string& error)> onError) = 0;
  // Options: 3 asks for the full name and the e-mail.
  virtual void LoginWithAppleId(int options, const std::string& hashedNonce,
                                std::function<void(SignInResult)> done) = 0;
};

// Neither service exists on this platform: both report that cleanly.
class UnavailableSocialLoginSdk final : public ISocialLoginSdk {
 public:
  static constexpr const char* kNotAvailable = "Social login is not available on this device.";

  bool IsInitialized() const override { return false; }
  void Init(std::function<void()> onInitComplete, std::function<void(bool)>) override {
    if (onInitComplete) onInitComplete();
  }
  void ActivateApp() override {}
  bool IsLoggedIn() const override { return false; }
  std::string AccessToken() const override { return {}; }
  void LogInWithReadPermissions(const std::string&, std::function<void(LoginResult)> done) override {
    if (done) done({kNotAvailable});
  }
  void LogOut() override {}
};

class UnavailablePlatformSignIn final : public IPlatformSignIn {
 public:
  static constexpr const char* kNotAvailable = "Sign in with Apple is not available on this device.";

  bool IsSupported() const override { return false; }
  void Update() override {}
  void GetCredentialState(const std::string&, std::function<void(CredentialState)>,
                          std::function<void(const std::string&)> onError) override {
    if (onError) onError(kNotAvailable);
  }
  void LoginWithAppleId(int, const std::string&, std::function<void(SignInResult)> done) override {
    if (done) done({false, false, {}, kNotAvailable});
  }
};

// The services in use (default: the unavailable stand-ins); tests install fakes.
class SignInServices {
 public:
  static ISocialLoginSdk& Social();
  static IPlatformSignIn& Platform();
  static void SetSocial(std::shared_ptr<ISocialLoginSdk> sdk);
  static void SetPlatform(std::shared_ptr<IPlatformSignIn> signIn);
};

}  // namespace mk
