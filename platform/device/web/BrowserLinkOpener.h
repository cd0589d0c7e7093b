// DEPENDENCIES: the browser's window.open (emscripten's EM_JS).
// LIMITATIONS: https:// links only; cannot tell whether a pop-up blocker kept the page from
// opening (an opener that gives the new page no way back to the game is told nothing).
#pragma once
// Opening a link from the game as a web page: a new tab (or the phone's handler for the store's
// address) that cannot reach back into the game's page, with no referrer.

#include "platform/device/LinkOpener.h"

namespace engine {

class BrowserLinkOpener final : public LinkOpener {
 public:
  BrowserLinkOpener() : LinkOpener(LinkSchemes::HttpsOnly) {}

 protected:
  bool Launch(const std::string& link) override;
};

}  // namespace engine
