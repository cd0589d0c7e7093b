/*
 * Checks a clock that moves only when told to: by seconds, by frames, to a tick value or to a
 * local date and time. It holds a moment in UTC and a time zone, and local time follows from the
 * two. A direct change that it cannot hold throws and leaves the clock as it was. Frames that
 * would pass the end of the calendar stop the clock there instead, with one log line.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/device/sim/SimulatedClock.h"

namespace engine {
namespace {

// In POSIX zone rules the sign is reversed, so CET-1 is one hour ahead of UTC. Summer time runs
// from the last Sunday of March at 02:00 to the last Sunday of October at 03:00, local time.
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
  // A second has 10,000,000 ticks, so 1.5 s is 15,000,000.
  EXPECT_EQ(clock.UtcNowTicks() - start, 15'000'000);
  clock.AdvanceSeconds(-7200.0);
  EXPECT_EQ(clock.UtcNowTicks() - start, 15'000'000 - 7200 * kTicksPerSecond);

  // Sub-tick remainders are carried: an hour of 60 fps frames is an hour, not an hour minus drift.
  clock.SetUtcTicks(start);
  // A frame of 1/60 s is 166,666.67 ticks. Dropping the fraction would lose about 144,000 ticks,
  // or 14.4 ms, over these 216,000 frames.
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
  // This is a finite number, so the error is out_of_range and not invalid_argument: 1e12 s is over
  // 31,000 years, which reaches back past the year 1.
  EXPECT_THROW(clock.AdvanceSeconds(-1e12), std::out_of_range);  // before the year 1
  // Frames may not run backwards, although AdvanceSeconds takes negative values.
  EXPECT_THROW(clock.OnFrame(-0.016), std::invalid_argument);
  EXPECT_THROW(clock.SetUtcTicks(kMaxTicks + 1), std::out_of_range);
  EXPECT_THROW(clock.SetUtcTicks(-1), std::out_of_range);
  EXPECT_EQ(clock.UtcNowTicks(), start);  // a refused change changes nothing
  EXPECT_THROW(clock.SetTimeZone(""), std::invalid_argument);
  EXPECT_THROW(clock.SetTimeZone("Nowhere/Zone"), std::invalid_argument);
  EXPECT_EQ(clock.TimeZoneSetting(), "UTC0");
}

TEST(SimulatedClock, FramesStopTheClockAtTheEndOfTheCalendarWithOneLine) {
  std::vector<std::string> lines;
  const int sink = AddLogSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  SetStderrLogging(false);
  struct Case {
    const char* name;
    std::int64_t start;
    double frame;
    std::int64_t expected;
    bool stops;
  };
  // The first case starts 166,667 ticks short of the end, just more than one frame, so it arrives
  // without stopping. In the last case 0.25 s takes 2,500,000 of the 100,000,000 ticks left, which
  // leaves 97,500,000.
  const Case cases[] = {
      {"a frame short of the end runs on", kMaxTicks - 166'667, 1.0 / 60.0, kMaxTicks, false},
      {"a frame past the end stops at it", kMaxTicks - 100, 1.0 / 60.0, kMaxTicks, true},
      {"at the end a frame keeps it there", kMaxTicks, 1.0 / 60.0, kMaxTicks, true},
      {"a frame of nothing at the end is no stop", kMaxTicks, 0.0, kMaxTicks, false},
      {"a long frame far from the end runs on", kMaxTicks - 10 * kTicksPerSecond, 0.25, kMaxTicks - 97'500'000, false},
  };
  for (const Case& c : cases) {
    lines.clear();
    SimulatedClock clock(c.start, "UTC0");
    clock.OnFrame(c.frame);
    EXPECT_LE(clock.UtcNowTicks(), kMaxTicks) << c.name;
    EXPECT_LE(std::abs(clock.UtcNowTicks() - c.expected), 1) << c.name;  // a frame of 1/60 s is no whole tick
    EXPECT_EQ(clock.StoppedAtEnd(), c.stops) << c.name;
    EXPECT_EQ(lines.size(), c.stops ? 1u : 0u) << c.name;
  }

  // Standing at the end for an hour of frames says so once; moved back, it runs again and says so
  // again when it comes back to the end.
  lines.clear();
  // The clock starts one second short, so about 60 frames reach the end and the rest must stay
  // silent. The zone is 14 hours ahead of UTC, yet the stop is still judged and reported in UTC.
  SimulatedClock clock(kMaxTicks - kTicksPerSecond, "UTC-14");
  for (int frame = 0; frame < 60 * 3600; ++frame) clock.OnFrame(1.0 / 60.0);
  EXPECT_EQ(clock.UtcNowTicks(), kMaxTicks);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "simulated clock: 9999-12-31T23:59:59 UTC is the end of the calendar; the clock stops there");
  clock.AdvanceSeconds(-2.0);
  EXPECT_FALSE(clock.StoppedAtEnd());
  clock.OnFrame(0.5);
  // Two seconds back and half a second on leaves 1.5 s, or 15,000,000 ticks, before the end.
  EXPECT_EQ(clock.UtcNowTicks(), kMaxTicks - 15'000'000);
  // These 120 frames make two seconds, more than the 1.5 s left, so the clock stops a second time
  // and logs a second line.
  for (int frame = 0; frame < 120; ++frame) clock.OnFrame(1.0 / 60.0);
  EXPECT_EQ(lines.size(), 2u);
  RemoveLogSink(sink);
  SetStderrLogging(true);
}

TEST(SimulatedClock, JumpsToALocalDateTimeInItsZone) {
  SimulatedClock clock(0, kBerlinRules);
  struct Case {
    const char* local;
    const char* utc;
  };
  // Winter time is one hour ahead of UTC and summer time two. The skipped 02:30 is read with the
  // winter offset, giving 01:30 UTC, which is 03:30 in summer time. The repeated 02:30 in October
  // is read with the summer offset, giving 00:30 UTC.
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
  // A space in place of the T and missing seconds are refused, and the clock stays where the last
  // case left it.
  EXPECT_THROW(clock.JumpToLocal("2026-12-24 18:00"), std::invalid_argument);
  EXPECT_EQ(FormatDateTime(clock.UtcNowTicks()), "2026-12-24T17:00:00");
}

TEST(SimulatedClock, ChangingTheZoneKeepsTheMomentAndMovesTheLocalTime) {
  SimulatedClock clock(Ticks("2026-07-01T10:00:00"), kBerlinRules);
  EXPECT_EQ(FormatDateTime(clock.LocalNowTicks()), "2026-07-01T12:00:00");
  // In July this zone is on summer time, four hours behind UTC, so 10:00 UTC reads as 06:00.
  clock.SetTimeZone("EST5EDT,M3.2.0,M11.1.0");
  EXPECT_EQ(FormatDateTime(clock.UtcNowTicks()), "2026-07-01T10:00:00");
  EXPECT_EQ(FormatDateTime(clock.LocalNowTicks()), "2026-07-01T06:00:00");
}

TEST(SimulatedClock, TimePassingOverAChangeMovesLocalTimeByTheChange) {
  SimulatedClock clock(0, kBerlinRules);
  clock.JumpToLocal("2026-03-29T01:30:00");
  const std::int64_t localBefore = clock.LocalNowTicks();
  // The start is 00:30 UTC. An hour later it is 01:30 UTC, past the change at 01:00, so local time
  // has moved two hours.
  clock.AdvanceSeconds(3600.0);
  EXPECT_EQ(FormatDateTime(clock.LocalNowTicks()), "2026-03-29T03:30:00");
  EXPECT_EQ(clock.LocalNowTicks() - localBefore, 2 * 3600 * kTicksPerSecond);
}

}  // namespace
}  // namespace engine
