// DEPENDENCIES: nothing but its seed and the time it is told has passed.
// LIMITATIONS: cannot tell how long the process really ran; it never reads a host clock.
#pragma once
// The tick count of tests and the headless driver: it starts at a value derived from a seed (as
// if the device had booted some time ago) and moves only with simulated time, so the same seed
// and the same frame times give the same random draws on every run.

#include <cstdint>

#include "platform/device/TickCount.h"

namespace engine {

class SimulatedTickCount final : public TickCount {
 public:
  explicit SimulatedTickCount(std::uint64_t seed);

  std::uint32_t Milliseconds() const override;

  // Moves the count on by seconds. A tick count never runs backwards: throws
  // std::invalid_argument for a negative, non-finite or absurdly large value.
  void AdvanceSeconds(double seconds);
  // Called by the frame loop once per frame with the frame's unscaled seconds.
  void OnFrame(double unscaledSeconds);

  // Reads `milliseconds` from now, and again in the next frame whatever time that frame
  // takes: a replay pins the counts a recorded run read. Time goes on from the pinned count.
  void PinForNextFrame(std::uint32_t milliseconds);

  std::uint32_t StartMilliseconds() const { return start_; }

 private:
  std::uint32_t start_ = 0;
  std::uint64_t elapsedMicroseconds_ = 0;
  double carriedMicroseconds_ = 0.0;  // the part of a microsecond earlier advances left over
  bool pinned_ = false;
  std::uint32_t pin_ = 0;
};

}  // namespace engine
