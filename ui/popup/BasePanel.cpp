/*
 * Popups share one static stack of panel references: showing pushes a panel, hiding takes out that
 * same panel, and the back key goes to the top one. References can outlive their panels, so dead
 * ones are dropped before the stack is read. Close hides the panel, starts its closing animation
 * and destroys the object after a delay.
 */
#include "ui/popup/BasePanel.h"

#include <algorithm>

#include "core/store/DataController.h"
#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Input.h"

namespace mk {
namespace {

std::vector<engine::Ref<BasePanel>>& CurrentUI() {
  static std::vector<engine::Ref<BasePanel>> stack;
  return stack;
}

void DropDead() {
  std::erase_if(CurrentUI(), [](const auto& ref) { return !ref.Get(); });
}

bool IsTutorial(const BasePanel* panel) { return panel && panel->panelType == PanelType::Tutorial; }

// Frame of the last back key handled; of several panels updating in that frame, only the first
// acts.
std::int64_t gBackFrame = -1;
bool gBackFree = false;  // the stack was empty when the frame's back key came

}  // namespace

void BasePanel::OnShow(PanelType t) {
  if (t != PanelType::none) panelType = t;
  DropDead();
  auto& stack = CurrentUI();
  // Only the stack entry is withheld: the type is already set, but IsShowing and the back key will
  // not find this panel.
  if (!stack.empty() && IsTutorial(stack.back().Get()) && !IsTutorial(this)) return;
  if (std::find(stack.begin(), stack.end(), this) != stack.end()) return;
  stack.emplace_back(this);
}

void BasePanel::OnHide() {
  if (auto* data = DataController::Existing()) data->showPopup = false;
  LeaveStack();
}

void BasePanel::LeaveStack() {
  DropDead();
  auto& stack = CurrentUI();
  auto it = std::find(stack.begin(), stack.end(), this);
  if (it != stack.end()) stack.erase(it);
}

void BasePanel::Close(float destroyAfter) {
  if (closing_) return;
  // The object lives on for `destroyAfter` seconds and its buttons may be pressed meanwhile; the
  // flag turns those calls away.
  closing_ = true;
  OnHide();
  PlayDisappear(gameObject());
  engine::Destroy(gameObject(), destroyAfter);
}

void BasePanel::PlayDisappear(engine::GameObject* root) {
  if (!root) return;
  auto* animator = root->GetComponentInChildren<engine::Animator>(true);
  if (animator && animator->HasState("Disappear")) animator->Play("Disappear");
}

bool BasePanel::IsShowing(PanelType t) {
  DropDead();
  return std::any_of(CurrentUI().begin(), CurrentUI().end(),
                     [t](const auto& ref) { return ref.Get()->panelType == t; });
}

BasePanel* BasePanel::GetCurrentBasePanel() {
  DropDead();
  return CurrentUI().empty() ? nullptr : CurrentUI().back().Get();
}

void BasePanel::ClearStack() { CurrentUI().clear(); }

std::vector<BasePanel*> BasePanel::Stack() {
  DropDead();
  std::vector<BasePanel*> out;
  for (const auto& ref : CurrentUI()) out.push_back(ref.Get());
  return out;
}

bool BasePanel::HandleBack() {
  if (gBackFrame == engine::Time::frameCount()) return false;
  gBackFrame = engine::Time::frameCount();
  BasePanel* top = GetCurrentBasePanel();
  // Noted before the top panel closes, so the key press that closes the last panel is not also
  // passed to the screen.
  gBackFree = top == nullptr;
  if (!top || IsTutorial(top) || top->IsClosing() || !top->ClosesOnBack()) return false;
  top->OnClickClose();
  return true;
}

bool BasePanel::BackReachesScreen() {
  if (!engine::ui::Input::GetKeyDown(engine::ui::KeyCode::Escape)) return false;
  // If a panel handled the key earlier in this frame, this call does nothing and gBackFree still
  // holds that first answer.
  HandleBack();
  return gBackFree;
}

void BasePanel::Update() {
  // Every shown panel listens; the first to hear the key acts for the top one.
  if (engine::ui::Input::GetKeyDown(engine::ui::KeyCode::Escape)) HandleBack();
}

void BasePanel::OnDestroy() {
  auto& stack = CurrentUI();
  // The address comparison removes this panel's entry whether or not its reference still resolves
  // during destruction.
  std::erase_if(stack, [this](const auto& ref) { return ref.Address() == this || !ref.Get(); });
}

}  // namespace mk
