// The shared random generator: its ranges and reseeding.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/engine/Random.h"

namespace {

TEST(Random, IntegerRangeExcludesUpperBoundAndFloatRangeIncludesBoth) {
  engine::Random::InitState(12345);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 10000; ++i) {
    // The possible results are 3, 4 and 5. The two flags note whether both ends of that range turn
    // up.
    const int v = engine::Random::Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawLow |= v == 3;
    sawHigh |= v == 5;
    const float f = engine::Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // No integer lies between equal bounds when the upper one is excluded, yet the call returns the
  // bound.
  EXPECT_EQ(engine::Random::Range(7, 7), 7);
  EXPECT_EQ(engine::Random::Range(2.5f, 2.5f), 2.5f);
  // A range of one value: the single value, every time.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(engine::Random::Range(4, 5), 4);
}

TEST(Random, ReseedingRepeatsTheSequence) {
  std::vector<int> first, second;
  engine::Random::InitState(42);
  for (int i = 0; i < 20; ++i) first.push_back(engine::Random::Range(0, 1000));
  // The generator is shared, so without this the second list would go on from the twenty-first
  // draw instead of repeating the first.
  engine::Random::InitState(42);
  for (int i = 0; i < 20; ++i) second.push_back(engine::Random::Range(0, 1000));
  EXPECT_EQ(first, second);
  engine::Random::InitState(43);
  EXPECT_NE(engine::Random::Range(0, 1 << 30), (engine::Random::InitState(42), engine::Random::Range(0, 1 << 30)));
}

}  // namespace
