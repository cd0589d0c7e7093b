// DEPENDENCIES: the C library's zone database for offsets (TimeZone.h); nothing reads the host clock.
// LIMITATIONS: cannot follow the host machine's time or zone (that is the point), or run past 9999-12-31.
#include "platform/device/sim/SimulatedClock.h"

#include <cmath>
#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/device/TimeZone.h"

namespace engine {

// Keeps one UTC moment and a zone setting that change only through calls, so readings repeat from
// run to run. Frame time passes through OnFrame into AdvanceSeconds, while sets, jumps and pins
// overwrite the moment and drop the carried fraction of a tick. Explicit moves throw when they
// would leave the calendar, but frames stop at its end.
SimulatedClock::SimulatedClock(std::int64_t utcTicks, std::string_view timeZone) {
  SetUtcTicks(utcTicks);
  SetTimeZone(timeZone);
}

std::int32_t SimulatedClock::UtcOffsetSecondsAt(std::int64_t utcTicks) const {
  return ZoneOffsetSecondsAt(timeZone_, UnixSecondsFromTicks(utcTicks));
}

// A pending pin survives this call, so the next frame puts the pinned moment back.
void SimulatedClock::SetUtcTicks(std::int64_t utcTicks) {
  if (!IsValidTicks(utcTicks)) {
    throw std::out_of_range("simulated clock: tick count " + std::to_string(utcTicks) +
                            " lies outside the years 1 to 9999");
  }
  utcTicks_ = utcTicks;
  carriedTicks_ = 0.0;
  stoppedAtEnd_ = false;
}

void SimulatedClock::SetTimeZone(std::string_view timeZone) {
  if (timeZone.empty()) {
    throw std::invalid_argument(
        "simulated clock: the time zone must be named (\"\" would follow the host machine); use e.g. \"UTC0\"");
  }
  // Checked before the assignment, so a rejected setting leaves the old zone in force; later
  // offset lookups don't validate it.
  ValidateTimeZone(timeZone);
  timeZone_ = std::string(timeZone);
}

void SimulatedClock::AdvanceSeconds(double seconds) {
  if (!std::isfinite(seconds)) {
    throw std::invalid_argument("simulated clock: cannot advance by " + std::to_string(seconds) + " seconds");
  }
  const double ticks = seconds * static_cast<double>(kTicksPerSecond) + carriedTicks_;
  // Floor keeps the carry in [0, 1) in both directions: 2.7 ticks plus 0.6 carried moves 3 and
  // carries 0.3, while -0.25 from no carry moves -1 and carries 0.75.
  const double whole = std::floor(ticks);
  const double limit = static_cast<double>(kMaxTicks);
  const double target = static_cast<double>(utcTicks_) + whole;
  // Tested as doubles first, because converting an out-of-range double to an integer is undefined.
  if (target < 0.0 || target > limit) {
    throw std::out_of_range("simulated clock: advancing " + FormatDateTime(utcTicks_) + " UTC by " +
                            std::to_string(seconds) + " s leaves the years 1 to 9999");
  }
  const std::int64_t next = utcTicks_ + static_cast<std::int64_t>(whole);
  if (!IsValidTicks(next)) {  // rounding at the very edges of the range
    throw std::out_of_range("simulated clock: advancing by " + std::to_string(seconds) +
                            " s leaves the years 1 to 9999");
  }
  utcTicks_ = next;
  carriedTicks_ = ticks - whole;
  if (utcTicks_ < kMaxTicks) stoppedAtEnd_ = false;
}

void SimulatedClock::JumpToLocal(std::string_view localDateTime) {
  const std::int64_t local = TicksFromDateTime(ParseDateTime(localDateTime));
  const std::int64_t utc = LocalToUtcTicks(local);
  // The zone offset can push a valid local time out of range: 00:30 on the first day of year 1,
  // one hour east of UTC, falls before the calendar starts.
  if (!IsValidTicks(utc)) {
    throw std::out_of_range("simulated clock: local time " + std::string(localDateTime) + " in " + timeZone_ +
                            " lies outside the years 1 to 9999 in UTC");
  }
  utcTicks_ = utc;
  carriedTicks_ = 0.0;
  stoppedAtEnd_ = false;
}

void SimulatedClock::OnFrame(double unscaledSeconds) {
  // The negated comparison also rejects NaN.
  if (!(unscaledSeconds >= 0.0) || !std::isfinite(unscaledSeconds)) {
    throw std::invalid_argument("simulated clock: frame time must be 0 or more seconds, got " +
                                std::to_string(unscaledSeconds));
  }
  if (pinned_) {
    pinned_ = false;
    SetUtcTicks(pin_);
    return;
  }
  // With 5 ticks left and 0.25 carried, room is 4.75: a 4.5-tick frame advances, a 5-tick frame
  // stops at the end.
  const double room = static_cast<double>(kMaxTicks - utcTicks_) - carriedTicks_;
  if (unscaledSeconds * static_cast<double>(kTicksPerSecond) <= room) {
    AdvanceSeconds(unscaledSeconds);
    return;
  }
  utcTicks_ = kMaxTicks;
  carriedTicks_ = 0.0;
  if (!stoppedAtEnd_) {
    stoppedAtEnd_ = true;
    Log("simulated clock: " + FormatDateTime(kMaxTicks) + " UTC is the end of the calendar; the clock stops there");
  }
}

void SimulatedClock::PinForNextFrame(std::int64_t utcTicks) {
  // Goes first so that an invalid moment throws before any pin is stored.
  SetUtcTicks(utcTicks);
  pinned_ = true;
  pin_ = utcTicks;
}

}  // namespace engine
