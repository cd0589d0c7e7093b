// DEPENDENCIES: the browser's Web Share API (navigator.share), else its clipboard (navigator.clipboard).
// LIMITATIONS: the share sheet's outcome is not waited for; a page without either says so in the log and shares nothing.
#pragma once
// Sharing in a browser: the phone's share sheet with the subject as its title and the text,
// where the browser offers one; otherwise the text is copied and the player is told.

#include "platform/device/TextSharer.h"

namespace engine {

class BrowserSharer final : public TextSharer {
 protected:
  std::optional<std::string> Deliver(const ShareRequest& request) override;
};

}  // namespace engine
