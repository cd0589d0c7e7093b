/*
 * Forwards each named easing function to the engine's Curve, and lets a stage choose a curve by
 * number through a table indexed with the LerpType value. The table follows the enum's order, so a
 * new LerpType needs its curve at the matching place. No state is kept, and t is passed on
 * unclamped.
 */
#include "core/EasyType.h"

#include <iterator>

#include "platform/gui/Easing.h"

using engine::Curve;
using engine::Ease;

float EasyType::Liner(float t) { return Curve(Ease::Linear, t); }
float EasyType::EaseInQuad(float t) { return Curve(Ease::InQuad, t); }
float EasyType::EaseOutQuad(float t) { return Curve(Ease::OutQuad, t); }
float EasyType::EaseInOutQuad(float t) { return Curve(Ease::InOutQuad, t); }
float EasyType::EaseInCubic(float t) { return Curve(Ease::InCubic, t); }
float EasyType::EaseOutCubic(float t) { return Curve(Ease::OutCubic, t); }
float EasyType::EaseInOutCubic(float t) { return Curve(Ease::InOutCubic, t); }
float EasyType::EaseInQuart(float t) { return Curve(Ease::InQuart, t); }
float EasyType::EaseOutQuart(float t) { return Curve(Ease::OutQuart, t); }
float EasyType::EaseInOutQuart(float t) { return Curve(Ease::InOutQuart, t); }
float EasyType::EaseInQuint(float t) { return Curve(Ease::InQuint, t); }
float EasyType::EaseOutQuint(float t) { return Curve(Ease::OutQuint, t); }
float EasyType::EaseInOutQuint(float t) { return Curve(Ease::InOutQuint, t); }

float EasyType::MatchedLerpType(LerpType lerpType, float t) {
  // The engine's curve of each LerpType, by its value.
  static constexpr Ease kCurves[] = {
      Ease::Linear,   Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,
      Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,  Ease::InOutQuart,
      Ease::InQuint,  Ease::OutQuint,   Ease::InOutQuint,
  };
  const auto value = static_cast<std::int32_t>(lerpType);
  // The 13 entries serve the values 0 to 12, so 4 gives InCubic; -1 or 13 would index outside the
  // table and return t instead.
  if (value < 0 || value >= static_cast<std::int32_t>(std::size(kCurves))) return t;
  return Curve(kCurves[value], t);
}
