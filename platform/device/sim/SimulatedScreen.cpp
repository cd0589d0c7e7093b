// DEPENDENCIES: nothing; its size and safe area are whatever tests or the driver set.
// LIMITATIONS: cannot change by itself (no rotation, no resize) between the calls that set it.
#include "platform/device/sim/SimulatedScreen.h"

#include <stdexcept>
#include <string>

namespace engine {

void SimulatedScreen::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument("simulated screen: size " + std::to_string(width) + " x " + std::to_string(height) +
                                " must be more than 0 on both sides");
  }
  width_ = width;
  height_ = height;
}

}  // namespace engine
