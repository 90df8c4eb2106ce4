/*
 * Each enable plays the named state and starts a timer that ends in SmartPool's Despawn; with
 * PlayOnAwake off, neither happens.
 */
#include "ui/pool/AutoDespawnAfterFinishAnimation.h"

#include "platform/Animator.h"
#include "ui/pool/SmartPool.h"

namespace mk {

void AutoDespawnAfterFinishAnimation::Awake() { Animator = GetComponentInChildren<engine::Animator>(true); }

void AutoDespawnAfterFinishAnimation::OnEnable() {
  if (!PlayOnAwake) return;
  auto* animator = Animator.Get();
  if (animator) animator->Play(animationName);
  // The length is kept in `delay` for later enables; without an animator the wait is 0 seconds.
  if (delay == 0.f && animator) delay = animator->GetCurrentAnimatorStateInfo(0).length;
  StartCoroutine(ReturnLater());
}

engine::Routine AutoDespawnAfterFinishAnimation::ReturnLater() {
  co_await engine::WaitForSeconds{delay};
  SmartPool::Instance()->Despawn(gameObject());
}

}  // namespace mk
