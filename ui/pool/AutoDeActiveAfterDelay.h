#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"

namespace mk {

// Returns its object to the pool `delay` seconds of game time after each enable.
class AutoDeActiveAfterDelay final : public engine::Component {
 public:
  float delay = 0.f;

 protected:
  void OnEnable() override;

 private:
  engine::Routine ReturnLater();
};

}  // namespace mk
