// DEPENDENCIES: the browser's window.open (emscripten's EM_JS).
// LIMITATIONS: https:// links only; a pop-up blocker's refusal is not seen.
#include "platform/device/web/BrowserLinkOpener.h"

#include <emscripten/emscripten.h>

#include "platform/base/Log.h"

// 1: handed to the browser; 0: this page has no window to open it from.
// clang-format off
EM_JS(int, zuzod_browser_open_link, (const char* link), {
  if (typeof window === 'undefined' || !window.open) return 0;
  window.open(UTF8ToString(link), '_blank', 'noopener,noreferrer');
  return 1;
});
// clang-format on

namespace engine {

bool BrowserLinkOpener::Launch(const std::string& link) {
  if (zuzod_browser_open_link(link.c_str()) == 0) {
    LogWarning("link " + QuoteForLog(link) + " could not be opened: the page has no window to open it from");
    return false;
  }
  return true;
}

}  // namespace engine
