// DEPENDENCIES: nothing; its size and safe area are whatever tests or the driver set.
// LIMITATIONS: cannot change by itself (no rotation, no resize) between the calls that set it.
#pragma once

#include <optional>

#include "platform/device/Screen.h"

namespace engine {

// The screen of tests and the headless driver: a phone-shaped 1080 x 1920 portrait screen
// without cutouts unless set otherwise.
class SimulatedScreen final : public Screen {
 public:
  int Width() const override { return width_; }
  int Height() const override { return height_; }

  // Throws std::invalid_argument for a size that is not more than 0 on both sides.
  void SetSize(int width, int height);
  // What the simulated device reports as safe area; nullopt (the default) reports the whole
  // screen. This is the device's own value; SetSafeAreaOverride still wins over it.
  void SetReportedSafeArea(std::optional<PixelRect> rect) { reported_ = rect; }

 protected:
  PixelRect ReportedSafeArea() const override { return reported_ ? *reported_ : PixelRect{0, 0, width_, height_}; }

 private:
  int width_ = 1080;
  int height_ = 1920;
  std::optional<PixelRect> reported_;
};

}  // namespace engine
