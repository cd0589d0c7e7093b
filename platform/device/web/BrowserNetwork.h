// DEPENDENCIES: the browser's navigator.onLine (emscripten's EM_JS).
// LIMITATIONS: cannot tell carrier data from a local network, nor a captive portal from the internet.
#pragma once
// Reachability in a browser: online counts as local area network.

#include "platform/device/Network.h"

namespace engine {

class BrowserNetwork final : public Network {
 protected:
  NetworkReachability Measure() const override;
};

}  // namespace engine
