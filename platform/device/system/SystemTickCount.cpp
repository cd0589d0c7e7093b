// DEPENDENCIES: clock_gettime(CLOCK_BOOTTIME), the Linux clock that keeps counting in suspend.
// LIMITATIONS: cannot repeat a run; the value depends on when the machine booted.
#include "platform/device/system/SystemTickCount.h"

#include <ctime>

namespace engine {

std::uint32_t SystemTickCount::Milliseconds() const {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const std::uint64_t ms =
      static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u;
  return static_cast<std::uint32_t>(ms);  // wraps like the phone's 32-bit tick count
}

}  // namespace engine
