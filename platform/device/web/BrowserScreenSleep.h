// DEPENDENCIES: the browser's Screen Wake Lock API (navigator.wakeLock).
// LIMITATIONS: the browser lets the lock go whenever the page is hidden; it is asked for again when the page is shown. Without the API (older browsers) the screen sleeps as the phone decides.
#pragma once

#include "platform/device/ScreenSleep.h"

namespace engine {

// Keeps a phone's screen on through the page's screen wake lock, taken again each time the
// page comes back into view while the game wants it.
class BrowserScreenSleep final : public ScreenSleep {
 public:
  void KeepScreenOn(bool keepOn) override;
  bool IsScreenKeptOn() const override { return keepOn_; }

 private:
  bool keepOn_ = false;
};

}  // namespace engine
