// DEPENDENCIES: SDL2's window-manager info and Xlib (XGetWindowAttributes).
// LIMITATIONS: answers on X11 only; elsewhere it says it cannot tell.
#include "platform/window/ServerWindowSize.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace engine {

bool ServerWindowSize(SDL_Window* window, SDL_Point& size) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
  size = {attributes.width, attributes.height};
  return true;
#else
  (void)window;
  (void)size;
  return false;
#endif
}

}  // namespace engine
