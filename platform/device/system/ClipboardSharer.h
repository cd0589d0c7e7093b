// DEPENDENCIES: SDL2's clipboard (SDL_SetClipboardText), which needs SDL video running.
// LIMITATIONS: cannot reach a share sheet or another application; the player pastes the text themselves.
#pragma once

#include "platform/device/TextSharer.h"

namespace engine {

// The desktop's way of sharing: the text goes to the clipboard, then "Link copied" is raised.
class ClipboardSharer final : public TextSharer {
 protected:
  std::optional<std::string> Deliver(const ShareRequest& request) override;
};

}  // namespace engine
