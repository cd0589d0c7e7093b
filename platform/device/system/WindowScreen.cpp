// DEPENDENCIES: the window backend calling SetPixelSize; no library of its own.
// LIMITATIONS: cannot report cutouts or system bars of the desktop.
#include "platform/device/system/WindowScreen.h"

#include <algorithm>

namespace engine {

void WindowScreen::SetPixelSize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
}

}  // namespace engine
