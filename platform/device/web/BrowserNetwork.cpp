// DEPENDENCIES: the browser's navigator.onLine (emscripten's EM_JS).
// LIMITATIONS: cannot tell carrier data from a local network, nor a captive portal from the internet.
#include "platform/device/web/BrowserNetwork.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(int, zuzod_browser_online, (), {
  return (typeof navigator === 'undefined' || navigator.onLine !== false) ? 1 : 0;
});
// clang-format on

namespace engine {

NetworkReachability BrowserNetwork::Measure() const {
  return zuzod_browser_online() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace engine
