/*
 * Draws a random delay on state entry and plays the next state directly or from a coroutine.
 */
#include "core/anim/RandomDelayAnimatorState.h"

#include "platform/Random.h"
#include "platform/Routine.h"

namespace mk {
namespace {

// The state name is taken by value to outlive the wait, and the Ref is checked afterwards because
// the animator may be gone.
engine::Routine PlayLater(engine::Ref<engine::Animator> animator, std::string state, int milliseconds) {
  co_await engine::WaitForSecondsRealtime{static_cast<float>(milliseconds) / 1000.f};
  if (auto* a = animator.Get()) a->Play(state);
}

}  // namespace

// Truncates: a draw of 0.5 with maxDelay 0.2 gives 100.
int RandomDelayAnimatorState::DelayMilliseconds(float draw) const {
  return static_cast<int>(draw * maxDelay * 1000.f);
}

void RandomDelayAnimatorState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&,
                                            int) {
  const int milliseconds = DelayMilliseconds(engine::Random::Value());
  if (milliseconds <= 0) {
    animator.Play(nextState);
    return;
  }
  animator.StartCoroutine(PlayLater(engine::Ref<engine::Animator>(&animator), nextState, milliseconds));
}

}  // namespace mk
