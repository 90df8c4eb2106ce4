/*
 * Supplies the behaviour behind the restaurant tutorials' steps. Click handlers look up the
 * current panel or screen, act on it as the player would, and then continue the step through the
 * GreetingTutorialState beside them; when the panel or control is not there they return and the
 * step stays. Scene actions run once, when their step is first enabled. TutorialTargetFollower
 * keeps a marker over its target each frame and destroys the whole template when the target stays
 * missing or the watched popup closes, which frees the player from a step that cannot go on.
 */
#include "progression/tutorial/TutorialRestaurantSteps.h"

#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "progression/PanelLevelController.h"
#include "progression/restaurant/CameraFurnitureFocus.h"
#include "progression/restaurant/CharacterAI.h"
#include "progression/restaurant/DecorationItem.h"
#include "progression/restaurant/RestaurantScreen.h"
#include "progression/restaurant/TaskDetailPanel.h"
#include "progression/restaurant/TaskPanelController.h"
#include "progression/tutorial/TutorialDialogViews.h"
#include "progression/tutorial/TutorialSteps.h"
#include "progression/tutorial/TutorialTemplate.h"
#include "ui/popup/BasePanel.h"
#include "ui/topbar/TopBarController.h"

namespace mk {

namespace {

void ContinueStep(engine::Component* component) {
  if (auto* step = component->GetComponent<GreetingTutorialState>()) step->OnClickChangeState();
}

bool Shown(const engine::ui::Button* button) {
  // The handlers below call the game's click methods directly, which bypasses the button itself,
  // so its visibility and interactable state have to be tested by hand.
  return button && button->gameObject()->activeInHierarchy() && button->interactable;
}

// The level panel on screen, if any; its level-up refuses by itself until the level can rise.
PanelLevelController* LevelPanel() { return engine::SceneManager::FindObjectOfType<PanelLevelController>(); }

void PressLevelUp() {
  if (auto* panel = LevelPanel()) panel->OnBtnLevelUpClick();
}

// Reports whether there was a top bar to press, so that callers continue the step only after a
// real press.
bool PressTopBarLevel() {
  auto* top = TopBarController::Current();
  if (!top) return false;
  top->OnClickLevelBtn();
  return true;
}

}  // namespace

// --- the task list and the detail popup ------------------------------------------------------

void TaskPanelTutorial::OnClickOpenTaskPanel() {
  auto* menu = restaurant::MainMenuState::Current();
  // With the list already open the tap is ignored, so it is neither opened twice nor is the step
  // skipped.
  if (!menu || TaskPanelController::Current()) return;
  menu->OnClickTaskBtn();
  ContinueStep(this);
}

void TaskPanelTutorial::OnClickFinishTask() {
  auto* list = TaskPanelController::Current();
  auto* row = list ? list->GetTaskItemController(taskId) : nullptr;
  if (!row || !Shown(row->BtnFinish)) return;
  row->OnBtnFinishClick();
  ContinueStep(this);
}

void TaskPanelTutorial::OnTaskDetailClickFinish() {
  auto* detail = TaskDetailPanel::Current();
  if (!detail || !Shown(detail->claimBtn)) return;
  detail->OnClickClaim();
  ContinueStep(this);
}

void TaskPanelTutorial::OnClickCloseTaskPanel() {
  auto* list = TaskPanelController::Current();
  if (!list) return;
  list->OnHide();
  ContinueStep(this);
}

// --- the level ----------------------------------------------------------------------------------

void InstructionTaskTutorial::OnEnable() {
  if (entered_) return;
  entered_ = true;
  if (auto* camera = restaurant::CameraFurnitureFocus::Current()) camera->FocusPosition(targetPos);
}

void InstructionTaskTutorial::OnClickTaskBtn() {
  // Both the log entry and the continue wait for a real press.
  if (!PressTopBarLevel()) return;
  if (auto* firebase = FirebaseServiceController::Instance())
    firebase->LogUserGuideByStep("2_click_renovate");
  ContinueStep(this);
}

void InstructionFinishLevelTutorial::OnBtnFinishLevelClick() {
  // While a level panel is up the top bar is not pressed again and the step stays where it is.
  if (LevelPanel() || !PressTopBarLevel()) return;
  ContinueStep(this);
}

void InstructionFinishLevelTutorial::OnBtnFinishLevel2Click() {
  if (!LevelPanel()) return;
  PressLevelUp();
  ContinueStep(this);
}

void PanelLevelTutorial::OnBtnLevelUpClick() {
  // PressLevelUp ignores a missing panel silently, so the panel is tested first; otherwise the
  // step would continue with nothing pressed.
  if (!LevelPanel()) return;
  PressLevelUp();
  ContinueStep(this);
}

void TopBarTutorial::OnClickLevelBtn() {
  if (PressTopBarLevel()) ContinueStep(this);
}

// --- decoration -----------------------------------------------------------------------------------

void RenovateBtnTutorial::OnEnable() {
  if (entered_) return;
  entered_ = true;
  // Collected once, on the first enabling, so a piece created later is not in the list. A piece
  // destroyed later is skipped at the click through its empty Ref.
  for (auto* item : engine::SceneManager::FindObjectsOfType<restaurant::DecorationItem>())
    decorationItems.emplace_back(item);
}

void RenovateBtnTutorial::OnClickRenovate() {
  for (const auto& item : decorationItems) {
    // Only the first piece with this id is pressed. If none matches, the loop runs out and the
    // step stays.
    if (!item || item->id != furnitureId) continue;
    item->OnClickRenovateBtn();
    ContinueStep(this);
    return;
  }
}

void DecorationSkinTutorial::OnClickSkin() {
  // A tap while the screen is in any other state neither sends the message nor continues the step.
  if (restaurant::RestaurantScreen::CurrentStateName() != restaurant::RestaurantScreen::kSkinState) return;
  if (auto* bus = MessageManager::Instance()) {
    // The values go by position: furniture id, look, then two flags. The decoration tutorial's
    // step for piece 100 and look 2 sends 100, 2, false, false.
    bus->SendMessage(
        Message(WexelMessageType::OnChangeFurnitureSkin,
                {MessageValue(furnitureId), MessageValue(skin), MessageValue(false), MessageValue(false)}));
  }
  ContinueStep(this);
}

// --- scene actions --------------------------------------------------------------------------------

void SceneActionTutorial::OnEnable() {
  if (acted_) return;
  // Set before Act, so that an action which enables this object again does not run twice.
  // Subclasses supply only Act.
  acted_ = true;
  Act();
}

void FocusFurnitureTutorial::Act() {
  if (auto* bus = MessageManager::Instance()) {
    // The same message as DecorationSkinTutorial sends, with -1 in the look's place: for piece 100
    // it carries 100, -1, false, false.
    bus->SendMessage(
        Message(WexelMessageType::OnChangeFurnitureSkin,
                {MessageValue(funitureId), MessageValue(-1), MessageValue(false), MessageValue(false)}));
  }
}

void SetCharacterTargetTutorial::Act() {
  if (auto* host = restaurant::CharacterAI::Current()) host->Focus(characterTarget);
}

void SetTargetCamera::Act() {
  if (auto* camera = restaurant::CameraFurnitureFocus::Current()) camera->FocusPosition(targetPos);
}

void CharacterVirtualCameraAssign::Act() {
  auto* host = restaurant::CharacterAI::Current();
  auto* camera = restaurant::CameraFurnitureFocus::Current();
  if (host && camera) camera->Focus(host->gameObject());
}

void ShowRes2Tutorial::Act() {
  if (auto* host = restaurant::CharacterAI::Current()) host->OnDisplayCharacterOnTaskPos();
}

void DialogPlacementTutorial::OnEnable() {
  // Deliberately without a run-once guard: the template has one dialogue panel for its steps, so
  // the height has to be set again whenever a step is enabled. Only y changes; x is kept.
  for (auto* object = gameObject(); object; object = object->parent()) {
    auto* tutorial = object->GetComponent<TutorialTemplate>();
    if (!tutorial) continue;
    if (tutorial->dialogView && tutorial->dialogView->dialogPanel) {
      if (auto* rect = tutorial->dialogView->dialogPanel->GetComponent<engine::ui::RectTransform>())
        rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
    }
    // The nearest template ends the walk, even if it has no dialogue panel to move.
    return;
  }
}

// --- following a target ----------------------------------------------------------------------------

void TutorialTargetFollower::Update() {
  if (panel) {
    const BasePanel* open = panel();
    // The step's own button may close the popup on its way to the next step.
    const auto* step = GetComponent<DialogStepBase>();
    // A claim step continues right after its claim, and the popup may close while the step is
    // still active. Without this test that closing would destroy the tutorial before its next
    // step.
    const bool leaving = step && step->hasClickChangeState;
    if (open && !open->IsClosing()) {
      // Tells a popup that has not opened yet from one that has closed. Until it has been seen
      // once, its absence only lets the missing-target timer below run.
      panelSeen_ = true;
    } else if (panelSeen_ && !leaving) {
      EndTutorial();
      return;
    }
  }
  engine::GameObject* target = find ? find() : nullptr;
  // A hidden target counts as missing: the marker goes away and the timer runs.
  if (target && !target->activeInHierarchy()) target = nullptr;
  if (marker) {
    marker->SetActive(target != nullptr);
    if (target) {
      // Centre on centre: a button's pivot may sit at its edge.
      auto* from = marker->GetComponent<engine::ui::RectTransform>();
      auto* to = target->GetComponent<engine::ui::RectTransform>();
      const engine::Vec2 centre = to ? to->WorldCenter() : target->transform().position();
      // The gap between the marker's pivot and its centre. With the pivot at (10, 0) and the
      // centre at (4, 0) it is (6, 0); for a target centred at (50, 20) the pivot goes to (56,
      // 20), which puts the marker's centre on (50, 20).
      const engine::Vec2 offset =
          from ? marker->transform().position() - from->WorldCenter() : engine::Vec2{};
      marker->transform().SetPosition(centre + offset);
    }
  }
  if (target) {
    // Only an unbroken absence counts. With a grace of 3, a target gone for 2 seconds and back for
    // one frame starts again from zero.
    missingFor_ = 0.f;
    return;
  }
  // Unscaled time keeps this running even when game time is slowed or stopped.
  missingFor_ += engine::Time::unscaledDeltaTime();
  if (missingFor_ >= missingGrace) EndTutorial();
}

void TutorialTargetFollower::EndTutorial() {
  for (auto* object = gameObject(); object; object = object->parent()) {
    if (object->GetComponent<TutorialTemplate>()) {
      // The template is an ancestor of this component or its own object, so the follower goes with
      // it. Update does nothing more after calling this, and it should stay that way.
      engine::Destroy(object);
      return;
    }
  }
}

}  // namespace mk
