// DEPENDENCIES: SDL2's SDL_OpenURL, which starts the desktop's handler (xdg-open) without a shell.
// LIMITATIONS: cannot tell whether a browser is installed or the page loaded; only that the handler started.
#include "platform/device/system/SdlLinkOpener.h"

#include <SDL.h>

#include "platform/base/Log.h"

namespace engine {

bool SdlLinkOpener::Launch(const std::string& link) {
  if (SDL_OpenURL(link.c_str()) != 0) {
    LogWarning("link \"" + link + "\" could not be opened: " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
