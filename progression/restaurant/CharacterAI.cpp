/*
 * Moves and animates the restaurant's host. Update feeds the animator from the walk agent's
 * velocity, while coroutines stage the scripted moments: PlaceBeside sets the host down by a piece
 * and locks it, and FocusRun or Cheer unlocks it when done. The lock is shared state, so a routine
 * that calls PlaceBeside has to end by clearing isMovementLocked and giving canMove back. Taps and
 * world points move just the destination marker.
 */
#include "progression/restaurant/CharacterAI.h"

#include <cmath>

#include "core/audio/AudioController.h"
#include "core/messaging/MessageManager.h"
#include "core/store/DataController.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "progression/DecorationDataController.h"
#include "progression/restaurant/CameraFurnitureFocus.h"
#include "progression/restaurant/Motion.h"

namespace mk::restaurant {

CharacterAI* CharacterAI::Current() { return engine::SceneManager::FindObjectOfType<CharacterAI>(); }

void CharacterAI::OnEnable() {
  if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(WexelMessageType::OnLoadingCompleted, this);
}

void CharacterAI::OnDisable() {
  if (auto* bus = MessageManager::Instance())
    bus->RemoveSubcriber(WexelMessageType::OnLoadingCompleted, this);
}

void CharacterAI::Start() { StartCoroutine(Creation()); }

engine::Routine CharacterAI::Creation() {
  if (!aIPath) aIPath = gameObject()->GetComponent<WalkAgent>();
  // The items answer the focus request only while their task bubble is active, which their own
  // start-up decides, so the request waits for the end of the frame.
  if (DataController::Instance()->IsDoneTutorial("10000000")) {
    co_await engine::EndOfFrame{};
    OnDisplayCharacterOnTaskPos();
  }
  co_await engine::NextFrame{};
  if (aIPath) aIPath->canMove = true;
}

void CharacterAI::Update() {
  // While locked, speed, angle and flip are left alone, so the pose set by Face is not overwritten
  // by a standing agent's velocity.
  if (isMovementLocked || !characterAnimator) return;
  const float now = static_cast<float>(engine::Time::time());
  // The first gesture is due once the clock passes 8 s, as timeStamp starts at 0; after it, a new
  // gap of 6 to 8 s is drawn each time.
  if (now - timeStamp > randomActThreshold) {
    randomActThreshold = engine::Random::Range(6.f, 8.f);
    timeStamp = now;
    characterAnimator->SetTrigger(ACT);
  }
  const engine::Vec2 v = aIPath ? aIPath->velocity() : engine::Vec2{};
  characterAnimator->SetFloat(SPEED, std::hypot(v.x, v.y));
  // Without an angle from UpdateFacing, the host keeps the angle and flip it had. The flip also
  // needs a speed above 0.01, so a host at rest does not turn over.
  if (const auto angle = UpdateFacing(v, targetFlip)) {
    if (std::hypot(v.x, v.y) > 0.01f && characterAnimator->isFlip != targetFlip)
      characterAnimator->SetFlip(targetFlip);
    characterAnimator->SetFloat(ANGLE, *angle);
  }
}

// Sets the host down at once on the walkable point nearest the target, without a walk. The marker
// goes to the same point, in pixels where the agent takes world units, so the agent has nowhere to
// go when it is released. Without an agent nothing is locked.
void CharacterAI::PlaceBeside(engine::GameObject* focusTarget) {
  if (!aIPath) return;
  const engine::Vec2 node = aIPath->area.Nearest(CameraFurnitureFocus::WorldOf(focusTarget));
  if (target) target->transform().SetLocalPosition(node * kPixelsPerUnit);
  aIPath->SetPosition(node);
  aIPath->canMove = false;
  if (characterAnimator) characterAnimator->ResetTrigger();
  isMovementLocked = true;
}

void CharacterAI::Face(engine::GameObject* focusTarget) {
  if (!characterAnimator || !focusTarget) return;
  const engine::Vec2 at = CameraFurnitureFocus::WorldOf(focusTarget);
  const engine::Vec2 me = aIPath ? aIPath->position() : CameraFurnitureFocus::WorldOf(gameObject());
  // A target lower than the host gives 0.1, one level with it or higher gives -0.1: a host at y 2
  // facing a piece at y 1 gets 0.1. The flip is set when the target lies to the left.
  characterAnimator->SetFloat(ANGLE, at.y < me.y ? 0.1f : -0.1f);
  characterAnimator->SetFlip(at.x < me.x);
}

void CharacterAI::Focus(engine::GameObject* focusTarget) {
  if (!focusTarget) return;
  StartCoroutine(FocusRun(focusTarget));
}

engine::Routine CharacterAI::FocusRun(engine::Ref<engine::GameObject> focusTarget) {
  PlaceBeside(focusTarget.Get());
  Face(focusTarget.Get());
  co_await engine::WaitForSecondsRealtime{0.1f};
  if (aIPath) aIPath->canMove = true;
  isMovementLocked = false;
}

void CharacterAI::Focus(engine::Vec2 worldPosition) {
  if (target) target->transform().SetLocalPosition(worldPosition * kPixelsPerUnit);
}

void CharacterAI::OnDecorationCompleted(engine::GameObject* furniture, float moveTime,
                                        bool shouldFocusNextTask) {
  StartCoroutine(Cheer(furniture, moveTime, shouldFocusNextTask));
}

engine::Routine CharacterAI::Cheer(engine::Ref<engine::GameObject> furniture, float moveTime,
                                   bool shouldFocusNextTask) {
  PlaceBeside(furniture.Get());
  // moveTime is the camera's glide, so the cheer starts when the piece is in view.
  co_await engine::WaitForSeconds{moveTime};
  Face(furniture.Get());
  if (characterAnimator) characterAnimator->SetTrigger(HAPPY);
  co_await engine::NextFrame{};
  if (auto* audio = AudioController::Instance()) audio->PlaySfx("sfx_lv_up_available");
  // Without a skeleton the cheer counts as 1 s, which makes the pause 3 s before the host may walk
  // again.
  const float length =
      characterAnimator && characterAnimator->skeletonAnimator ? CharacterAnimator::kHappyLength : 1.f;
  co_await engine::WaitForSeconds{length + 2.f};
  if (aIPath) aIPath->canMove = true;
  isMovementLocked = false;
  auto* data = DataController::Instance();
  if (shouldFocusNextTask && !data->ListGameCurrentTasks.empty())
    DecorationDataController::Instance()->FocusTask(data->ListGameCurrentTasks.back());
}

void CharacterAI::OnDisplayCharacterOnTaskPos() {
  if (aIPath) aIPath->canMove = false;
  // The piece whose task bubble is showing answers by bringing the camera and this host to it.
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnFocusFurniture));
  if (aIPath) aIPath->canMove = true;
}

void CharacterAI::OnFingerTap(engine::Vec2 worldPosition) {
  if (target) target->transform().SetLocalPosition(worldPosition * kPixelsPerUnit);
  StartCoroutine(TapGesture());
}

engine::Routine CharacterAI::TapGesture() {
  if (characterAnimator) characterAnimator->ResetTrigger();
  // The marker has moved already; the gesture follows half a second later, after older triggers
  // were cleared.
  co_await engine::WaitForSeconds{0.5f};
  if (characterAnimator) characterAnimator->SetTrigger(ACT);
}

void CharacterAI::Handle(const Message& message) {
  if (message.type != WexelMessageType::OnLoadingCompleted) return;
  auto& prefs = engine::PreferenceStore::Current();
  if (prefs.GetInt(SHOULD_PLAY_HELLO, 0) != 1) return;
  // The flag is cleared as the greeting is played, so a later loading message stays silent until
  // something sets it to 1 again.
  prefs.SetInt(SHOULD_PLAY_HELLO, 0);
  if (characterAnimator) characterAnimator->SetTrigger(HELLO);
}

}  // namespace mk::restaurant
