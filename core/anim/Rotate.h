#pragma once

#include "platform/Component.h"

namespace mk {

// Turns its object clockwise by 100 degrees per second of game time.
class Rotate final : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 100.f;

 protected:
  void Update() override;
};

}  // namespace mk
