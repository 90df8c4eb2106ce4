/*
 * Checks the random number source by drawing many values and testing their bounds, spread and
 * repeatability. The generator is static state shared by every call, so each test seeds it first
 * and then gets the same sequence on each run. Integer and float ranges follow different rules:
 * the integer upper bound is excluded, the float one may come out.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/Random.h"

using engine::Random;

namespace {

constexpr std::uint32_t kSeed = 12345;
// Enough draws for the small ranges below to show each of their values, ten at most.
constexpr int kDraws = 5000;

TEST(RandomTest, IntegerRangesExcludeTheUpperBound) {
  struct Case {
    int min;
    int max;
    int lowest;   // the smallest value that may come out
    int highest;  // the largest
    bool everyValueSeen;
  };
  const Case cases[] = {
      {0, 3, 0, 2, true},
      {-5, 5, -5, 4, true},
      {7, 8, 7, 7, true},
      {5, 5, 5, 5, true},  // empty range: min
      {5, 2, 5, 5, true},  // reversed range: min
      {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1, true},
      {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1, false},
  };
  Random::InitState(kSeed);
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) {
      int value = Random::Range(c.min, c.max);
      ASSERT_GE(value, c.lowest) << c.min << ".." << c.max;
      ASSERT_LE(value, c.highest) << c.min << ".." << c.max;
      seen.insert(value);
    }
    // Left out for the full int range: 5000 draws cannot cover it, and the count highest - lowest
    // + 1 would overflow an int.
    if (c.everyValueSeen) {
      EXPECT_EQ(seen.size(), static_cast<size_t>(c.highest - c.lowest + 1)) << c.min;
    }
  }
}

TEST(RandomTest, IntegerDrawsAreEvenlySpread) {
  Random::InitState(kSeed);
  std::vector<int> counts(10);
  // Each of the ten values is expected 2000 times in 20000 draws, and the limits below allow 10
  // percent either way.
  for (int i = 0; i < 20000; ++i) ++counts[Random::Range(0, 10)];
  for (int count : counts) {
    EXPECT_GT(count, 1800);
    EXPECT_LT(count, 2200);
  }
}

TEST(RandomTest, FloatRangesStayWithinBothEnds) {
  struct Case {
    float min;
    float max;
  };
  // The ends may be equal or reversed. Near 1e9 floats are 64 apart, so that range holds just
  // three values, 1e9 and the next two, and rounding can easily land on an end.
  const Case cases[] = {{0.f, 1.f}, {-2.5f, 2.5f},        {3.f, 3.f},
                        {5.f, 1.f}, {1e9f, 1e9f + 128.f}, {-1e-6f, 0.f}};
  Random::InitState(kSeed);
  for (const Case& c : cases) {
    float lowest = std::min(c.min, c.max);
    float highest = std::max(c.min, c.max);
    for (int i = 0; i < kDraws; ++i) {
      float value = Random::Range(c.min, c.max);
      ASSERT_GE(value, lowest) << c.min << ".." << c.max;
      ASSERT_LE(value, highest) << c.min << ".." << c.max;
    }
  }
  EXPECT_EQ(Random::Range(3.f, 3.f), 3.f);
}

TEST(RandomTest, ValueCoversTheUnitInterval) {
  Random::InitState(kSeed);
  double sum = 0;
  int belowTenth = 0;
  int aboveNineTenths = 0;
  for (int i = 0; i < 20000; ++i) {
    float value = Random::Value();
    ASSERT_GE(value, 0.f);
    ASSERT_LE(value, 1.f);
    sum += value;
    // The comparison adds 0 or 1. A tenth of the draws, about 2000, should fall in each outer
    // tenth, which an average near 0.5 alone would not prove.
    belowTenth += value < 0.1f;
    aboveNineTenths += value > 0.9f;
  }
  EXPECT_NEAR(sum / 20000, 0.5, 0.02);
  EXPECT_GT(belowTenth, 1800);
  EXPECT_GT(aboveNineTenths, 1800);
}

TEST(RandomTest, InitStateMakesDrawsReproducible) {
  auto draws = [](std::uint32_t seed) {
    Random::InitState(seed);
    // A double holds the ints and floats drawn here exactly, so whole sequences can be compared
    // for equality.
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
      // Mixes the three kinds of draw, so that their shared sequence is tested and not each kind
      // alone.
      out.push_back(Random::Range(0, 100));
      out.push_back(Random::Range(-1.f, 1.f));
      out.push_back(Random::Value());
    }
    return out;
  };
  EXPECT_EQ(draws(42), draws(42));
  EXPECT_NE(draws(42), draws(43));
  // The draws do not depend on the standard library: mt19937's first output
  // for seed 5489 is 3499211612, and 3499211612 mod 1000 is 612.
  Random::InitState(5489);
  EXPECT_EQ(Random::Range(0, 1000), 612);
}

}  // namespace
