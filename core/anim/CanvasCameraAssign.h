#pragma once

#include <string>

#include "platform/Component.h"

namespace mk {

// Sets up an interface canvas each time it is enabled. Our canvases draw in
// screen space, so the camera and its plane distance are kept for the scene
// data only; the sorting override applies.
class CanvasCameraAssign final : public engine::Component {
 public:
  bool shouldOverrideSorting = false;
  std::string sortingLayerName = "Default";
  int sortingOrder = 1;
  float planeDistance = 7.f;

 protected:
  void OnEnable() override;
};

}  // namespace mk
