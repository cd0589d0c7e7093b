// DEPENDENCIES: SDL2's SDL_OpenURL, which starts the desktop's handler (xdg-open) without a shell.
// LIMITATIONS: cannot tell whether a browser is installed or the page loaded; only that the handler started.
#pragma once

#include "platform/device/LinkOpener.h"

namespace engine {

// Opens links in the desktop's browser.
class SdlLinkOpener final : public LinkOpener {
 protected:
  bool Launch(const std::string& link) override;
};

}  // namespace engine
