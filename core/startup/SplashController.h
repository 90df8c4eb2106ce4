#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"

namespace mk {

// The first scene's component: keeps the screen awake and, after 3.1 s of
// game time, replaces the first scene with "Splash".
class SplashController final : public engine::Component {
 public:
  static constexpr float kDelaySeconds = 3.1f;

 protected:
  void Awake() override;

 private:
  engine::Routine LoadSplash();
};

}  // namespace mk
