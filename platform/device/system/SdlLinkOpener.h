// DEPENDENCIES: SDL2's SDL_OpenURL, which starts the desktop's handler (xdg-open) without a shell.
// LIMITATIONS: cannot tell whether the handler ran, a browser is installed or the page loaded: SDL
// reports success once it has forked, so a missing xdg-open is looked for on PATH beforehand.
#pragma once

#include "platform/device/LinkOpener.h"

namespace engine {

// Opens links in the desktop's browser.
class SdlLinkOpener final : public LinkOpener {
 protected:
  bool Launch(const std::string& link) override;
};

}  // namespace engine
