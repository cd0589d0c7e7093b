#pragma once
// Easing curves for the target's rotation segments, by the names the stage records use (the
// engine's curves of platform/gui/Easing.h): each maps a progress t (normally 0..1) to an eased
// progress. Single precision, evaluated in the order written; no curve clamps its input or
// result, so past the ends a curve may overshoot (the caller clamps).

#include <cstdint>

enum class LerpType : std::int32_t {
  Liner = 0,
  EaseInQuad = 1,
  EaseOutQuad = 2,
  EaseInOutQuad = 3,
  EaseInCubic = 4,
  EaseOutCubic = 5,
  EaseInOutCubic = 6,
  EaseInQuart = 7,
  EaseOutQuart = 8,
  EaseInOutQuart = 9,
  EaseInQuint = 10,
  EaseOutQuint = 11,
  EaseInOutQuint = 12,
};

class EasyType {
 public:
  static float Liner(float t);
  static float EaseInQuad(float t);
  static float EaseOutQuad(float t);
  static float EaseInOutQuad(float t);
  static float EaseInCubic(float t);
  static float EaseOutCubic(float t);
  static float EaseInOutCubic(float t);
  static float EaseInQuart(float t);
  static float EaseOutQuart(float t);
  static float EaseInOutQuart(float t);
  static float EaseInQuint(float t);
  static float EaseOutQuint(float t);
  static float EaseInOutQuint(float t);

  // The curve named by `lerpType`; Liner and any value outside the named curves give t.
  static float MatchedLerpType(LerpType lerpType, float t);
};
