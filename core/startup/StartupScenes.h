#pragma once

#include <string>

namespace mk {

// The scenes of the start-up road: the first scene (holding the splash
// controller), "Splash" with the persistent services and the progress bar,
// the "Loading" curtain, "Reset", and the two game scenes.
class StartupScenes {
 public:
  static constexpr const char* kFirstScene = "Boot";
  // The scene "Reset" carries on to after an account change.
  static constexpr const char* kAfterReset = "Decoration";
  static constexpr float kBarWidth = 800.f;
  static constexpr float kBarHeight = 40.f;

  static void Register();
  // Builds the services of the "Splash" scene (also usable by tests).
  static void BuildServices();
};

}  // namespace mk
