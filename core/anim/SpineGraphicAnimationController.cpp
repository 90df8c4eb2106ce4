/*
 * Passes each call to the SkeletonAnimation on the same object, looked up anew every time; without
 * one the call does nothing.
 */
#include "core/anim/SpineGraphicAnimationController.h"

#include "platform/SkeletonAnimation.h"

namespace mk {

engine::SkeletonAnimation* SpineGraphicAnimationController::Skeleton() const {
  return GetComponent<engine::SkeletonAnimation>();
}

void SpineGraphicAnimationController::PlayAnimation(const std::string& anim, bool isLoop) {
  if (auto* skeleton = Skeleton()) skeleton->SetAnimation(0, anim, isLoop);
}

void SpineGraphicAnimationController::PlayAnimation(const std::string& anim, bool isLoop, float timeScale) {
  auto* skeleton = Skeleton();
  if (!skeleton) return;
  // This speed belongs to the new track entry alone. Pause and Resume change the skeleton's own
  // timeScale instead, so they leave it untouched.
  if (auto entry = skeleton->SetAnimation(0, anim, isLoop)) entry->timeScale = timeScale;
}

void SpineGraphicAnimationController::AddAnimation(const std::string& anim, bool isLoop, float delay) {
  if (auto* skeleton = Skeleton()) skeleton->AddAnimation(0, anim, isLoop, delay);
}

void SpineGraphicAnimationController::Pause() {
  if (auto* skeleton = Skeleton()) skeleton->timeScale = 0.f;
}

void SpineGraphicAnimationController::Resume() {
  // Returns to normalTimeScale, not to the speed in force before Pause, so set that field to
  // change the running speed.
  if (auto* skeleton = Skeleton()) skeleton->timeScale = normalTimeScale;
}

void SpineGraphicAnimationController::SetMachineSkin(const std::string& skinName) {
  if (auto* skeleton = Skeleton()) skeleton->SetSkin(skinName);
}

}  // namespace mk
