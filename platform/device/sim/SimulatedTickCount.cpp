// DEPENDENCIES: nothing but its seed and the time it is told has passed.
// LIMITATIONS: cannot tell how long the process really ran; it never reads a host clock.
#include "platform/device/sim/SimulatedTickCount.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// SplitMix64: spreads neighbouring seeds over the whole range.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

}  // namespace

SimulatedTickCount::SimulatedTickCount(std::uint64_t seed) : start_(static_cast<std::uint32_t>(Mix(seed) >> 32)) {}

std::uint32_t SimulatedTickCount::Milliseconds() const {
  return start_ + static_cast<std::uint32_t>(elapsedMicroseconds_ / 1000u);  // wraps at 2^32 like the real one
}

void SimulatedTickCount::AdvanceSeconds(double seconds) {
  // The upper bound (about 31,700 years) only keeps the conversion below defined.
  if (!(seconds >= 0.0) || !(seconds <= 1e12)) {
    throw std::invalid_argument("simulated tick count: cannot advance by " + std::to_string(seconds) +
                                " seconds (0 to 1e12)");
  }
  const double micros = seconds * 1e6 + carriedMicroseconds_;
  const double whole = std::floor(micros);
  elapsedMicroseconds_ += static_cast<std::uint64_t>(whole);
  carriedMicroseconds_ = micros - whole;
}

void SimulatedTickCount::OnFrame(double unscaledSeconds) {
  AdvanceSeconds(unscaledSeconds);
  if (!pinned_) return;
  pinned_ = false;
  start_ = pin_;
  elapsedMicroseconds_ = 0;
  carriedMicroseconds_ = 0.0;
}

void SimulatedTickCount::PinForNextFrame(std::uint32_t milliseconds) {
  start_ = milliseconds;
  elapsedMicroseconds_ = 0;
  carriedMicroseconds_ = 0.0;
  pinned_ = true;
  pin_ = milliseconds;
}

}  // namespace engine
