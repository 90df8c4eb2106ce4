/*
 * Drives a tutorial template step by step: a step acts when its object becomes active and hands
 * over through the state machine on its parent. Dialog steps post their text on the message bus,
 * may stop the time scale, and wait for a tap; the tap starts a delayed leave that switches the
 * step off, restores time and advances the machine. Waiting steps advance from their first-entry
 * coroutine instead, and the end step destroys the template root. Time scale is shared by the
 * whole game, so a step that stops it must also give it back.
 */
#include "progression/tutorial/TutorialSteps.h"

#include <algorithm>

#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/store/DataController.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "progression/tutorial/TutorialConditions.h"
#include "ui/reward/RewardPanelController.h"

namespace mk {

// --- the step -----------------------------------------------------------------

engine::ObjectStateMachine* TutorialStep::Machine() const {
  auto* parent = gameObject()->parent();
  return parent ? parent->GetComponent<engine::ObjectStateMachine>() : nullptr;
}

// Falls back to the machine's own object when that has no parent, and is null for a step without a
// parent.
engine::GameObject* TutorialStep::Root() const {
  auto* parent = gameObject()->parent();
  return parent && parent->parent() ? parent->parent() : parent;
}

void TutorialStep::Next() {
  if (auto* machine = Machine()) machine->Next();
}

void TutorialStep::DestroyTemplate() {
  if (auto* root = Root()) engine::Destroy(root);
}

// Entry runs before FirstEntry. Re-entering a step repeats only Entry, so a wait held in
// FirstEntry does not start again.
void TutorialStep::OnEnable() {
  Entry();
  if (!entered_) {
    entered_ = true;
    StartCoroutine(FirstEntry());
  }
}

engine::Routine TutorialStep::FirstEntry() { co_return; }

std::string TutorialText(const std::string& key) {
  return engine::Localization::Current().Translate(key, key);
}

namespace {
// The item count tells the kinds apart: one item from the hide component, two or three from a
// one-NPC step, six from a two-NPC step. Without a bus the message is dropped.
void SendToViews(std::vector<MessageValue> items) {
  if (auto* bus = MessageManager::Instance())
    bus->SendMessage(Message(WexelMessageType::TutorialDialog, std::move(items)));
}
}  // namespace

// --- dialog steps --------------------------------------------------------------

void DialogStepBase::Entry() {
  hasClickChangeState = false;
  SendDialog();
  if (PausesOnEntry()) {
    if (shouldPauseGame && delayPauseGame <= 0.f) {
      engine::Time::SetTimeScale(0.f);
      holdsPause_ = true;
    } else {
      // Also taken when the step does not pause: after the delay the coroutine then sets the time
      // scale to 1.
      StartCoroutine(PauseAfter(delayPauseGame));
    }
  }
  ShowChilds();
}

engine::Routine DialogStepBase::PauseAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  engine::Time::SetTimeScale(shouldPauseGame ? 0.f : 1.f);
  holdsPause_ = shouldPauseGame;
}

void DialogStepBase::ShowChilds() {
  for (auto& child : childs) {
    if (child) child->SetActive(true);
  }
}

void DialogStepBase::OnClickChangeState() {
  if (hasClickChangeState) return;
  hasClickChangeState = true;
  ReleasePause();
  for (auto& child : childs) {
    if (child) child->SetActive(false);
  }
  BeforeDelay();
  // The leave runs on the template root so it survives this object going inactive.
  if (auto* runner = Machine())
    runner->StartCoroutine(Leave());
  else
    StartCoroutine(Leave());
}

engine::Routine DialogStepBase::Leave() {
  // The coroutine can outlive the step, so after the wait this reference is tested before any
  // member is touched.
  engine::Ref<engine::GameObject> self = gameObject();
  co_await engine::WaitForSecondsRealtime{delay};
  if (!self) co_return;
  self->SetActive(false);
  // Must come before Next: a pausing next step sets the scale to 0 in its Entry, and a later reset
  // would undo that.
  engine::Time::SetTimeScale(1.f);
  Next();
  AfterNext();
}

void DialogStepBase::ReleasePause() {
  holdsPause_ = false;
  engine::Time::SetTimeScale(1.f);
}

void DialogStepBase::OnDisable() {
  if (holdsPause_) ReleasePause();
}

void DialogStepBase::OnDestroy() {
  if (holdsPause_) ReleasePause();
}

void GreetingTutorialState::SendDialog() {
  // An empty key sends nothing, yet Entry still pauses and shows the children.
  if (key.empty()) return;
  std::vector<MessageValue> items{dialogType, TutorialText(key)};
  if (!npcImage.empty()) items.emplace_back(npcImage);
  SendToViews(std::move(items));
}

void GreetingTutorialState::ShowChilds() {
  // The parts are nudged down a thirtieth of their height once; entering again keeps them there.
  for (auto& child : childs) {
    if (!child) continue;
    if (!childsOffset_) {
      const auto p = child->transform().localPosition();
      // The shift is a thirtieth of the local y, so -300 becomes -310 and 0 stays put.
      child->transform().SetLocalPosition({p.x, p.y + p.y / 30.f});
    }
    child->SetActive(true);
  }
  // Set after the loop, so the first pass moves all present children and later passes move none.
  childsOffset_ = true;
}

void GreetingTutorialState::AfterNext() {
  auto* data = DataController::Existing();
  if (!data || data->IsDoneTutorial("TutShowOrderInfo") || !shouldShowTutOrder || !pfTutShowOrderInfo) return;
  // Only an exact level match starts the follow-up; recording it as done keeps later steps from
  // starting it again.
  if (data->gameData && data->gameData->Level == TutorialConditions::kOrderInfoLevel) {
    pfTutShowOrderInfo();
    data->AddDoneTutorial("TutShowOrderInfo");
  }
}

void ConversationTutorialState::SendDialog() {
  SendToViews({dialogType, TutorialText(key), NPC1Status, npcImage1, NPC2Status, npcImage2});
}

// --- story and waits -------------------------------------------------------------

void StoryState::Entry() {
  hasClickChangeState = false;
  isShowingText = true;
  shown_ = 0.f;
  if (DisplayText) DisplayText->text.clear();
}

void StoryState::Update() {
  if (!isShowingText) return;
  // Unscaled time keeps the text running while the game is paused. At 40 per second, half a second
  // reveals 20.
  shown_ += engine::Time::unscaledDeltaTime() * charactersPerSecond;
  const auto count = std::min(fullText.size(), static_cast<std::size_t>(shown_));
  if (DisplayText) DisplayText->text = fullText.substr(0, count);
  if (count >= fullText.size()) isShowingText = false;
}

void StoryState::OnClickChangeState() {
  if (isShowingText) {
    shown_ = static_cast<float>(fullText.size());
    if (DisplayText) DisplayText->text = fullText;
    isShowingText = false;
    return;
  }
  if (hasClickChangeState) return;
  hasClickChangeState = true;
  auto* machine = Machine();
  gameObject()->SetActive(false);
  if (machine) machine->Next();
}

engine::Routine TimeDelayTutorialState::FirstEntry() {
  // Real time, so the wait also ends while the time scale is 0.
  co_await engine::WaitForSecondsRealtime{delay};
  Next();
}

engine::Routine WaitPanelDiscoveryTutorial::FirstEntry() {
  rpc = engine::SceneManager::FindObjectOfType<RewardPanelController>();
  if (!rpc) {
    Next();
    co_return;
  }
  // The condition holds its own reference to the popup, and a destroyed popup counts as closed.
  engine::Ref<RewardPanelController> popup = rpc;
  engine::WaitUntil closed{[popup] { return !popup || popup->isClose; }};
  co_await std::move(closed);
  Next();
}

void HideTutorialDialog::OnEnable() { SendToViews({dialogId}); }

void BtnSkipController::OnBtnSkipClick() {
  if (StateMachine) StateMachine->ChangeState(goToStateIndex);
  // The skip is logged even when no machine is set.
  if (auto* firebase = FirebaseServiceController::Instance()) firebase->LogSkipStory(TextSkip);
}

void TutorialEndState::Entry() { DestroyTemplate(); }

}  // namespace mk
