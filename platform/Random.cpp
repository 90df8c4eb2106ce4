#include "platform/Random.h"

#include <algorithm>
#include <random>

namespace engine {
namespace {

std::mt19937& Engine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

// Uniform over [0, span) without modulo bias, for span >= 1. Written out rather
// than std::uniform_int_distribution so that seeded draws are the same with
// every standard library.
std::uint32_t Below(std::uint32_t span) {
  // Draws under 2^32 mod span would make the low results likelier.
  std::uint32_t threshold = (0u - span) % span;
  for (;;) {
    std::uint32_t draw = Engine()();
    if (draw >= threshold) return draw % span;
  }
}

constexpr std::uint32_t kValueSteps = 1u << 24;  // a float's mantissa resolution

}  // namespace

int Random::Range(int min, int max) {
  if (max <= min) return min;
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
}

float Random::Value() {
  // kValueSteps + 1 evenly spaced values, so both 0 and 1 can come out.
  return static_cast<float>(Below(kValueSteps + 1)) / static_cast<float>(kValueSteps);
}

float Random::Range(float min, float max) {
  double t = Value();
  auto value = static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * t);
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

void Random::InitState(std::uint32_t seed) { Engine().seed(seed); }

}  // namespace engine
