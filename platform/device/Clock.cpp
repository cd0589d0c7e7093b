/*
 * Turns calendar fields, text and tick counts into one another, with Unix seconds and the chrono
 * calendar as the middle step, and shifts tick counts between UTC and local time. Parsing checks
 * the shape of the text first and then lets TicksFromDateTime judge the ranges; formatting goes
 * through DateTimeFromTicks, so both share its limits. The zone conversions rest on the virtual
 * UtcNowTicks and UtcOffsetSecondsAt, so an implementation supplies the moment and the offset and
 * inherits the arithmetic.
 */
#include "platform/device/Clock.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "platform/base/Log.h"

namespace engine {
namespace {

// Text from outside in a message: short, with its control bytes escaped.
std::string Quoted(std::string_view text) { return QuoteForLog(text); }

// Reads exactly `count` decimal digits at text[pos]; -1 if any is not a digit.
int ReadDigits(std::string_view text, std::size_t pos, std::size_t count) {
  // No bounds check here: text must hold at least pos + count characters, which ParseDateTime
  // ensures by testing the length first.
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::int64_t TicksFromDateTime(const DateTimeFields& f) {
  using namespace std::chrono;
  auto fail = [&](const char* field, int value, const char* rule) {
    throw std::invalid_argument(std::string("date-time ") + field + " " + std::to_string(value) + ": " + rule);
  };
  if (f.year < 1 || f.year > 9999) fail("year", f.year, "must be 1 to 9999");
  if (f.month < 1 || f.month > 12) fail("month", f.month, "must be 1 to 12");
  // The month is already known to be 1 to 12, and a day below 1 becomes 0, so no negative number
  // is cast to unsigned. Building the date does not throw; date.ok() then tells whether the month
  // has that day, leap years included.
  const year_month_day date{year{f.year}, month{static_cast<unsigned>(f.month)},
                            day{static_cast<unsigned>(f.day < 1 ? 0 : f.day)}};
  if (f.day < 1 || !date.ok()) {
    throw std::invalid_argument("date-time day " + std::to_string(f.day) + ": " + std::to_string(f.year) + "-" +
                                (f.month < 10 ? "0" : "") + std::to_string(f.month) + " has no such day");
  }
  if (f.hour < 0 || f.hour > 23) fail("hour", f.hour, "must be 0 to 23");
  if (f.minute < 0 || f.minute > 59) fail("minute", f.minute, "must be 0 to 59");
  if (f.second < 0 || f.second > 59) fail("second", f.second, "must be 0 to 59");
  // Days count from 1970-01-01 and are negative before it. 1970-01-02T00:00:01 gives 1 day, so
  // 86,400 + 1 = 86,401 seconds.
  const std::int64_t days = sys_days{date}.time_since_epoch().count();
  const std::int64_t seconds = days * 86'400 + f.hour * 3600 + f.minute * 60 + f.second;
  return TicksFromUnixSeconds(seconds);
}

DateTimeFields DateTimeFromTicks(std::int64_t ticks) {
  using namespace std::chrono;
  if (!IsValidTicks(ticks)) {
    throw std::out_of_range("tick count " + std::to_string(ticks) + " lies outside the years 1 to 9999");
  }
  const std::int64_t seconds = UnixSecondsFromTicks(ticks);
  std::int64_t days = seconds / 86'400;
  std::int64_t secondOfDay = seconds % 86'400;
  // Division truncates toward zero, so a moment before 1970 needs borrowing a day. For -1 second,
  // days is 0 and secondOfDay -1; they become -1 and 86,399, which reads as 1969-12-31T23:59:59.
  if (secondOfDay < 0) {
    secondOfDay += 86'400;
    --days;
  }
  const year_month_day date{sys_days{std::chrono::days{static_cast<int>(days)}}};
  DateTimeFields f;
  f.year = static_cast<int>(date.year());
  f.month = static_cast<int>(static_cast<unsigned>(date.month()));
  f.day = static_cast<int>(static_cast<unsigned>(date.day()));
  f.hour = static_cast<int>(secondOfDay / 3600);
  f.minute = static_cast<int>(secondOfDay / 60 % 60);
  f.second = static_cast<int>(secondOfDay % 60);
  return f;
}

DateTimeFields ParseDateTime(std::string_view text) {
  static constexpr std::string_view kShape = "YYYY-MM-DDTHH:MM:SS";
  auto fail = [&](const std::string& why) { throw std::invalid_argument("date-time " + Quoted(text) + ": " + why); };
  if (text.size() != kShape.size()) {
    fail("expected the form " + std::string(kShape) + " (" + std::to_string(kShape.size()) + " characters), got " +
         std::to_string(text.size()));
  }
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const char want = kShape[i];
    // Capital letters in the shape stand for digits, except 'T', which must appear as itself like
    // '-' and ':'.
    const bool isDigitSlot = want >= 'A' && want <= 'Z' && want != 'T';
    if (isDigitSlot ? (text[i] < '0' || text[i] > '9') : text[i] != want) {
      fail("character " + std::to_string(i + 1) + " should be " +
           (isDigitSlot ? std::string("a digit") : Quoted(std::string_view(&want, 1))) + " (form " +
           std::string(kShape) + ")");
    }
  }
  DateTimeFields f;
  f.year = ReadDigits(text, 0, 4);
  f.month = ReadDigits(text, 5, 2);
  f.day = ReadDigits(text, 8, 2);
  f.hour = ReadDigits(text, 11, 2);
  f.minute = ReadDigits(text, 14, 2);
  f.second = ReadDigits(text, 17, 2);
  // Called for its range checks alone; the tick count is dropped. "2023-02-29T00:00:00" has the
  // right shape but fails here, and the message is thrown again with the quoted text in front.
  try {
    TicksFromDateTime(f);
  } catch (const std::invalid_argument& e) {
    fail(e.what());
  }
  return f;
}

std::string FormatDateTime(std::int64_t ticks) {
  const DateTimeFields f = DateTimeFromTicks(ticks);
  // The result takes 19 characters and a terminator, as DateTimeFromTicks has already thrown for
  // years that need more than four digits.
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute, f.second);
  return text;
}

std::int64_t Clock::LocalNowTicks() const { return UtcToLocalTicks(UtcNowTicks()); }

std::int64_t Clock::UtcToLocalTicks(std::int64_t utcTicks) const {
  return utcTicks + std::int64_t{UtcOffsetSecondsAt(utcTicks)} * kTicksPerSecond;
}

std::int64_t Clock::LocalToUtcTicks(std::int64_t localTicks) const {
  auto offsetTicksAt = [this](std::int64_t utc) { return std::int64_t{UtcOffsetSecondsAt(utc)} * kTicksPerSecond; };
  // Every offset is well under a day, so the UTC moment lies within a day of the local tick
  // count read as UTC; the offsets a day either side are those before and after any change.
  const std::int64_t before = offsetTicksAt(localTicks - kTicksPerDay);
  const std::int64_t after = offsetTicksAt(localTicks + kTicksPerDay);
  const std::int64_t withBefore = localTicks - before;
  // A candidate counts only if the offset in force at it is the one used to compute it. Say clocks
  // go from +2 h to +1 h at 01:00 UTC: local 02:30 gives 00:30 UTC, where +2 h still holds, so the
  // earlier reading wins.
  if (offsetTicksAt(withBefore) == before) return withBefore;  // also the first of two readings
  // Reached for times past the change. In the same example local 03:30 fails with +2 h (01:30 UTC
  // already has +1 h), and +1 h gives 02:30 UTC, which agrees.
  const std::int64_t withAfter = localTicks - after;
  if (offsetTicksAt(withAfter) == after) return withAfter;
  // Neither offset agrees inside a gap. With +1 h becoming +2 h at 01:00 UTC, local 02:30 yields
  // 01:30 UTC, shown locally as 03:30.
  return withBefore;  // skipped by the change
}

}  // namespace engine
