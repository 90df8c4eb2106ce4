#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace engine::ui {
class Text;
}

namespace mk {

// The login panel: its states are the children of `stateRoot`, switched by
// name; the sign-in choice (kChoiceState) shows first. The claim and continue
// buttons act once per panel.
class LoginPanelController final : public engine::Component {
 public:
  static constexpr const char* kChoiceState = "ChoiceState";
  static constexpr const char* kProcessingState = "ProcessingState";
  static constexpr const char* kNewAccountState = "NewAccountState";
  static constexpr const char* kWelcomeBackState = "WelcomeBackState";
  static constexpr const char* kFailState = "FailState";
  static constexpr int kLoginRewardGems = 30;
  // The panel's object template.
  static constexpr const char* kTemplateAddress = "UI/LoginPanel";

  // The top bar's gem fly effect, set by the interface hub when a top bar exists.
  static void SetGemFlyEffect(std::function<void(int amount, engine::Vec2 from)> effect);
  static LoginPanelController* Existing();
  // Registers the panel's object template under kTemplateAddress.
  static void RegisterTemplate();

  engine::Ref<engine::GameObject> stateRoot;  // null: the panel's own object
  engine::Ref<engine::ui::Text> failMessage;
  bool canInteract = true;

  void OnClickFacebookLogin();
  void OnClickLoginApple();
  void OnClickClaim();
  void OnClickContinue();
  void OnClickLogOut();
  void OnClickClose();
  void OnBtnDeleteAccountClick();
  void ShowFailReason(const std::string& message);
  void ShowNewAccountState();
  void ShowWelcomeBackState();

  void SwitchState(std::string_view name);
  // The active state's object, or null.
  engine::GameObject* CurrentState() const;

 private:
  engine::GameObject* StateRoot() const;
  void PlayDisappear();
  engine::Routine ReloadAfter(float seconds);
  engine::Routine ReloadAgainAfter(float seconds);
};

}  // namespace mk
