#pragma once
// The one shared random generator. Every draw of the game comes from here, so reseeding it
// (from the device's millisecond tick count, which tests and replays control) makes a whole
// run repeatable. The generator is xoshiro128** seeded through splitmix64: the same seed gives
// the same sequence on every platform.

#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(std::int32_t seed);
  // Back to the state a process starts with. A run calls it before the game starts, so a run
  // and its replay draw alike even when one process plays several runs (tests).
  static void ResetState();
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
  // Float in [minInclusive, maxInclusive]; both ends can be drawn.
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float Value();

 private:
  static std::uint32_t Next();
};

}  // namespace engine
