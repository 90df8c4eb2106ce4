#pragma once

#include <cstdint>

namespace engine {
namespace detail {
struct TimeState {
  float deltaTime = 0.f;
  float unscaledDeltaTime = 0.f;
  double time = 0.0;
  double realtime = 0.0;
  float timeScale = 1.f;
  std::int64_t frameCount = 0;
};
}  // namespace detail

// Frame time as the game sees it. The application advances it once per frame;
// nothing here reads a clock, so a test steps it exactly.
class Time {
 public:
  // Scaled: multiplied by the time scale (0 pauses it).
  static float deltaTime() { return state_.deltaTime; }
  static double time() { return state_.time; }
  // Unscaled: the frame's real duration, whatever the time scale.
  static float unscaledDeltaTime() { return state_.unscaledDeltaTime; }
  static double unscaledTime() { return state_.realtime; }
  static double realtimeSinceStartup() { return state_.realtime; }
  static float timeScale() { return state_.timeScale; }
  static void SetTimeScale(float scale) { state_.timeScale = scale < 0.f ? 0.f : scale; }
  static std::int64_t frameCount() { return state_.frameCount; }

  // Called by the application at the start of each frame.
  static void Advance(float realDeltaSeconds);
  static void Reset();

 private:
  static inline detail::TimeState state_{};
};

inline void Time::Advance(float realDeltaSeconds) {
  state_.unscaledDeltaTime = realDeltaSeconds;
  state_.deltaTime = realDeltaSeconds * state_.timeScale;
  state_.realtime += realDeltaSeconds;
  state_.time += state_.deltaTime;
  ++state_.frameCount;
}

inline void Time::Reset() { state_ = detail::TimeState{}; }

}  // namespace engine
