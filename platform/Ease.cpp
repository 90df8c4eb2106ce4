/*
 * Computes easing curves as pure functions of the time fraction, with no stored state. The short
 * Evaluate fills in the defaults and calls the full one, which settles both ends before it picks a
 * formula. Power, bounce and flash curves share helpers that rely on this and expect t strictly
 * between 0 and 1.
 */
#include "platform/Ease.h"

#include <algorithm>
#include <cmath>

#include "platform/Math.h"

namespace engine {
namespace {

// Four arcs that meet at height 1. The first reaches it at t = 1/2.75, where 7.5625 * t * t is 1;
// the later ones dip to 0.75, 0.9375 and 0.984375 at their middles.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InOutPower(float t, float power) {
  // The factor makes the halves meet: at t = 1/2 both formulas give 1/2 for any power.
  if (t < 0.5f) return std::pow(2.f, power - 1.f) * std::pow(t, power);
  return 1.f - std::pow(-2.f * t + 2.f, power) / 2.f;
}

// With overshoot 2 and period 0.25 there are 3 half-waves between the levels 0, 1, 0.25 and 1. At
// t = 0.5, u is 1.5, so k is 1 and f is 0.5; the in-out shape gives 0.5, and the result is halfway
// from 1 to 0.25, or 0.625.
float Flash(Ease shape, float t, float overshoot, float period) {
  const long count = std::max(1L, std::lround(overshoot));
  const long halfWaves = 2 * count - 1;
  const float damping = 1.f - std::clamp(period, 0.f, 1.f);
  const float u = t * static_cast<float>(halfWaves);
  // Rounding may lift u to halfWaves when t is just below 1; the cap keeps k on the last
  // half-wave.
  const long k = std::min(halfWaves - 1, static_cast<long>(std::floor(u)));
  const float f = u - static_cast<float>(k);
  // Odd levels are the end value; the j-th even level (j >= 1) is the low point of the j-th return.
  auto level = [&](long index) {
    if (index % 2 == 1) return 1.f;
    if (index == 0) return 0.f;
    return 1.f - std::pow(damping, static_cast<float>(index / 2));
  };
  float shaped = f;
  switch (shape) {
    case Ease::InFlash:
      shaped = f * f;
      break;
    case Ease::OutFlash:
      shaped = 1.f - (1.f - f) * (1.f - f);
      break;
    default:
      shaped = InOutPower(f, 2.f);
      break;
  }
  const float from = level(k);
  return from + (level(k + 1) - from) * shaped;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // The overshoot argument is a count for flashes, so they need their own default: 1.70158 would
  // round to two visits.
  const bool flash = ease == Ease::InFlash || ease == Ease::OutFlash || ease == Ease::InOutFlash;
  return Evaluate(ease, t, flash ? 1.f : kDefaultBackOvershoot, 0.f);
}

float Evaluate(Ease ease, float t, float s, float p) {
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.f - (1.f - t) * (1.f - t);
    case Ease::InOutQuad:
      return InOutPower(t, 2.f);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.f - std::pow(1.f - t, 3.f);
    case Ease::InOutCubic:
      return InOutPower(t, 3.f);
    case Ease::InStrong:
      return std::pow(t, 5.f);
    case Ease::OutStrong:
      return 1.f - std::pow(1.f - t, 5.f);
    case Ease::InOutStrong:
      return InOutPower(t, 5.f);
    case Ease::InSine:
      return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.f);
    case Ease::InOutSine:
      return (1.f - std::cos(t * kPi)) / 2.f;
    case Ease::InBack:
      return t * t * ((s + 1.f) * t - s);
    case Ease::OutBack: {
      const float u = t - 1.f;
      return 1.f + (s + 1.f) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      // The halves still join at 1/2 whatever s2 is, because its terms cancel at u = 1 and at u =
      // -1.
      const float s2 = s * 1.525f;
      if (t < 0.5f) {
        const float u = 2.f * t;
        return u * u * ((s2 + 1.f) * u - s2) / 2.f;
      }
      const float u = 2.f * t - 2.f;
      return (u * u * ((s2 + 1.f) * u + s2) + 2.f) / 2.f;
    }
    case Ease::InBounce:
      return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
      return Flash(ease, t, s, p);
  }
  // Reached only by a value that is not one of the enumerators.
  return t;
}

}  // namespace engine
