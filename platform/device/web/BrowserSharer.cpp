// DEPENDENCIES: the browser's Web Share API (navigator.share), else its clipboard (navigator.clipboard).
// LIMITATIONS: the share sheet's outcome is not waited for; a page without either says so in the log and shares nothing.
#include "platform/device/web/BrowserSharer.h"

#include <emscripten/emscripten.h>

#include "platform/base/Log.h"

// 2: the share sheet was opened; 1: the text went to the clipboard; 0: neither is offered.
// clang-format off
EM_JS(int, zuzod_browser_share, (const char* subject, const char* text, const char* clipboard), {
  var title = UTF8ToString(subject);
  var body = UTF8ToString(text);
  if (typeof navigator === 'undefined') return 0;
  if (navigator.share) {
    navigator.share({title : title, text : body}).catch(function() {});
    return 2;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(UTF8ToString(clipboard)).catch(function() {});
    return 1;
  }
  return 0;
});
// clang-format on

namespace engine {

std::optional<std::string> BrowserSharer::Deliver(const ShareRequest& request) {
  const std::string clipboard = ClipboardTextOf(request);
  switch (zuzod_browser_share(request.subject.c_str(), request.text.c_str(), clipboard.c_str())) {
    case 2:
      return std::nullopt;  // the share sheet speaks for itself
    case 1:
      return std::string(kLinkCopiedNotice);
    default:
      LogWarning("share: this browser offers neither a share sheet nor the clipboard");
      return std::nullopt;
  }
}

}  // namespace engine
