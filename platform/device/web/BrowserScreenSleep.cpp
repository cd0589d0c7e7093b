// DEPENDENCIES: the browser's Screen Wake Lock API (navigator.wakeLock).
// LIMITATIONS: the browser lets the lock go whenever the page is hidden; it is asked for again when the page is shown. Without the API (older browsers) the screen sleeps as the phone decides.
#include "platform/device/web/BrowserScreenSleep.h"

#include <emscripten/emscripten.h>

// The page's side, in Module.zuzodWakeLock: `wanted` as the game asks, `lock` the sentinel the
// browser granted (null while none is held).
// clang-format off
EM_JS(void, zuzod_page_keep_screen_on, (int keepOn), {
  var w = Module['zuzodWakeLock'];
  if (!w) {
    w = Module['zuzodWakeLock'] = {wanted: false, lock: null, asking: false};
    w.take = function() {
      if (!w.wanted || w.lock || w.asking || document.visibilityState !== 'visible') return;
      if (!navigator.wakeLock || !navigator.wakeLock.request) return;
      w.asking = true;
      navigator.wakeLock.request('screen').then(function(lock) {
        w.asking = false;
        if (!w.wanted) { lock.release().catch(function() {}); return; }
        w.lock = lock;
        lock.addEventListener('release', function() { if (w.lock === lock) w.lock = null; });
      }).catch(function() { w.asking = false; });
    };
    document.addEventListener('visibilitychange', w.take);
  }
  w.wanted = !!keepOn;
  if (w.wanted) w.take();
  else if (w.lock) { var held = w.lock; w.lock = null; held.release().catch(function() {}); }
});
// clang-format on

namespace engine {

void BrowserScreenSleep::KeepScreenOn(bool keepOn) {
  keepOn_ = keepOn;
  zuzod_page_keep_screen_on(keepOn ? 1 : 0);
}

}  // namespace engine
