// DEPENDENCIES: nothing; it only remembers what was asked.
// LIMITATIONS: cannot keep any real display awake.
#pragma once

#include <vector>

#include "platform/device/ScreenSleep.h"

namespace engine {

// The null screen-sleep switch of tests and the headless driver: records every request in order.
class RecordingScreenSleep final : public ScreenSleep {
 public:
  void KeepScreenOn(bool keepOn) override {
    keepOn_ = keepOn;
    requests_.push_back(keepOn);
  }
  bool IsScreenKeptOn() const override { return keepOn_; }

  const std::vector<bool>& Requests() const { return requests_; }

 private:
  bool keepOn_ = true;
  std::vector<bool> requests_;
};

}  // namespace engine
