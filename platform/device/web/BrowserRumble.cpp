// DEPENDENCIES: the browser's Vibration API (navigator.vibrate).
// LIMITATIONS: a phone's one motor: strength is not felt, only the length; browsers without the API (desktops, some phones) shake nothing.
#include "platform/device/web/BrowserRumble.h"

#include <emscripten/emscripten.h>

// Counted in Module.zuzodVibrations, so a test can see what was asked where nothing shakes.
// clang-format off
EM_JS(void, zuzod_page_vibrate, (int milliseconds), {
  Module['zuzodVibrations'] = (Module['zuzodVibrations'] || []);
  Module['zuzodVibrations'].push(milliseconds);
  try {
    if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate(milliseconds);
  } catch (e) {
  }
});
// clang-format on

namespace engine {

void BrowserRumble::Play(float strength, int milliseconds) {
  if (strength <= 0.0f || milliseconds <= 0) return;
  zuzod_page_vibrate(milliseconds);
}

}  // namespace engine
