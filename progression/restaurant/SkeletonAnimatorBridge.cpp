/*
 * Keeps a character's animation state as a name and a running time, and gives the game a thin
 * bridge to set it. Callers set triggers and "Speed" through the bridge; the animator's Update
 * turns them into a state, and the drawing code reads that. Bridge calls do nothing while no
 * animator is attached.
 */
#include "progression/restaurant/SkeletonAnimatorBridge.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace mk::restaurant {

// A parameter that was never set reads as 0, so a new figure counts as standing still.
float CharacterAnimator::GetFloat(std::string_view name) const {
  const auto it = floats_.find(name);
  return it == floats_.end() ? 0.f : it->second;
}

// Restarts the time even when the same state is played again.
void CharacterAnimator::Play(std::string_view state) {
  state_ = std::string(state);
  stateTime_ = 0.f;
}

float CharacterAnimator::CurrentStateLength() const {
  if (state_ == "Act") return kActLength;
  if (state_ == "Hello") return kHelloLength;
  if (state_ == "Happy") return kHappyLength;
  return 1.f;
}

void CharacterAnimator::Update() {
  stateTime_ += engine::Time::deltaTime();
  // A pending trigger takes the figure into its gesture; the cheer wins over the rest.
  for (const char* gesture : {"Happy", "Hello", "Act"}) {
    // One trigger is used per frame; others stay pending and cut into the gesture on the next.
    if (IsTriggerPending(gesture)) {
      ResetTrigger(gesture);
      Play(gesture);
      return;
    }
  }
  const bool gesture = state_ == "Act" || state_ == "Hello" || state_ == "Happy";
  // A gesture plays to its full length before speed decides again.
  if (gesture && stateTime_ < CurrentStateLength()) return;
  const char* next = GetFloat("Speed") > 0.01f ? "Walk" : "Idle";
  // Played only on a change, or the time would return to 0 every frame.
  if (state_ != next) Play(next);
}

void SkeletonAnimatorBridge::SetTrigger(const std::string& triggerName) {
  if (skeletonAnimator) skeletonAnimator->SetTrigger(triggerName);
}

void SkeletonAnimatorBridge::ResetTrigger() {
  if (!skeletonAnimator) return;
  // A copy, because resetting a trigger changes the list being walked.
  const auto pending = skeletonAnimator->pendingTriggers();
  for (const auto& name : pending) skeletonAnimator->ResetTrigger(name);
}

void SkeletonAnimatorBridge::SetFloat(const std::string& name, float value) {
  if (skeletonAnimator) skeletonAnimator->SetFloat(name, value);
}

void SkeletonAnimatorBridge::SetFlip(bool flip) {
  isFlip = flip;
  // Mirrors by a negative x scale and replaces the whole scale of the figure.
  if (skeletonAnimator) skeletonAnimator->transform().SetLocalScale({flip ? -1.f : 1.f, 1.f});
}

void SkeletonAnimatorBridge::PlayAnimation(const std::string& anim) {
  if (skeletonAnimator) skeletonAnimator->Play(anim);
}

void SkeletonAnimatorBridge::SetSortingOrder(int sortingOrder) {
  if (skeletonAnimator) skeletonAnimator->sortingOrder = sortingOrder;
}

}  // namespace mk::restaurant
