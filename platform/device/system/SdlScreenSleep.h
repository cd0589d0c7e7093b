// DEPENDENCIES: SDL2 (SDL_DisableScreenSaver / SDL_EnableScreenSaver, SDL_HINT_VIDEO_ALLOW_SCREENSAVER).
// LIMITATIONS: cannot stop the display from sleeping when no SDL video subsystem ever starts (headless runs).
#pragma once

#include "platform/device/ScreenSleep.h"

namespace engine {

// The real screen-sleep switch, through SDL's screen saver control. A request made before SDL
// video starts is kept in SDL's hint and applied when it starts.
class SdlScreenSleep final : public ScreenSleep {
 public:
  void KeepScreenOn(bool keepOn) override;
  bool IsScreenKeptOn() const override { return keepOn_; }

 private:
  bool keepOn_ = true;
};

}  // namespace engine
