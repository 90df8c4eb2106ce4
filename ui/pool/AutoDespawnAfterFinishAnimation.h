#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace engine {
class Animator;
}

namespace mk {

// Plays its animation each time the object is enabled and returns the object
// to the pool when it has played (`delay` seconds, or the state's length when
// 0, measured once).
class AutoDespawnAfterFinishAnimation final : public engine::Component {
 public:
  float delay = 0.f;
  std::string animationName;
  bool PlayOnAwake = true;
  engine::Ref<engine::Animator> Animator;  // the first animator among the children

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine ReturnLater();
};

}  // namespace mk
