// DEPENDENCIES: SDL2's SDL_OpenURL, which starts the desktop's handler (xdg-open) without a shell.
// LIMITATIONS: cannot tell whether the handler ran, a browser is installed or the page loaded: SDL
// reports success once it has forked, so a missing xdg-open is looked for on PATH beforehand.
#include "platform/device/system/SdlLinkOpener.h"

#include <SDL.h>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

#include "platform/base/Log.h"

namespace engine {
namespace {

// Whether an executable of that name lies in one of PATH's folders, as execvp would find it.
bool OnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr && *path != '\0' ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = folders.find(':');
    std::string_view folder = folders.substr(0, colon);
    if (folder.empty()) folder = ".";
    const std::string candidate = std::string(folder) + "/" + std::string(program);
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    folders.remove_prefix(colon + 1);
  }
}

}  // namespace

bool SdlLinkOpener::Launch(const std::string& link) {
#if defined(__linux__) || defined(__FreeBSD__)
  if (!OnPath("xdg-open")) {
    LogWarning("link " + QuoteForLog(link) + " could not be opened: xdg-open is not installed (xdg-utils)");
    return false;
  }
#endif
  if (SDL_OpenURL(link.c_str()) != 0) {
    LogWarning("link " + QuoteForLog(link) + " could not be opened: " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
