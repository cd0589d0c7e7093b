/*
 * Checks that the simulated millisecond counter depends on nothing but its seed and the time fed
 * to it, and that the system counter does not step back between two reads. Readings collects the
 * values of one counter so that two runs can be compared whole. Elapsed time is taken as an
 * unsigned difference from a first reading, because the start varies with the seed and the count
 * wraps at 32 bits.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/device/sim/SimulatedTickCount.h"
#include "platform/device/system/SystemTickCount.h"

namespace engine {
namespace {

std::vector<std::uint32_t> Readings(std::uint64_t seed) {
  SimulatedTickCount ticks(seed);
  std::vector<std::uint32_t> out{ticks.Milliseconds()};
  for (double step : {1.0 / 60.0, 1.0 / 60.0, 0.25, 3.0, 0.0004}) {
    ticks.OnFrame(step);
    out.push_back(ticks.Milliseconds());
  }
  return out;
}

TEST(SimulatedTickCount, SameSeedSameReadingsOtherSeedsOtherStarts) {
  EXPECT_EQ(Readings(42), Readings(42));
  std::set<std::uint32_t> starts;
  for (std::uint64_t seed = 0; seed < 16; ++seed) starts.insert(SimulatedTickCount(seed).Milliseconds());
  EXPECT_EQ(starts.size(), 16u);
}

TEST(SimulatedTickCount, MovesOnlyWithSimulatedTime) {
  SimulatedTickCount ticks(7);
  const std::uint32_t start = ticks.Milliseconds();
  EXPECT_EQ(ticks.Milliseconds(), start);  // reading does not move it
  ticks.AdvanceSeconds(1.5);
  EXPECT_EQ(ticks.Milliseconds() - start, 1500u);
  // Sixty frames of 1/60 s make one second, not 60 x 16 ms.
  for (int i = 0; i < 60; ++i) ticks.OnFrame(1.0 / 60.0);
  EXPECT_EQ(ticks.Milliseconds() - start, 2500u);
  EXPECT_THROW(ticks.AdvanceSeconds(-0.001), std::invalid_argument);
  EXPECT_THROW(ticks.AdvanceSeconds(std::nan("")), std::invalid_argument);
  // Still 2500: a rejected step must leave the count as it was.
  EXPECT_EQ(ticks.Milliseconds() - start, 2500u);
}

TEST(SimulatedTickCount, WrapsAt32Bits) {
  SimulatedTickCount ticks(3);
  const std::uint32_t start = ticks.Milliseconds();
  ticks.AdvanceSeconds(4'294'967.296);  // 2^32 ms
  EXPECT_EQ(ticks.Milliseconds(), start);
}

TEST(SystemTickCount, NeverRunsBackwards) {
  const SystemTickCount ticks;
  const std::uint32_t first = ticks.Milliseconds();
  const std::uint32_t second = ticks.Milliseconds();
  // A step back of 1 ms would give 4294967295 in unsigned arithmetic, far over the limit.
  EXPECT_LT(static_cast<std::uint32_t>(second - first), 60'000u);
}

}  // namespace
}  // namespace engine
