// DEPENDENCIES: nothing; it only remembers what was asked.
// LIMITATIONS: shakes nothing.
#pragma once

#include <vector>

#include "platform/device/Rumble.h"

namespace engine {

// The rumble of tests and the headless driver: records every shake in order.
class RecordingRumble final : public Rumble {
 public:
  struct Shake {
    float strength;
    int milliseconds;
  };
  void Play(float strength, int milliseconds) override { shakes_.push_back({strength, milliseconds}); }
  const std::vector<Shake>& Shakes() const { return shakes_; }

 private:
  std::vector<Shake> shakes_;
};

}  // namespace engine
