/*
 * Computes the easing curves as plain polynomials of t, with no state. The "in" curves are powers
 * of t; most of the others work on u = t - 1, which runs from -1 to 0 and so lands exactly on 1 at
 * the end. MatchedLerpType picks the curve for a LerpType value.
 */
#include "core/EasyType.h"

// The in-out curves switch at t < 0.5, so t = 0.5 is computed by their second half.

float EasyType::Liner(float t) { return t; }
float EasyType::EaseInQuad(float t) { return t * t; }
float EasyType::EaseOutQuad(float t) { return (2.0f - t) * t; }
// Both halves give 0.5 at t = 0.5: 2 * 0.25 on the left, -1 + 3 * 0.5 on the right.
float EasyType::EaseInOutQuad(float t) { return t < 0.5f ? (t + t) * t : -1.0f + (4.0f - (t + t)) * t; }
float EasyType::EaseInCubic(float t) { return (t * t) * t; }

float EasyType::EaseOutCubic(float t) {
  const float u = t - 1.0f;
  return 1.0f + u * (u * u);
}

float EasyType::EaseInOutCubic(float t) {
  if (t < 0.5f) return ((4.0f * t) * t) * t;
  const float u = t - 1.0f;
  // v is 2u, so the result is 1 + 4u^3; at t = 0.5 that is 1 - 0.5 = 0.5, where the first half
  // ends.
  const float v = (t + t) - 2.0f;
  return 1.0f + v * (u * v);
}

float EasyType::EaseInQuart(float t) { return ((t * t) * t) * t; }

float EasyType::EaseOutQuart(float t) {
  const float u = t - 1.0f;
  // The fourth power is never negative, so it is subtracted here, where the cubic and quintic
  // curves add theirs.
  return 1.0f - u * (u * (u * u));
}

float EasyType::EaseInOutQuart(float t) {
  if (t < 0.5f) return (((8.0f * t) * t) * t) * t;
  const float u = t - 1.0f;
  // The factor -8 carries that sign: at t = 0.5 the result is 1 - 8 * 0.0625 = 0.5.
  return 1.0f + u * (u * (u * (-8.0f * u)));
}

float EasyType::EaseInQuint(float t) { return (((t * t) * t) * t) * t; }

float EasyType::EaseOutQuint(float t) {
  const float u = t - 1.0f;
  return 1.0f + u * (u * (u * (u * u)));
}

float EasyType::EaseInOutQuint(float t) {
  if (t < 0.5f) return ((((16.0f * t) * t) * t) * t) * t;
  const float u = t - 1.0f;
  // The odd power keeps the sign of u: at t = 0.5 the result is 1 - 16 * 0.03125 = 0.5.
  return 1.0f + u * (u * (u * (u * (16.0f * u))));
}

float EasyType::MatchedLerpType(LerpType lerpType, float t) {
  switch (lerpType) {
    case LerpType::EaseInQuad:
      return EaseInQuad(t);
    case LerpType::EaseOutQuad:
      return EaseOutQuad(t);
    case LerpType::EaseInOutQuad:
      return EaseInOutQuad(t);
    case LerpType::EaseInCubic:
      return EaseInCubic(t);
    case LerpType::EaseOutCubic:
      return EaseOutCubic(t);
    case LerpType::EaseInOutCubic:
      return EaseInOutCubic(t);
    case LerpType::EaseInQuart:
      return EaseInQuart(t);
    case LerpType::EaseOutQuart:
      return EaseOutQuart(t);
    case LerpType::EaseInOutQuart:
      return EaseInOutQuart(t);
    case LerpType::EaseInQuint:
      return EaseInQuint(t);
    case LerpType::EaseOutQuint:
      return EaseOutQuint(t);
    case LerpType::EaseInOutQuint:
      return EaseInOutQuint(t);
    case LerpType::Liner:
    default:
      return t;
  }
}
