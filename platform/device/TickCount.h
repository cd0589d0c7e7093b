#pragma once
// The device's millisecond tick count: milliseconds since some fixed start, wrapping at 2^32
// (about 49.7 days). The game reseeds its random generator from it before every rotation segment
// of the target, in the stage set-up and before every gift coin, so whoever controls this
// source controls every draw. Implementations: platform/device/system/SystemTickCount.h (time
// since boot) and platform/device/sim/SimulatedTickCount.h (seeded, moved by simulated time).

#include <cstdint>

namespace engine {

class TickCount {
 public:
  virtual ~TickCount() = default;
  // The present tick in milliseconds. Two reads in the same millisecond give the same value.
  virtual std::uint32_t Milliseconds() const = 0;
};

}  // namespace engine
