/*
 * Samples Evaluate for the easing curves at chosen times and compares the results with values
 * worked out by hand. The end points are compared exactly, since a move must land on its target,
 * while points in between allow for float rounding. The two optional arguments mean different
 * things by curve: the first is the overshoot for the back curves and the flash count for the
 * flash curves, and the second is the damping of flashes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Ease.h"

using namespace engine;

namespace {

// This list is kept by hand: a curve missing here is not covered by the end point test.
const std::vector<Ease> kAllEases = {
    Ease::Linear,      Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad,   Ease::InCubic,  Ease::OutCubic,
    Ease::InOutCubic,  Ease::InStrong, Ease::OutStrong, Ease::InOutStrong, Ease::InSine,   Ease::OutSine,
    Ease::InOutSine,   Ease::InBack,   Ease::OutBack,   Ease::InOutBack,   Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce, Ease::InFlash,  Ease::OutFlash,  Ease::InOutFlash,
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  for (Ease ease : kAllEases) {
    SCOPED_TRACE(static_cast<int>(ease));
    EXPECT_EQ(Evaluate(ease, 0.f), 0.f);
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.f);
    EXPECT_EQ(Evaluate(ease, 1.f), 1.f);
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.f);
    // Three damped flashes must still finish on the target. Curves that have no use for the extra
    // arguments must not be disturbed by them.
    EXPECT_EQ(Evaluate(ease, 1.f, 3.f, 0.5f), 1.f);
  }
}

struct Point {
  Ease ease;
  float t;
  float expected;
};

TEST(Ease, CurvesFollowTheirFormulas) {
  const float s = kDefaultBackOvershoot;
  // The strong curves are fifth powers: 0.5^5 is 1/32, and the in-out form at 0.25 gives 16 *
  // 0.25^5 = 16/1024. For OutBounce at 0.5 the second arc applies: 7.5625 * (0.5 - 1.5/2.75)^2 +
  // 0.75 = 0.765625, and InBounce mirrors it as 1 - 0.765625.
  const std::vector<Point> points = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InStrong, 0.5f, 1.f / 32.f},
      {Ease::OutStrong, 0.5f, 1.f - 1.f / 32.f},
      {Ease::InOutStrong, 0.25f, 16.f / 1024.f},
      {Ease::InOutStrong, 0.75f, 1.f - 16.f / 1024.f},
      {Ease::InSine, 0.5f, 1.f - std::cos(0.25f * 3.14159265f)},
      {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 0.25f, (1.f - std::cos(0.25f * 3.14159265f)) / 2.f},
      {Ease::InBack, 0.5f, 0.25f * ((s + 1.f) * 0.5f - s)},         // below zero: the wind-up
      {Ease::OutBack, 0.5f, 1.f - 0.125f * (s + 1.f) + 0.25f * s},  // above one: the overshoot
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 1.f / 2.75f, 1.f},  // first touch of the floor
      {Ease::InOutBounce, 0.5f, 0.5f},
      // One flash (the default) is a single in-out move.
      {Ease::InOutFlash, 0.25f, 0.125f},
      {Ease::InFlash, 0.5f, 0.25f},
      {Ease::OutFlash, 0.5f, 0.75f},
  };
  for (const Point& p : points) {
    SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(p.ease) << " t " << p.t);
    EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5f);
  }
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);
}

TEST(Ease, OvershootSetsHowFarBackCurvesSwing) {
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, 0.f, 0.f), 0.875f, 1e-6f);  // no overshoot: a cubic
  // At 0.8 the curve is 0.992 + 0.032 * overshoot, so 3 gives 1.088, more than the smaller default
  // does.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f, 3.f, 0.f), Evaluate(Ease::OutBack, 0.8f));
}

struct FlashPoint {
  Ease ease;
  float count;
  float period;
  float t;
  float expected;
};

TEST(Ease, FlashesReachTheEndCountTimesAndDampTheirReturns) {
  // A count of n is cut into 2n - 1 half-waves of equal length. With two flashes, t = 0.5 lies
  // halfway through the second one, which runs back down: the quadratic has moved 0.25, leaving 1
  // - 0.25 = 0.75. With three flashes the returns end at 2/5 and 4/5.
  const std::vector<FlashPoint> points = {
      // Two flashes: three half-waves 0→1, 1→0, 0→1.
      {Ease::InFlash, 2.f, 0.f, 1.f / 3.f, 1.f},
      {Ease::InFlash, 2.f, 0.f, 0.5f, 0.75f},
      {Ease::InFlash, 2.f, 0.f, 2.f / 3.f, 0.f},
      {Ease::OutFlash, 2.f, 0.f, 1.f / 6.f, 0.75f},
      {Ease::InOutFlash, 2.f, 0.f, 0.5f, 0.5f},
      // Damped by half: the return falls only half of the way.
      {Ease::InOutFlash, 2.f, 0.5f, 2.f / 3.f, 0.5f},
      // Three flashes damped by half: returns fall to 0.5, then to 0.75.
      {Ease::InFlash, 3.f, 0.5f, 2.f / 5.f, 0.5f},
      {Ease::InFlash, 3.f, 0.5f, 4.f / 5.f, 0.75f},
      // A count below one is one flash.
      {Ease::InFlash, 0.f, 0.f, 0.5f, 0.25f},
  };
  for (const FlashPoint& p : points) {
    SCOPED_TRACE(testing::Message() << "count " << p.count << " period " << p.period << " t " << p.t);
    EXPECT_NEAR(Evaluate(p.ease, p.t, p.count, p.period), p.expected, 1e-5f);
  }
}

}  // namespace
