#pragma once
// A shake of the player's game controller, felt on a hit and on a lost round. Implementations:
// platform/device/system/SdlRumble.h (every plugged-in controller that can rumble) and
// platform/device/sim/RecordingRumble.h (tests and the headless driver).

namespace engine {

class Rumble {
 public:
  virtual ~Rumble() = default;
  // Shakes at `strength` (0..1) for `milliseconds`; a shake under way is replaced. Nothing
  // happens where no controller can rumble.
  virtual void Play(float strength, int milliseconds) = 0;
};

}  // namespace engine
