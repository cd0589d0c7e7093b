#include "platform/window/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect LetterboxSafeArea(Vec2 window, const EdgeInsets& insets, Vec2 logical) {
  const PixelRect whole{0, 0, static_cast<int>(logical.x), static_cast<int>(logical.y)};
  if (window.x <= 0.0f || window.y <= 0.0f || logical.x <= 0.0f || logical.y <= 0.0f) return whole;
  const double scale = std::min(static_cast<double>(window.x) / logical.x, static_cast<double>(window.y) / logical.y);
  const double left = (window.x - logical.x * scale) / 2.0;
  const double top = (window.y - logical.y * scale) / 2.0;
  // The free part of the window, in the picture's logical pixels from its top-left corner.
  const double x0 = std::max(0.0, (std::max(0.0, insets.left) - left) / scale);
  const double x1 = std::min(static_cast<double>(logical.x), (window.x - std::max(0.0, insets.right) - left) / scale);
  const double y0 = std::max(0.0, (std::max(0.0, insets.top) - top) / scale);
  const double y1 = std::min(static_cast<double>(logical.y), (window.y - std::max(0.0, insets.bottom) - top) / scale);
  // A hair of rounding error must not cost a whole pixel.
  constexpr double kSlack = 1e-6;
  const int ix0 = static_cast<int>(std::ceil(x0 - kSlack));
  const int ix1 = static_cast<int>(std::floor(x1 + kSlack));
  const int iy0 = static_cast<int>(std::ceil(y0 - kSlack));
  const int iy1 = static_cast<int>(std::floor(y1 + kSlack));
  if (ix1 <= ix0 || iy1 <= iy0) return whole;
  return {ix0, whole.height - iy1, ix1 - ix0, iy1 - iy0};
}

}  // namespace engine
