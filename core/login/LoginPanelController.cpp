/*
 * Runs the login panel and builds its object template. Button clicks reach the OnClick methods,
 * which switch the visible state, start a sign-in, or end the panel. The sign-in controllers
 * answer later by finding the panel through Existing() and calling ShowFailReason. Claim and
 * continue share the canInteract flag, play the closing animation and reload the game after a
 * short wait. BuildPanel creates the states and ties the buttons to these methods.
 */
#include "core/login/LoginPanelController.h"

#include "core/config/FirebaseServiceController.h"
#include "core/login/AccountTransactionController.h"
#include "core/login/AppleSignInController.h"
#include "core/login/FacebookController.h"
#include "core/login/SignInServices.h"
#include "core/store/DataController.h"
#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace mk {
namespace {

// One effect shared by every panel. As a static inside a function it exists from its first use, so
// it can be set before a panel is made; until then it is empty and must be tested before a call.
std::function<void(int, engine::Vec2)>& GemFly() {
  static std::function<void(int, engine::Vec2)> effect;
  return effect;
}

}  // namespace

void LoginPanelController::SetGemFlyEffect(std::function<void(int, engine::Vec2)> effect) {
  GemFly() = std::move(effect);
}

LoginPanelController* LoginPanelController::Existing() {
  return engine::SceneManager::FindObjectOfType<LoginPanelController>();
}

engine::GameObject* LoginPanelController::StateRoot() const {
  engine::GameObject* root = stateRoot.Get();
  return root ? root : gameObject();
}

void LoginPanelController::SwitchState(std::string_view name) {
  engine::GameObject* root = StateRoot();
  // Checked before any child is touched, so an unknown name leaves the current state showing
  // instead of an empty panel.
  if (!root->FindChild(name)) {
    engine::Log::Warning("login panel has no state {}", name);
    return;
  }
  for (int i = 0; i < root->ChildCount(); ++i) {
    engine::GameObject* state = root->Child(i);
    state->SetActive(state->name() == name);
  }
}

engine::GameObject* LoginPanelController::CurrentState() const {
  engine::GameObject* root = StateRoot();
  // Takes the first child that is switched on. Callers must handle null, which means that no state
  // is active.
  for (int i = 0; i < root->ChildCount(); ++i) {
    if (root->Child(i)->activeSelf()) return root->Child(i);
  }
  return nullptr;
}

void LoginPanelController::PlayDisappear() {
  engine::GameObject* state = CurrentState();
  if (auto* animator = state ? state->GetComponent<engine::Animator>() : nullptr) animator->Play("Disappear");
}

void LoginPanelController::OnClickFacebookLogin() {
  // The state has to change before the login starts. The SDK may answer inside the call, as
  // UnavailableSocialLoginSdk does, and a later switch would cover the fail state with the
  // processing one.
  SwitchState(kProcessingState);
  FacebookController::Instance()->LoginWithFaceBook();
}

void LoginPanelController::OnClickLoginApple() {
  // Comes first for the same reason as in the Facebook login: without platform support the failure
  // is shown before this method returns.
  SwitchState(kProcessingState);
  if (auto* apple = AppleSignInController::Existing()) {
    apple->PerformLoginWithAppleIdAndFirebase();
  } else {
    ShowFailReason(UnavailablePlatformSignIn::kNotAvailable);
  }
}

void LoginPanelController::OnClickClaim() {
  if (!canInteract) return;
  // Cleared before the reward is given and not set again in this class, so a second click during
  // the wait before the reload cannot add the gems twice.
  canInteract = false;
  auto* data = DataController::Instance();
  // Adds to the current balance: 12 gems become 42 with the reward of 30.
  data->SetGem(data->Gem() + kLoginRewardGems);
  if (auto* firebase = FirebaseServiceController::Existing())
    firebase->LogEarn("gem", kLoginRewardGems, "gem_earn_login");
  // The effect is optional and only shows the gain, starting at the panel's position; the balance
  // has already changed above.
  if (GemFly()) GemFly()(kLoginRewardGems, transform().position());
  PlayDisappear();
  // Follows SetGem so that the save includes the reward, and precedes the reload.
  data->SaveData(false);
  StartCoroutine(ReloadAfter(0.75f));
}

void LoginPanelController::OnClickContinue() {
  if (!canInteract) return;
  canInteract = false;
  PlayDisappear();
  StartCoroutine(ReloadAfter(0.5f));
}

engine::Routine LoginPanelController::ReloadAfter(float seconds) {
  // Waits in real time, so the reload still comes while the time scale is 0, as FacebookController
  // sets it when the game is hidden.
  co_await engine::WaitForSecondsRealtime{seconds};
  AccountTransactionController::ReloadGame();
}

void LoginPanelController::OnClickLogOut() {
  AccountTransactionController::LogOut();
  StartCoroutine(ReloadAgainAfter(0.05f));
}

engine::Routine LoginPanelController::ReloadAgainAfter(float seconds) {
  co_await engine::WaitForSecondsRealtime{seconds};
  // Ignored by the scene switcher while the change asked by LogOut runs.
  AccountTransactionController::ReloadGame();
}

void LoginPanelController::OnClickClose() {
  engine::GameObject* state = CurrentState();
  // With an animator the object stays for 0.5 seconds so that the closing animation can be seen;
  // without one, 0.1 is enough. Unlike claim and continue, closing does not reload the game.
  if (auto* animator = state ? state->GetComponent<engine::Animator>() : nullptr) {
    animator->Play("Disappear");
    engine::Destroy(gameObject(), 0.5f);
  } else {
    engine::Destroy(gameObject(), 0.1f);
  }
}

void LoginPanelController::OnBtnDeleteAccountClick() {
  // The backend's account deletion does nothing in this game.
}

void LoginPanelController::ShowFailReason(const std::string& message) {
  SwitchState(kFailState);
  // The text is optional: a panel without one still switches to the fail state.
  if (auto* text = failMessage.Get()) text->text = message;
}

void LoginPanelController::ShowNewAccountState() { SwitchState(kNewAccountState); }

void LoginPanelController::ShowWelcomeBackState() { SwitchState(kWelcomeBackState); }

// --- object template ---------------------------------------------------------------

namespace {

using namespace engine;
using namespace engine::ui;

constexpr Vec2 kMiddle{0.5f, 0.5f};
const Color kBrown{0.36f, 0.22f, 0.12f, 1.f};

// The text of a key in the current language, else `fallback`.
std::string Tr(std::string_view key, std::string_view fallback) {
  return Localization::Current().Translate(key, fallback);
}

// Makes one state as a child that fills its parent. Its name is the key SwitchState searches for,
// the "Disappear" animation is what the closing methods play, and the "Message" child is looked up
// by name for the fail state, so these names must stay in step.
GameObject* MakeState(GameObject* root, const char* name, const std::string& message) {
  RectTransform* rt = RectTransform::Create(name, root);
  rt->Stretch();
  auto* animator = rt->gameObject()->AddComponent<Animator>();
  animator->AddState("Appear");
  animator->AddState("Disappear");
  Text* text = factory::MakeText(rt->gameObject(), "Message", message, 44.f, kMiddle, {0.f, 170.f},
                                 {760.f, 240.f}, kBrown);
  text->alignment = TextAnchor::MiddleCenter;
  return rt->gameObject();
}

Button* MakeAction(GameObject* state, const char* name, const std::string& label, const char* sprite, float y,
                   LoginPanelController* panel, void (LoginPanelController::*action)()) {
  Button* button = factory::MakeButton(state, name, label, sprite, kMiddle, {0.f, y}, {520.f, 110.f});
  // The listener holds a Ref rather than the raw pointer, so a click that arrives after the panel
  // is gone does nothing.
  Ref<LoginPanelController> target(panel);
  button->onClick.AddListener([target, action] {
    if (auto* p = target.Get()) (p->*action)();
  });
  return button;
}

// The order matters: the panel component must exist before the buttons that refer to it, and the
// states before the final SwitchState that selects one of them.
GameObject* BuildPanel(GameObject* parent) {
  Canvas* canvas = factory::MakeCanvas("LoginPanel", 60, 0.5f, parent);
  GameObject* root = canvas->gameObject();
  factory::MakeFill(root, "Dim", Color{0.f, 0.f, 0.f, 0.6f});
  Image* box = factory::MakeImage(root, "Box", "", "", kMiddle, {0.f, 0.f}, {900.f, 820.f});
  box->color = Color{1.f, 0.96f, 0.88f, 1.f};
  RectTransform* states = RectTransform::Create("States", box->gameObject());
  states->Stretch();
  auto* panel = root->AddComponent<LoginPanelController>();
  // The states sit two levels below the root, under "Box". Without this line SwitchState would
  // search the root's direct children and find none of them.
  panel->stateRoot = states->gameObject();

  GameObject* choice = MakeState(states->gameObject(), LoginPanelController::kChoiceState,
                                 Tr("txt_sign_in_safe", "Sign in to keep your kitchen safe"));
  MakeAction(choice, "FacebookButton", "Facebook", "btn_blue", 0.f, panel,
             &LoginPanelController::OnClickFacebookLogin);
  // Placed 130 below the Facebook button, which leaves a gap of 20 between buttons 110 high.
  // ActiveBtnLoginApple then hides it on Start.
  MakeAction(choice, "AppleButton", "Apple", "btn_gray", -130.f, panel,
             &LoginPanelController::OnClickLoginApple)
      ->gameObject()
      ->AddComponent<ActiveBtnLoginApple>();
  MakeAction(choice, "CloseButton", Tr("txt_close", "Close"), "btn_red", -300.f, panel,
             &LoginPanelController::OnClickClose);

  GameObject* processing = MakeState(states->gameObject(), LoginPanelController::kProcessingState,
                                     Tr("txt_signing_in", "Signing in..."));
  // Closing here removes only the panel and does not cancel the running request; a failure that
  // arrives afterwards goes to the log.
  MakeAction(processing, "CloseButton", Tr("txt_close", "Close"), "btn_red", -300.f, panel,
             &LoginPanelController::OnClickClose);

  // The fallback text spells out 30 gems, so it must be changed together with kLoginRewardGems.
  GameObject* fresh = MakeState(states->gameObject(), LoginPanelController::kNewAccountState,
                                Tr("txt_sign_in_welcome", "Welcome! Here are 30 gems."));
  MakeAction(fresh, "ClaimButton", Tr("txt_claim", "Claim"), "btn_green", -60.f, panel,
             &LoginPanelController::OnClickClaim);

  GameObject* back = MakeState(states->gameObject(), LoginPanelController::kWelcomeBackState,
                               Tr("txt_welcome_back", "Welcome back!"));
  MakeAction(back, "ContinueButton", Tr("rate_continue", "Continue"), "btn_green", -60.f, panel,
             &LoginPanelController::OnClickContinue);

  // The message starts empty because ShowFailReason fills it in through failMessage, set on the
  // next line.
  GameObject* fail = MakeState(states->gameObject(), LoginPanelController::kFailState, "");
  panel->failMessage = fail->FindChild("Message")->GetComponent<Text>();
  MakeAction(fail, "CloseButton", Tr("txt_close", "Close"), "btn_red", -300.f, panel,
             &LoginPanelController::OnClickClose);

  panel->SwitchState(LoginPanelController::kChoiceState);
  return root;
}

}  // namespace

void LoginPanelController::RegisterTemplate() {
  engine::Assets::RegisterTemplate(kTemplateAddress, BuildPanel);
}

}  // namespace mk
