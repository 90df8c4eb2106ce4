#pragma once

#include <string>

#include "platform/Animator.h"

namespace mk {

// On entering its state, waits a random time from 0 to maxDelay seconds (to
// the millisecond) and then plays nextState, so copies of one animation start
// out of step.
class RandomDelayAnimatorState final : public engine::AnimatorStateBehaviour {
 public:
  float maxDelay = 0.2f;
  std::string nextState = "Appear";

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

  // The wait for a draw in [0, 1]: maxDelay times the draw, in whole milliseconds.
  int DelayMilliseconds(float draw) const;
};

}  // namespace mk
