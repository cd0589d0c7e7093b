// DEPENDENCIES: clock_gettime(CLOCK_REALTIME) and the C library's zone database (TimeZone.h).
// LIMITATIONS: cannot notice a zone change made by the desktop session after start unless TZ changes too.
#pragma once
// The device's real clock: the system's UTC time and the offsets of a zone setting.

#include <string>

#include "platform/device/Clock.h"

namespace engine {

class SystemClock final : public Clock {
 public:
  // timeZone "" follows the process's own setting (TZ, else /etc/localtime), read afresh on
  // every query; anything else is validated here (std::invalid_argument, see TimeZone.h).
  explicit SystemClock(std::string timeZone = "");

  std::int64_t UtcNowTicks() const override;
  std::int32_t UtcOffsetSecondsAt(std::int64_t utcTicks) const override;
  std::string TimeZoneSetting() const override { return timeZone_; }

  // Changes the zone the offsets come from (a command-line choice); validated as above.
  void SetTimeZone(std::string_view timeZone);

 private:
  std::string timeZone_;
};

}  // namespace engine
