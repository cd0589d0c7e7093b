/*
 * Clamps the display's aspect to the covered range, then stretches one side of the reference
 * screen to match.
 */
#include "platform/render/LayoutScreen.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec2 LayoutScreenFor(Vec2 pixels) {
  // The negated comparisons also catch NaN, which fails every ordering test.
  if (!(pixels.x > 0.0f) || !(pixels.y > 0.0f) || !std::isfinite(pixels.x) || !std::isfinite(pixels.y))
    return kReferenceScreen;
  const float aspect = std::clamp(pixels.x / pixels.y, kTallestAspect, kWidestAspect);
  if (aspect <= kReferenceAspect) return {kReferenceScreen.x, std::round(kReferenceScreen.x / aspect)};
  return {std::round(kReferenceScreen.y * aspect), kReferenceScreen.y};
}

}  // namespace engine
