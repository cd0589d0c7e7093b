#pragma once
// How the game window opens: its size on the desktop, fullscreen, the screen the game lays out
// against (by default the window's own shape, whatever size it is given) and a safe-area
// override for trying out phones with cutouts on a desktop.
// Plain fields with defaults: `WindowOptions options;` opens the usual 540 x 960 window.

#include <optional>
#include <string>

#include "platform/base/Math.h"
#include "platform/device/Screen.h"

namespace engine {

struct WindowOptions {
  std::string title = "Zuzod";
  // Window size in desktop units (points); a high-density display gives it more pixels. A
  // display too small for it gets a smaller window of the same shape.
  int width = 540;
  int height = 960;
  // Start in desktop fullscreen (F11 toggles it either way).
  bool fullscreen = false;
  // The screen the game lays out against, in logical pixels: cameras, the UI canvas, pointer
  // positions and the screen service all use it. 0 x 0 (the default) follows the window's
  // shape as it is resized (LayoutScreenFor); a fixed size is letterboxed into the window.
  Vec2 logicalSize{};
  // Wait for the display's refresh when presenting, where the driver can; the frame limiter
  // paces frames otherwise.
  bool vsync = true;
  // The name the desktop knows the program by (its desktop entry's id): the window's X11 class
  // and Wayland app id, so docks and task switchers show the entry's name and icon. Empty leaves
  // SDL's default (the program's file name).
  std::string appId;
  // The window's icon (what the window manager shows in the title bar and task switcher): an
  // SVG or PNG file, drawn at 128 px. Empty, or a file that cannot be read, leaves the
  // desktop's default icon (a file that cannot be read is said in one log line).
  std::string iconFile;
  // A fixed safe area in logical pixels, origin bottom left, y up (as Screen's rectangles): a
  // notch of 80 px at the top of 1080 x 1920 is {0, 0, 1080, 1840}; the screen clips it to the
  // layout of the moment. Read it from text with ParseSafeArea.
  std::optional<PixelRect> safeArea;
};

// Empty when the options can open a window; otherwise what is wrong, naming the field.
std::string CheckWindowOptions(const WindowOptions& options);

}  // namespace engine
