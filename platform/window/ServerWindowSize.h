// DEPENDENCIES: SDL2's window-manager info and Xlib (XGetWindowAttributes).
// LIMITATIONS: answers on X11 only; elsewhere it says it cannot tell.
#pragma once
// The size an SDL window really has on the display server. SDL takes the display's size for
// a window as soon as it asked for desktop fullscreen, whether or not a window manager granted
// it; the game window asks the server to know. Apart from everything else, as Xlib's macros
// collide with ordinary names.

#include <SDL.h>

namespace engine {

// True with the size in `size` where the server can tell (X11); false elsewhere.
bool ServerWindowSize(SDL_Window* window, SDL_Point& size);

}  // namespace engine
