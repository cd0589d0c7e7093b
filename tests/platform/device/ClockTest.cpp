/*
 * Checks the way from a written date to local time and back: date texts become ticks counted from
 * the start of year 1, a zone setting gives the offset for a UTC moment, and a clock uses that
 * offset to turn UTC into local time and local time into UTC. The expected moments mostly pass
 * through the same parser, so the first tests pin it to fixed numbers. Daylight saving is tried
 * with POSIX rules, which need no data on the machine, and with named zones, which are skipped
 * when zone files are missing.
 */
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

#include "platform/device/Clock.h"
#include "platform/device/TimeZone.h"
#include "platform/device/sim/SimulatedClock.h"
#include "platform/device/system/SystemClock.h"

namespace engine {
namespace {

// Throws std::invalid_argument for a badly written date, just as the parser does.
std::int64_t Ticks(const char* dateTime) { return TicksFromDateTime(ParseDateTime(dateTime)); }

// Takes one well-known zone file as the sign that the whole set is installed.
bool HaveZoneInfo() { return std::filesystem::exists(ZoneInfoDirectory() + "/Europe/Berlin"); }

// Sets TZ for one test and puts the old value back.
class ScopedTz {
 public:
  // A null value removes TZ for the length of the test, which is not the same as setting it to an
  // empty text.
  explicit ScopedTz(const char* value) {
    // Copied at once because the pointer leads into the environment, which the call below changes.
    if (const char* old = std::getenv("TZ")) old_ = old;
    if (value)
      setenv("TZ", value, 1);
    else
      unsetenv("TZ");
  }
  // An empty old_ means TZ was not set before, so it is removed again and not left as an empty
  // text.
  ~ScopedTz() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
  }

 private:
  std::optional<std::string> old_;
};

TEST(Ticks, KnownMomentsAndRoundTrips) {
  struct Case {
    const char* dateTime;
    std::int64_t ticks;
  };
  // The start of 1970 is 719,162 days after the start of year 1, times 86,400 seconds, times
  // 10,000,000 ticks. The last case is the start of the final second, and kMaxTicks is the last
  // tick within that second, hence the difference of one second less one tick.
  const Case cases[] = {
      {"0001-01-01T00:00:00", 0},
      {"1970-01-01T00:00:00", 621'355'968'000'000'000},
      {"2000-02-29T12:00:00", 630'874'224'000'000'000},  // a leap day of a century leap year
      {"9999-12-31T23:59:59", kMaxTicks - (kTicksPerSecond - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dateTime);
    EXPECT_EQ(Ticks(c.dateTime), c.ticks);
    EXPECT_EQ(FormatDateTime(c.ticks), c.dateTime);
  }
  EXPECT_EQ(kUnixEpochTicks, Ticks("1970-01-01T00:00:00"));
  // The fraction of a second is dropped, so the last tick of a second reads the same as its first.
  EXPECT_EQ(FormatDateTime(kMaxTicks), "9999-12-31T23:59:59");
  // One tick past either end of the range is refused instead of being written as a date outside
  // the years 1 to 9999.
  EXPECT_THROW(FormatDateTime(kMaxTicks + 1), std::out_of_range);
  EXPECT_THROW(FormatDateTime(-1), std::out_of_range);
}

TEST(Ticks, UnixSecondsRoundTowardThePast) {
  EXPECT_EQ(TicksFromUnixSeconds(0), kUnixEpochTicks);
  EXPECT_EQ(TicksFromUnixSeconds(1'774'746'000), Ticks("2026-03-29T01:00:00"));
  // 0.9999999 s after the epoch is still second 0.
  EXPECT_EQ(UnixSecondsFromTicks(kUnixEpochTicks + 9'999'999), 0);
  // One tick before the epoch belongs to second -1. Plain integer division would cut toward zero
  // and give 0.
  EXPECT_EQ(UnixSecondsFromTicks(kUnixEpochTicks - 1), -1);  // 1969-12-31T23:59:59.9999999
  EXPECT_EQ(UnixSecondsFromTicks(0), -62'135'596'800);
}

TEST(Ticks, ParseDateTimeRefusesWithTheReason) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // A text of the wrong length is answered with the whole pattern, a wrong separator with its
  // position counted from 1, and a field out of range with its value. 2026 is not a leap year, so
  // the 29th of February is refused for the day and not for its form.
  const Case cases[] = {
      {"", "YYYY-MM-DDTHH:MM:SS"},
      {"2026-03-29 01:00:00", "character 11"},
      {"2026-3-29T01:00:00", "YYYY-MM-DDTHH:MM:SS"},
      {"2026-03-29T01:00:00Z", "YYYY-MM-DDTHH:MM:SS"},
      {"2026-02-29T00:00:00", "2026-02 has no such day"},
      {"2026-13-01T00:00:00", "month 13"},
      {"0000-01-01T00:00:00", "year 0"},
      {"2026-03-29T24:00:00", "hour 24"},
      {"2026-03-29T01:60:00", "minute 60"},
      {"2026-03-29T01:00:60", "second 60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseDateTime(c.text);
      // Reached only when nothing was thrown; an exception of another type leaves the test and
      // fails it.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      const std::string message = e.what();
      // The refused text must stand in quotes in the message, so that a reader can find it in a
      // settings file or a command line.
      EXPECT_NE(message.find('"' + std::string(c.text) + '"'), std::string::npos) << message;
      EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
  }
}

struct OffsetCase {
  const char* utc;
  int offsetSeconds;
};

void ExpectOffsets(const char* zone, std::initializer_list<OffsetCase> cases) {
  // The clock's own time plays no part: each offset is asked for at the moment given in the case.
  const SimulatedClock clock(Ticks("2026-01-01T00:00:00"), zone);
  for (const OffsetCase& c : cases) {
    SCOPED_TRACE(std::string(zone) + " at " + c.utc + " UTC");
    EXPECT_EQ(clock.UtcOffsetSecondsAt(Ticks(c.utc)), c.offsetSeconds);
    // The last tick before a change still has the old offset.
    EXPECT_EQ(clock.UtcOffsetSecondsAt(Ticks(c.utc) + 9'999'999), c.offsetSeconds);
  }
}

TEST(TimeZone, PosixStringOffsetsOnBothSidesOfDaylightSaving) {
  // POSIX counts hours west of Greenwich, so "-1" means one hour ahead, 3600 s. M3.5.0 is the last
  // Sunday of March with a change at 02:00 winter time, and M10.5.0/3 the last of October at 03:00
  // summer time. Both fall at 01:00 UTC, in 2026 on 29 March and 25 October.
  ExpectOffsets("CET-1CEST,M3.5.0,M10.5.0/3", {
                                                  {"2026-03-29T00:59:59", 3600},
                                                  {"2026-03-29T01:00:00", 7200},
                                                  {"2026-07-01T12:00:00", 7200},
                                                  {"2026-10-25T00:59:59", 7200},
                                                  {"2026-10-25T01:00:00", 3600},
                                              });
  // West of Greenwich, with the changes at 02:00 local on the second Sunday of March and the
  // first of November.
  ExpectOffsets("EST5EDT,M3.2.0,M11.1.0", {
                                              {"2026-03-08T06:59:59", -5 * 3600},
                                              {"2026-03-08T07:00:00", -4 * 3600},
                                              {"2026-11-01T05:59:59", -4 * 3600},
                                              {"2026-11-01T06:00:00", -5 * 3600},
                                          });
  // Angle brackets allow signs and digits in the abbreviation. The offset is the part after them:
  // 5 hours 45 minutes, or 20,700 s.
  ExpectOffsets("<+0545>-5:45", {{"2026-06-01T00:00:00", 5 * 3600 + 45 * 60}});
  ExpectOffsets("UTC0", {{"2026-06-01T00:00:00", 0}});
}

TEST(TimeZone, IanaNameOffsetsOnBothSidesOfDaylightSaving) {
  if (!HaveZoneInfo()) GTEST_SKIP() << "no tzdata in " << ZoneInfoDirectory();
  ExpectOffsets("Europe/Berlin", {
                                     {"2026-03-29T00:59:59", 3600},
                                     {"2026-03-29T01:00:00", 7200},
                                     {"2026-10-25T00:59:59", 7200},
                                     {"2026-10-25T01:00:00", 3600},
                                 });
  ExpectOffsets("America/New_York", {
                                        {"2026-03-08T06:59:59", -5 * 3600},
                                        {"2026-03-08T07:00:00", -4 * 3600},
                                    });
  // Southern hemisphere: summer time ends in April, starts in October.
  ExpectOffsets("Australia/Sydney", {
                                        {"2026-04-04T15:59:59", 11 * 3600},
                                        {"2026-04-04T16:00:00", 10 * 3600},
                                        {"2026-10-03T15:59:59", 10 * 3600},
                                        {"2026-10-03T16:00:00", 11 * 3600},
                                    });
  // A zone with a half-hour offset, 19,800 s, so rounding to whole hours would show.
  ExpectOffsets("Asia/Kolkata", {{"2026-06-01T00:00:00", 5 * 3600 + 30 * 60}});
}

TEST(TimeZone, ReadingAnotherZoneLeavesTheProcessZoneAsItWas) {
  // The cast gives both items of the list the same type; a bare nullptr beside a text would not
  // compile here.
  for (const char* processZone : {"EST5", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(processZone ? processZone : "TZ unset");
    ScopedTz tz(processZone);
    const std::int64_t july = 1'782'864'000;  // 2026-07-01T00:00:00Z
    // An empty zone name means the zone of the process itself. This is asked before and after the
    // other zones are read.
    const std::int32_t before = ZoneOffsetSecondsAt("", july);
    EXPECT_EQ(ZoneOffsetSecondsAt("CET-1CEST,M3.5.0,M10.5.0/3", july), 7200);
    EXPECT_EQ(ZoneOffsetSecondsAt("<+0545>-5:45", july + 1), 20700);
    const char* after = std::getenv("TZ");
    if (processZone) {
      ASSERT_NE(after, nullptr);
      EXPECT_STREQ(after, processZone);
      // EST5 names no summer time, so the offset is five hours behind even in July.
      EXPECT_EQ(before, -5 * 3600);
    } else {
      // With TZ unset the offset depends on the machine, so it is only compared with itself below.
      EXPECT_EQ(after, nullptr);
    }
    // The variable alone does not prove enough: the C library keeps its own reading of the zone,
    // and this shows that it was put back too.
    EXPECT_EQ(ZoneOffsetSecondsAt("", july), before);
  }
}

TEST(TimeZone, ValidationNamesTheSettingAndTheProblem) {
  // The less usual forms are included: an empty setting, rules by day number (J60 and 300), a
  // change time below zero or past 24 hours, and a southern zone whose summer time runs over the
  // new year.
  for (const char* good : {"", "UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0/2,M11.1.0/2", "<+0545>-5:45",
                           "AAA3BBB,J60/-2,300/26", "NZST-12NZDT-13,M9.5.0,M4.1.0/3"}) {
    EXPECT_NO_THROW(ValidateTimeZone(good)) << good;
  }
  struct Case {
    const char* zone;
    const char* mentions;
  };
  // Positions count from 1. "Mars" can be an abbreviation, so the fault is found at character 5,
  // where an offset should begin; "CE" is shorter than the three letters needed, so it fails at
  // character 1. A leading colon says that the rest names a zone file, which changes the message.
  const Case cases[] = {
      {"Mars/Olympus", "at character 5: expected an offset"},
      {"CE-1", "at character 1: expected a standard-time abbreviation"},
      {"CET-25", "hours must be at most 24"},
      {"CET-1CEST,M13.5.0,M10.5.0", "a month (1 to 12)"},
      {"CET-1CEST,M3.6.0,M10.5.0", "a week (1 to 5)"},
      {"CET-1CEST,M3.5.0", "expected \",\""},
      {"CET-1CEST,M3.5.0,M10.5.0/3x", "unexpected text"},
      {"../../etc/passwd", "not a zone in"},
      {":Nowhere/Zone", "names a zone file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    try {
      ValidateTimeZone(c.zone);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("\"" + std::string(c.zone) + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
  }
  if (HaveZoneInfo()) {
    // The same zone may be given by name, by name after a colon, or by the full path of its file.
    EXPECT_NO_THROW(ValidateTimeZone("Europe/Berlin"));
    EXPECT_NO_THROW(ValidateTimeZone(":Europe/Berlin"));
    EXPECT_NO_THROW(ValidateTimeZone(ZoneInfoDirectory() + "/Europe/Berlin"));
  }
}

TEST(TimeZone, AZoneFileIsReadOnlyWhenItIsARegularFile) {
  // A FIFO named as a zone file would wait for a writer for ever; a device would be read as one.
  const std::filesystem::path fifo = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "zone-fifo";
  // Clears a pipe left by an interrupted run, as mkfifo fails when the name exists.
  std::filesystem::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The pipe is tried with and without the colon, next to a device and a folder. An attempt to
  // read the pipe would make this test hang and not fail.
  for (const std::string& zone : {fifo.string(), ":" + fifo.string(), std::string("/dev/zero"), std::string("/")}) {
    SCOPED_TRACE(zone);
    try {
      ValidateTimeZone(zone);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("names a zone file"), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove(fifo);
}

TEST(TimeZone, AnUnknownSettingIsQuotedShortAndEscaped) {
  try {
    ValidateTimeZone("\x1b[2J" + std::string(200, 'Z'));
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.find('\x1b'), std::string::npos) << message;
    // The quote is cut at 80 characters of the input: the escape character, "[", "2" and "J" are
    // four of them, which leaves 76 of the 200 letters.
    EXPECT_NE(message.find("\"\\x1b[2J" + std::string(76, 'Z') + "\"..."), std::string::npos) << message;
  }
}

TEST(Clock, LocalToUtcAroundChanges) {
  const SimulatedClock clock(0, "CET-1CEST,M3.5.0,M10.5.0/3");
  struct Case {
    const char* name;
    const char* local;
    const char* utc;
  };
  // In the spring gap 02:30 never occurs. Read with the winter offset of one hour it gives 01:30
  // UTC, which shows as 03:30 on a local clock. In autumn 02:30 occurs twice, and the summer
  // offset of two hours picks the first, 00:30 UTC.
  const Case cases[] = {
      {"winter", "2026-01-15T12:00:00", "2026-01-15T11:00:00"},
      {"just before the spring gap", "2026-03-29T01:59:59", "2026-03-29T00:59:59"},
      {"inside the gap: read with winter time", "2026-03-29T02:30:00", "2026-03-29T01:30:00"},
      {"just after the gap", "2026-03-29T03:00:00", "2026-03-29T01:00:00"},
      {"summer", "2026-07-01T12:00:00", "2026-07-01T10:00:00"},
      {"twice-occurring hour: the first", "2026-10-25T02:30:00", "2026-10-25T00:30:00"},
      {"after the repeated hour", "2026-10-25T03:00:00", "2026-10-25T02:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int64_t utc = clock.LocalToUtcTicks(Ticks(c.local));
    EXPECT_EQ(FormatDateTime(utc), c.utc);
  }
  // Every UTC moment comes back from its local reading, except the second pass through the
  // repeated hour (which reads as the first).
  for (std::int64_t utc = Ticks("2026-10-24T22:00:00"); utc <= Ticks("2026-10-25T03:00:00");
       utc += 15 * 60 * kTicksPerSecond) {
    // 01:15 UTC on that day reads 02:15 local, which is resolved to the first pass, 00:15 UTC, one
    // hour earlier. The steps of 15 minutes land exactly on both ends of this hour, so the bounds
    // are tested as well.
    const bool secondPass = utc >= Ticks("2026-10-25T01:00:00") && utc < Ticks("2026-10-25T02:00:00");
    const std::int64_t back = clock.LocalToUtcTicks(clock.UtcToLocalTicks(utc));
    EXPECT_EQ(back, secondPass ? utc - 3600 * kTicksPerSecond : utc) << FormatDateTime(utc);
  }
}

TEST(Clock, LocalNowIsUtcNowPlusTheOffsetInForce) {
  SimulatedClock clock(Ticks("2026-07-01T10:00:00"), "CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(FormatDateTime(clock.LocalNowTicks()), "2026-07-01T12:00:00");
  // Moving the same clock from July to December must change the offset from two hours to one, so
  // an offset kept from the first reading would be caught.
  clock.SetUtcTicks(Ticks("2026-12-01T10:00:00"));
  EXPECT_EQ(FormatDateTime(clock.LocalNowTicks()), "2026-12-01T11:00:00");
}

TEST(SystemClock, ReadsAPlausiblePresent) {
  const SystemClock clock;
  // The real time cannot be fixed in a test, so the bounds are wide. They still catch a wrong
  // starting point or unit, such as ticks counted from 1970.
  EXPECT_GT(clock.UtcNowTicks(), Ticks("2021-01-01T00:00:00"));
  EXPECT_LT(clock.UtcNowTicks(), Ticks("2200-01-01T00:00:00"));
  // An empty setting means that no zone was chosen.
  EXPECT_EQ(clock.TimeZoneSetting(), "");
}

TEST(SystemClock, FollowsAChosenZoneAndRefusesAnUnknownOne) {
  SystemClock clock("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(clock.UtcOffsetSecondsAt(Ticks("2026-07-01T00:00:00")), 7200);
  // A refused zone must leave the earlier one in place, which the next check reads back.
  EXPECT_THROW(clock.SetTimeZone("Nowhere/Zone"), std::invalid_argument);
  EXPECT_EQ(clock.TimeZoneSetting(), "CET-1CEST,M3.5.0,M10.5.0/3");
  // The constructor refuses an unknown zone as SetTimeZone does, so no clock comes into being with
  // a bad setting.
  EXPECT_THROW(SystemClock("Nowhere/Zone"), std::invalid_argument);
}

}  // namespace
}  // namespace engine
