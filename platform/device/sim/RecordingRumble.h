// DEPENDENCIES: nothing; it only remembers what was asked.
// LIMITATIONS: shakes nothing; keeps only the latest kKept shakes.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/device/Rumble.h"

namespace engine {

// The rumble of tests and the headless driver: records the shakes in order. A long headless run
// shakes at every stuck and every lost knife, so only the latest kKept are kept (in storage
// reserved once); Count() tells how many there were in all.
class RecordingRumble final : public Rumble {
 public:
  static constexpr std::size_t kKept = 256;
  struct Shake {
    float strength;
    int milliseconds;
  };
  RecordingRumble() { shakes_.reserve(kKept); }
  void Play(float strength, int milliseconds) override {
    if (shakes_.size() == kKept) shakes_.erase(shakes_.begin());
    shakes_.push_back({strength, milliseconds});
    ++count_;
  }
  // The latest shakes, oldest first.
  const std::vector<Shake>& Shakes() const { return shakes_; }
  std::size_t Count() const { return count_; }

 private:
  std::vector<Shake> shakes_;
  std::size_t count_ = 0;
};

}  // namespace engine
