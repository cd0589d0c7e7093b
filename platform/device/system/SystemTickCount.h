// DEPENDENCIES: clock_gettime(CLOCK_BOOTTIME), the Linux clock that keeps counting in suspend.
// LIMITATIONS: cannot repeat a run; the value depends on when the machine booted.
#pragma once
// The real millisecond tick count: time since the machine booted.

#include "platform/device/TickCount.h"

namespace engine {

class SystemTickCount final : public TickCount {
 public:
  std::uint32_t Milliseconds() const override;
};

}  // namespace engine
