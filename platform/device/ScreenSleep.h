#pragma once
// Keeping the display awake: the screen manager asks for it when the game scene starts, so the
// screen does not dim while the player watches the target. Implementations:
// platform/device/system/SdlScreenSleep.h and platform/device/sim/RecordingScreenSleep.h.

namespace engine {

class ScreenSleep {
 public:
  virtual ~ScreenSleep() = default;
  // true: the display never sleeps while the game runs; false: the system's own timeout again.
  virtual void KeepScreenOn(bool keepOn) = 0;
  // The last request (true before any: a game window keeps the display on by default).
  virtual bool IsScreenKeptOn() const = 0;
};

}  // namespace engine
