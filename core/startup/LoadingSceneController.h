#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace mk {

// The curtain of the additive "Loading" scene. It closes by itself when its
// scene appears; the switcher opens it with FadeOut.
class LoadingSceneController final : public engine::Component {
 public:
  // The curtain object whose animation plays; the last animation played is
  // kept for the view and for checks.
  engine::Ref<engine::GameObject> loadingAnimation;
  std::string currentAnimation;
  float currentSpeed = 1.f;

  // Plays "open" once at speed 2; returns the seconds callers wait.
  float FadeOut();
  // Plays "close" once; returns the seconds callers wait.
  float FadeIn();
  // Shows the curtain, closes it, opens it again after 2 s and sends
  // OnLoadingCompleted after 2.8 s.
  void FadeInOut();

 protected:
  void Start() override;

 private:
  void Play(const std::string& name, float speed);
  engine::Routine FadeInOutRoutine();
};

}  // namespace mk
