// DEPENDENCIES: the window backend, which reports the drawable size when the window opens or resizes.
// LIMITATIONS: cannot see cutouts itself; a desktop window reports its whole area as safe (SDL2 has no safe-area query), a page what the browser's insets leave.
#pragma once

#include <optional>

#include "platform/device/Screen.h"

namespace engine {

// The real screen: the game window's drawable area.
class WindowScreen final : public Screen {
 public:
  int Width() const override { return width_; }
  int Height() const override { return height_; }

  // Called by the SDL backend when the window opens and on every resize, with the drawable size
  // in pixels (SDL_GetRendererOutputSize). Negative sizes are read as 0.
  void SetPixelSize(int width, int height);
  // Called by a window backend that knows the device's insets (the browser's page), with the
  // part of the screen they leave free; nullopt goes back to the whole screen.
  void SetReportedSafeArea(std::optional<PixelRect> rect) { reported_ = rect; }

 protected:
  PixelRect ReportedSafeArea() const override { return reported_ ? *reported_ : PixelRect{0, 0, width_, height_}; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::optional<PixelRect> reported_;
};

}  // namespace engine
