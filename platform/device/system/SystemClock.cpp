// DEPENDENCIES: clock_gettime(CLOCK_REALTIME) and the C library's zone database (TimeZone.h).
// LIMITATIONS: cannot notice a zone change made by the desktop session after start unless TZ changes too.
#include "platform/device/system/SystemClock.h"

#include <ctime>

#include "platform/device/TimeZone.h"

namespace engine {

SystemClock::SystemClock(std::string timeZone) { SetTimeZone(timeZone); }

void SystemClock::SetTimeZone(std::string_view timeZone) {
  ValidateTimeZone(timeZone);
  timeZone_ = std::string(timeZone);
}

std::int64_t SystemClock::UtcNowTicks() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return TicksFromUnixSeconds(now.tv_sec) + now.tv_nsec / 100;
}

std::int32_t SystemClock::UtcOffsetSecondsAt(std::int64_t utcTicks) const {
  return ZoneOffsetSecondsAt(timeZone_, UnixSecondsFromTicks(utcTicks));
}

}  // namespace engine
