#pragma once

#include "platform/Animator.h"

namespace mk {

// Switches the animator off once the current state of every layer is tagged "Disable".
class AutoDisableAnimator final : public engine::AnimatorStateBehaviour {
 public:
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

}  // namespace mk
