#pragma once
// The device's clock as the game reads it: the present moment, the local time, and the offset
// from UTC in force at any moment in the device's time zone. Moments are tick counts of 100 ns
// since 0001-01-01T00:00:00 (proleptic Gregorian calendar), the unit in which the game stores
// due times. The daily gift timer reads it; the frame loop drives the simulated one.
// Implementations: platform/device/system/SystemClock.h (the real clock) and
// platform/device/sim/SimulatedClock.h (tests and the headless driver). Main thread only: reading
// another zone than the process's switches the process's TZ for a moment (TimeZone.h).

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// 1970-01-01T00:00:00, the start of Unix time.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// 9999-12-31T23:59:59.9999999, the last moment a tick count may hold.
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

constexpr bool IsValidTicks(std::int64_t ticks) { return ticks >= 0 && ticks <= kMaxTicks; }

// Unix seconds to ticks; the range is not checked.
constexpr std::int64_t TicksFromUnixSeconds(std::int64_t unixSeconds) {
  return kUnixEpochTicks + unixSeconds * kTicksPerSecond;
}

// Ticks to whole Unix seconds, rounded toward the past (so a moment before 1970 maps to the second
// that contains it, as the C library expects).
constexpr std::int64_t UnixSecondsFromTicks(std::int64_t ticks) {
  const std::int64_t since = ticks - kUnixEpochTicks;
  const std::int64_t seconds = since / kTicksPerSecond;
  return (since % kTicksPerSecond < 0) ? seconds - 1 : seconds;
}

// A calendar date and a time of day, with no zone attached.
struct DateTimeFields {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool operator==(const DateTimeFields&) const = default;
};

// The tick count of a date-time. Throws std::invalid_argument naming the field that is out of
// range (year 1 to 9999, a day that exists in that month, 00:00:00 to 23:59:59).
std::int64_t TicksFromDateTime(const DateTimeFields& fields);

// The date-time of a tick count, sub-second ticks dropped. Throws std::out_of_range outside
// 0..kMaxTicks.
DateTimeFields DateTimeFromTicks(std::int64_t ticks);

// Reads "YYYY-MM-DDTHH:MM:SS" (four-digit year, two digits for the rest). Throws
// std::invalid_argument quoting the text and saying what is wrong.
DateTimeFields ParseDateTime(std::string_view text);

// Writes "YYYY-MM-DDTHH:MM:SS" (sub-second ticks dropped). Throws std::out_of_range outside
// 0..kMaxTicks.
std::string FormatDateTime(std::int64_t ticks);

// The clock itself. Local tick counts are UTC tick counts plus the offset in force at that
// moment; near year 1 or 9999 they may leave 0..kMaxTicks, and the caller checks.
class Clock {
 public:
  virtual ~Clock() = default;

  // The present moment, in UTC ticks. Game code reads it through this interface only, so a
  // test or a replay decides what "now" is.
  virtual std::int64_t UtcNowTicks() const = 0;

  // The offset from UTC, in seconds east of Greenwich, in force at the UTC moment utcTicks in
  // the clock's zone (daylight saving included).
  virtual std::int32_t UtcOffsetSecondsAt(std::int64_t utcTicks) const = 0;

  // The zone setting the offsets come from: an IANA name ("Europe/Berlin"), a POSIX TZ string
  // ("CET-1CEST,M3.5.0,M10.5.0/3"), or "" for the process's own setting (TZ, else
  // /etc/localtime).
  virtual std::string TimeZoneSetting() const = 0;

  // The device's present local time.
  std::int64_t LocalNowTicks() const;

  std::int64_t UtcToLocalTicks(std::int64_t utcTicks) const;

  // The UTC moment of a local time. A local time that a change of offset makes occur twice
  // (clocks set back) gives the earlier moment; one that a change skips (clocks set forward) is
  // read with the offset in force before the change, so it lands as far past the change as it
  // lay inside the gap (02:30 on a night that jumps from 02:00 to 03:00 becomes 03:30). Both
  // rules read such a time with the offset of the hours before the change, so a local time
  // reached by adding a span to a time before the change stays that span after it in UTC.
  std::int64_t LocalToUtcTicks(std::int64_t localTicks) const;
};

}  // namespace engine
