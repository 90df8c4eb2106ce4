/*
 * Moves `closed` towards 1 or 0 each frame, as the controller's current animation asks, and places
 * the cloths and the emblem from it.
 */
#include "core/startup/CurtainView.h"

#include <algorithm>

#include "core/startup/LoadingSceneController.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"

namespace mk {

void CurtainView::Update() {
  const LoadingSceneController* c = controller.Get();
  if (!c) return;
  // A full opening at speed 2 takes 0.15 s; a negative speed counts as 0 and holds the curtain
  // still.
  const float step = engine::Time::unscaledDeltaTime() * std::max(c->currentSpeed, 0.f) / kCloseSeconds;
  if (c->currentAnimation == "close") closed = std::min(1.f, closed + step);
  if (c->currentAnimation == "open") closed = std::max(0.f, closed - step);
  // Eased so the cloths meet softly.
  const float t = 1.f - (1.f - closed) * (1.f - closed);
  // At closed = 0.5, t is 0.75 and each cloth is 140 units from its closed place.
  const float away = 560.f * (1.f - t);
  if (auto* left = leftCloth.Get()) left->SetAnchoredPosition({-away, 0.f});
  if (auto* right = rightCloth.Get()) right->SetAnchoredPosition({away, 0.f});
  if (auto* middle = centre.Get()) {
    // The emblem stays invisible until `closed` passes 0.5.
    if (auto* group = middle->GetComponent<engine::ui::CanvasGroup>())
      group->alpha = std::clamp(closed * 2.f - 1.f, 0.f, 1.f);
  }
}

}  // namespace mk
