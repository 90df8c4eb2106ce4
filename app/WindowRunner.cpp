/*
 * Drives a started session in real time: each pass pumps the window's events, runs a frame as long
 * as the previous pass took, then presents it.
 */
#include "app/WindowRunner.h"

#include <algorithm>
#include <chrono>

#include "app/HeadlessRunner.h"

namespace mk::app {

int RunWindowed(GameSession& session) {
  constexpr float kLongestFrame = 0.1f;
  auto last = std::chrono::steady_clock::now();
  while (session.Running() && !gStopRequested && session.Backend().PumpEvents()) {
    const auto now = std::chrono::steady_clock::now();
    // A two-second stall counts as 0.1 s.
    const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.f, kLongestFrame);
    last = now;
    session.App().RunFrame(dt);
    session.Backend().Present();
  }
  return 0;
}

}  // namespace mk::app
