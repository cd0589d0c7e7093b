/*
 * Checks window options and answers with the first problem as a message, or an empty string when
 * they pass. The sizes are checked before the safe area, which is then measured against a logical
 * screen already known to be valid, or against the largest one a following layout can have.
 */
#include "platform/window/WindowOptions.h"

#include <cmath>

#include "platform/render/LayoutScreen.h"

namespace engine {
namespace {

constexpr int kLargestSide = 16384;

std::string CheckSide(const char* field, double value) {
  // NaN and infinity count as not whole, so they stop at the first message; 720.5 does too.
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
  // Only both sides at 0 mean following the window; 0 by 720 fails on logicalSize.x.
  const bool follows = o.logicalSize.x == 0.0f && o.logicalSize.y == 0.0f;
  for (const std::string& e : {CheckSide("width", o.width), CheckSide("height", o.height),
                               follows ? std::string() : CheckSide("logicalSize.x", o.logicalSize.x),
                               follows ? std::string() : CheckSide("logicalSize.y", o.logicalSize.y)})
    if (!e.empty()) return e;
  if (o.safeArea) {
    // A layout that follows the window is at most as wide and as tall as the art's shapes allow.
    const PixelRect& r = *o.safeArea;
    const Vec2 largest =
        follows ? Vec2{kReferenceScreen.y * kWidestAspect, kReferenceScreen.x / kTallestAspect} : o.logicalSize;
    const long long w = std::lround(largest.x);
    const long long h = std::lround(largest.y);
    // The sums are made in long long, since a large x plus width could overflow int and slip past
    // the limit.
    if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + static_cast<long long>(r.width) > w ||
        r.y + static_cast<long long>(r.height) > h)
      return "window options: safeArea " + ToString(r) + " must lie inside the logical screen " + std::to_string(w) +
             "x" + std::to_string(h);
  }
  return {};
}

}  // namespace engine
