#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine::ui {

// Fits its rectangle to the screen's safe area once, when it wakes. On a
// screen taller than 16:9 with no safe-area inset, a quarter of the extra
// height stays free at the top and at the bottom.
class SafeArea : public Component {
 public:
  bool shouldMoveBottom = true;

  // The anchors it chose (for tests and tools).
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  void Refresh();

 protected:
  void Awake() override { Refresh(); }

 private:
  Vec2 anchorMin_{0.f, 0.f};
  Vec2 anchorMax_{1.f, 1.f};
};

}  // namespace engine::ui
