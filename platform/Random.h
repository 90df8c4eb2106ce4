#pragma once

#include <cstdint>

namespace engine {

// The engine's random numbers: one generator state shared by the main thread
// (not safe to use from other threads). Seeded from the system's entropy
// until InitState fixes the seed (--seed N, tests); the same seed gives the
// same draws on every machine.
class Random {
 public:
  // An integer from min included to max excluded; min when max <= min.
  static int Range(int min, int max);
  // A float from min to max, both included (between them when max < min).
  static float Range(float min, float max);
  // A float from 0 to 1, both included.
  static float Value();

  static void InitState(std::uint32_t seed);
};

}  // namespace engine
