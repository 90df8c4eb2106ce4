#pragma once

namespace engine {

// Easing curves: each maps the time fraction t of a tween (0..1) to the
// fraction of the way from its start value to its end value. Every curve
// returns exactly 0 at t <= 0 and exactly 1 at t >= 1, so a finished tween
// lands on its end value. s is the overshoot, p the period (see below).
enum class Ease {
  Linear,       // t
  InQuad,       // t^2
  OutQuad,      // 1 - (1-t)^2
  InOutQuad,    // t < 1/2: 2t^2;  else 1 - (-2t+2)^2 / 2
  InCubic,      // t^3
  OutCubic,     // 1 - (1-t)^3
  InOutCubic,   // t < 1/2: 4t^3;  else 1 - (-2t+2)^3 / 2
  InStrong,     // "strong" is the quintic curve: t^5
  OutStrong,    // 1 - (1-t)^5
  InOutStrong,  // t < 1/2: 16t^5; else 1 - (-2t+2)^5 / 2
  InSine,       // 1 - cos(t*pi/2)
  OutSine,      // sin(t*pi/2)
  InOutSine,    // (1 - cos(t*pi)) / 2
  InBack,       // t^2 ((s+1)t - s), s = 1.70158 unless set: dips below 0 first
  OutBack,      // 1 + (s+1)(t-1)^3 + s(t-1)^2: overshoots 1, then settles
  InOutBack,    // InBack/OutBack halves with s * 1.525
  InBounce,     // 1 - OutBounce(1-t)
  OutBounce,    // piecewise parabolas of a ball falling onto 1 (7.5625, 2.75)
  InOutBounce,  // InBounce/OutBounce halves
  // Flashes: the value reaches the end c times, going back between two
  // visits, c = round(s) (at least 1; 1 without an overshoot): 2c-1
  // half-waves of equal length, each shaped by the quadratic in, out or
  // in-out curve. p in 0..1 damps the returns: the k-th return falls back by
  // (1-p)^k of the way (p = 0: all the way to the start).
  InFlash,
  OutFlash,
  InOutFlash,
};

// What a tween uses when no ease is set.
constexpr Ease kDefaultEase = Ease::OutQuad;
constexpr float kDefaultBackOvershoot = 1.70158f;

// The curve with its default overshoot (back 1.70158, flash count 1) and period 0.
float Evaluate(Ease ease, float t);
float Evaluate(Ease ease, float t, float overshoot, float period);

}  // namespace engine
