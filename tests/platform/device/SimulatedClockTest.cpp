#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/device/sim/SimulatedClock.h"

namespace engine {
namespace {

constexpr const char* kBerlinRules = "CET-1CEST,M3.5.0,M10.5.0/3";

std::int64_t Ticks(const char* dateTime) { return TicksFromDateTime(ParseDateTime(dateTime)); }

TEST(SimulatedClock, StartsAtAFixedMomentInUtc) {
  const SimulatedClock clock;
  EXPECT_EQ(FormatDateTime(clock.UtcNowTicks()), "2026-01-01T00:00:00");
  EXPECT_EQ(clock.UtcNowTicks(), SimulatedClock::kDefaultStartTicks);
  EXPECT_EQ(clock.LocalNowTicks(), clock.UtcNowTicks());
  EXPECT_EQ(clock.TimeZoneSetting(), "UTC0");
}

TEST(SimulatedClock, AdvancesBySecondsEitherWayAndByFrames) {
  SimulatedClock clock;
  const std::int64_t start = clock.UtcNowTicks();
  clock.AdvanceSeconds(1.5);
  EXPECT_EQ(clock.UtcNowTicks() - start, 15'000'000);
  clock.AdvanceSeconds(-7200.0);
  EXPECT_EQ(clock.UtcNowTicks() - start, 15'000'000 - 7200 * kTicksPerSecond);

  // Sub-tick remainders are carried: an hour of 60 fps frames is an hour, not an hour minus drift.
  clock.SetUtcTicks(start);
  for (int frame = 0; frame < 60 * 3600; ++frame) clock.OnFrame(1.0 / 60.0);
  EXPECT_NEAR(static_cast<double>(clock.UtcNowTicks() - start), 3600.0 * kTicksPerSecond, 1.0);
  clock.OnFrame(0.0);
  EXPECT_NEAR(static_cast<double>(clock.UtcNowTicks() - start), 3600.0 * kTicksPerSecond, 1.0);
}

TEST(SimulatedClock, RefusesTimesItCannotHold) {
  SimulatedClock clock;
  const std::int64_t start = clock.UtcNowTicks();
  EXPECT_THROW(clock.AdvanceSeconds(std::nan("")), std::invalid_argument);
  EXPECT_THROW(clock.AdvanceSeconds(std::numeric_limits<double>::infinity()), std::invalid_argument);
  EXPECT_THROW(clock.AdvanceSeconds(-1e12), std::out_of_range);  // before the year 1
  EXPECT_THROW(clock.OnFrame(-0.016), std::invalid_argument);
  EXPECT_THROW(clock.SetUtcTicks(kMaxTicks + 1), std::out_of_range);
  EXPECT_THROW(clock.SetUtcTicks(-1), std::out_of_range);
  EXPECT_EQ(clock.UtcNowTicks(), start);  // a refused change changes nothing
  EXPECT_THROW(clock.SetTimeZone(""), std::invalid_argument);
  EXPECT_THROW(clock.SetTimeZone("Nowhere/Zone"), std::invalid_argument);
  EXPECT_EQ(clock.TimeZoneSetting(), "UTC0");
}

TEST(SimulatedClock, JumpsToALocalDateTimeInItsZone) {
  SimulatedClock clock(0, kBerlinRules);
  struct Case { const char* local; const char* utc; };
  const Case cases[] = {
      {"2026-03-29T01:59:59", "2026-03-29T00:59:59"},
      {"2026-03-29T02:30:00", "2026-03-29T01:30:00"},  // skipped by the change: lands at 03:30
      {"2026-03-29T03:30:00", "2026-03-29T01:30:00"},
      {"2026-10-25T02:30:00", "2026-10-25T00:30:00"},  // occurs twice: the first
      {"2026-12-24T18:00:00", "2026-12-24T17:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.local);
    clock.JumpToLocal(c.local);
    EXPECT_EQ(FormatDateTime(clock.UtcNowTicks()), c.utc);
  }
  EXPECT_THROW(clock.JumpToLocal("2026-12-24 18:00"), std::invalid_argument);
  EXPECT_EQ(FormatDateTime(clock.UtcNowTicks()), "2026-12-24T17:00:00");
}

TEST(SimulatedClock, ChangingTheZoneKeepsTheMomentAndMovesTheLocalTime) {
  SimulatedClock clock(Ticks("2026-07-01T10:00:00"), kBerlinRules);
  EXPECT_EQ(FormatDateTime(clock.LocalNowTicks()), "2026-07-01T12:00:00");
  clock.SetTimeZone("EST5EDT,M3.2.0,M11.1.0");
  EXPECT_EQ(FormatDateTime(clock.UtcNowTicks()), "2026-07-01T10:00:00");
  EXPECT_EQ(FormatDateTime(clock.LocalNowTicks()), "2026-07-01T06:00:00");
}

TEST(SimulatedClock, TimePassingOverAChangeMovesLocalTimeByTheChange) {
  SimulatedClock clock(0, kBerlinRules);
  clock.JumpToLocal("2026-03-29T01:30:00");
  const std::int64_t localBefore = clock.LocalNowTicks();
  clock.AdvanceSeconds(3600.0);
  EXPECT_EQ(FormatDateTime(clock.LocalNowTicks()), "2026-03-29T03:30:00");
  EXPECT_EQ(clock.LocalNowTicks() - localBefore, 2 * 3600 * kTicksPerSecond);
}

}  // namespace
}  // namespace engine
