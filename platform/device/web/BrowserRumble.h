// DEPENDENCIES: the browser's Vibration API (navigator.vibrate).
// LIMITATIONS: a phone's one motor: strength is not felt, only the length; browsers without the API (desktops, some phones) shake nothing.
#pragma once

#include "platform/device/Rumble.h"

namespace engine {

// The phone's vibration for the shakes a controller feels on the desktop: as long as asked, at
// the one strength a phone's motor has. A shake under way is replaced, as the API does.
class BrowserRumble final : public Rumble {
 public:
  void Play(float strength, int milliseconds) override;
};

}  // namespace engine
