// DEPENDENCIES: SDL2's clipboard (SDL_SetClipboardText), which needs SDL video running.
// LIMITATIONS: cannot reach a share sheet or another application; the player pastes the text themselves.
#include "platform/device/system/ClipboardSharer.h"

#include <SDL.h>

#include "platform/base/Log.h"

namespace engine {

std::optional<std::string> ClipboardSharer::Deliver(const ShareRequest& request) {
  if (SDL_SetClipboardText(ClipboardTextOf(request).c_str()) != 0) {
    LogWarning(std::string("share: could not copy the text to the clipboard: ") + SDL_GetError());
    return std::nullopt;
  }
  return std::string(kLinkCopiedNotice);
}

}  // namespace engine
