// DEPENDENCIES: SDL2 (SDL_DisableScreenSaver / SDL_EnableScreenSaver, SDL_HINT_VIDEO_ALLOW_SCREENSAVER).
// LIMITATIONS: cannot stop the display from sleeping when no SDL video subsystem ever starts (headless runs).
#include "platform/device/system/SdlScreenSleep.h"

#include <SDL.h>

namespace engine {

void SdlScreenSleep::KeepScreenOn(bool keepOn) {
  keepOn_ = keepOn;
  // The hint decides what SDL does when its video starts; the calls act on running video
  // (without it they do nothing).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, keepOn ? "0" : "1");
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    if (keepOn) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }
}

}  // namespace engine
