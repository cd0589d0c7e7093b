// DEPENDENCIES: SDL2's game controller API (SDL_GameControllerRumble on the controllers the window opened).
// LIMITATIONS: shakes nothing before the window has opened a controller, nor controllers without motors.
#include "platform/device/system/SdlRumble.h"

#include <SDL.h>
#include <algorithm>

namespace engine {

void SdlRumble::Play(float strength, int milliseconds) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 || milliseconds <= 0) return;
  const auto motor = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // Only the ones already open: this never opens a device itself.
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (controller && SDL_GameControllerHasRumble(controller))
      SDL_GameControllerRumble(controller, motor, motor, static_cast<Uint32>(milliseconds));
  }
}

}  // namespace engine
