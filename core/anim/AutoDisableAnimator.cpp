/*
 * Every state update scans the layers and stops at the first one whose current state lacks the
 * tag.
 */
#include "core/anim/AutoDisableAnimator.h"

namespace mk {

void AutoDisableAnimator::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  for (int layer = 0; layer < animator.layerCount(); ++layer) {
    if (!animator.GetCurrentAnimatorStateInfo(layer).IsTag("Disable")) return;
  }
  animator.SetEnabled(false);
}

}  // namespace mk
