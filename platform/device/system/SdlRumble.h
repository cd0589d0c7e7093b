// DEPENDENCIES: SDL2's game controller API (SDL_GameControllerRumble on the controllers the window opened).
// LIMITATIONS: shakes nothing before the window has opened a controller, nor controllers without motors.
#pragma once

#include "platform/device/Rumble.h"

namespace engine {

// The real rumble: both motors of every game controller that is open (the window opens them
// as they are plugged in) shake at the strength asked.
class SdlRumble final : public Rumble {
 public:
  void Play(float strength, int milliseconds) override;
};

}  // namespace engine
