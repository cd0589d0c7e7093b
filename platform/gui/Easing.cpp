/*
 * Computes eased progress with one closed formula per curve; Evaluate clamps the progress and
 * hands it to Curve, which keeps no state. Out curves are written in u, which is 0 at the end, so
 * they land on exactly 1.
 */
#include "platform/gui/Easing.h"

#include <cmath>

#include "platform/base/Math.h"

namespace engine {

namespace {
constexpr float kBack = 1.70158f;
// A third of a full turn per unit: with t multiplied by 10, the elastic sine repeats every 0.3 of
// t.
constexpr float kElastic = 2.0f * 3.14159265358979323846f / 3.0f;
}  // namespace

float Curve(Ease ease, float t) {
  // u is t - 1 throughout.
  const float u = t - 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return (2.0f - t) * t;
    case Ease::InOutQuad:
      return t < 0.5f ? (t + t) * t : -1.0f + (4.0f - (t + t)) * t;
    case Ease::InCubic:
      return (t * t) * t;
    case Ease::OutCubic:
      return 1.0f + u * (u * u);
    case Ease::InOutCubic: {
      if (t < 0.5f) return ((4.0f * t) * t) * t;
      // v is 2u, so this is 1 + 4u³: t = 0.75 gives 0.9375.
      const float v = (t + t) - 2.0f;
      return 1.0f + v * (u * v);
    }
    case Ease::InQuart:
      return ((t * t) * t) * t;
    case Ease::OutQuart:
      return 1.0f - u * (u * (u * u));
    case Ease::InOutQuart:
      if (t < 0.5f) return (((8.0f * t) * t) * t) * t;
      return 1.0f + u * (u * (u * (-8.0f * u)));
    case Ease::InQuint:
      return (((t * t) * t) * t) * t;
    case Ease::OutQuint:
      return 1.0f + u * (u * (u * (u * u)));
    case Ease::InOutQuint:
      if (t < 0.5f) return ((((16.0f * t) * t) * t) * t) * t;
      return 1.0f + u * (u * (u * (u * (16.0f * u))));
    case Ease::InBack:
      // Dips below 0 first: t = 0.5 gives about -0.088.
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    case Ease::InElastic:
      // The formula alone would miss 0 at the start by about 0.0005, so both ends are returned as
      // they are.
      if (t == 0.0f || t == 1.0f) return t;
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
    case Ease::OutElastic:
      if (t == 0.0f || t == 1.0f) return t;
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
  }
  return t;
}

float Evaluate(Ease ease, float t) { return Curve(ease, Clamp01(t)); }

}  // namespace engine
