#pragma once

#include <functional>

namespace engine {

// The three points at which a self-starting library may hook the start of the
// application, in the order the engine raises them.
enum class LoadStage {
  BeforeSplashScreen = 0,
  BeforeSceneLoad = 1,
  AfterSceneLoad = 2,
};

// Hooks are registered before the application runs (typically from a static
// registration in the library that wants them) and raised once per start.
class LoadStages {
 public:
  using Hook = std::function<void()>;
  static void Register(LoadStage stage, Hook hook);
  // Raises every hook of the stage in registration order. Called by the application.
  static void Raise(LoadStage stage);
  // Drops every hook (tests).
  static void ClearAll();
};

}  // namespace engine
