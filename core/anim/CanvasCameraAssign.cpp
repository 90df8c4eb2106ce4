/*
 * Copies the sorting layer and order to the canvas on the same object, if the override is on.
 */
#include "core/anim/CanvasCameraAssign.h"

#include "platform/ui/Canvas.h"

namespace mk {

void CanvasCameraAssign::OnEnable() {
  auto* canvas = GetComponent<engine::ui::Canvas>();
  if (!canvas || !shouldOverrideSorting) return;
  canvas->sortingLayerName = sortingLayerName;
  canvas->sortingOrder = sortingOrder;
}

}  // namespace mk
