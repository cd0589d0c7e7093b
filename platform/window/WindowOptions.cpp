/*
 * Checks window options before a window is opened and words the first problem found as one line.
 * The four sides go through one shared check, and the safe area is compared with the logical size
 * only once that size has passed.
 */
#include "platform/window/WindowOptions.h"

#include <cmath>

namespace engine {
namespace {

constexpr int kLargestSide = 16384;

// Takes a double so that int and float fields share it. NaN and infinity count as not whole, which
// keeps them away from the integer cast.
std::string CheckSide(const char* field, double value) {
  const bool whole = std::isfinite(value) && value == std::floor(value);
  const std::string shown = whole ? std::to_string(static_cast<long long>(value)) : std::to_string(value);
  if (!whole) return std::string("window options: ") + field + " " + shown + " must be a whole number of pixels";
  if (value <= 0.0) return std::string("window options: ") + field + " " + shown + " must be more than 0";
  if (value > kLargestSide)
    return std::string("window options: ") + field + " " + shown + " must be at most " + std::to_string(kLargestSide);
  return {};
}

}  // namespace

std::string CheckWindowOptions(const WindowOptions& o) {
  for (const std::string& e :
       {CheckSide("width", o.width), CheckSide("height", o.height), CheckSide("logicalSize.x", o.logicalSize.x),
        CheckSide("logicalSize.y", o.logicalSize.y)})
    if (!e.empty()) return e;
  if (o.safeArea) {
    const PixelRect& r = *o.safeArea;
    const long long w = static_cast<long long>(o.logicalSize.x);
    const long long h = static_cast<long long>(o.logicalSize.y);
    // The sums are widened so they cannot overflow int. Touching the edge is allowed: y 80 with
    // height 1840 just fits 1920.
    if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + static_cast<long long>(r.width) > w ||
        r.y + static_cast<long long>(r.height) > h)
      return "window options: safeArea " + ToString(r) + " must lie inside the logical screen " + std::to_string(w) +
             "x" + std::to_string(h);
  }
  return {};
}

}  // namespace engine
