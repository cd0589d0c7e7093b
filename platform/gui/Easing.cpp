/*
 * Computes each easing curve directly from the clamped progress, without any state; progress
 * outside 0..1 gives the value at the nearer end.
 */
#include "platform/gui/Easing.h"

#include <cmath>

#include "platform/base/Math.h"

namespace engine {

namespace {
// Sets how far the back curves overshoot: OutBack peaks at about 1.1 near t = 0.58.
constexpr float kBack = 1.70158f;
// With t * 10 in the sine, one full wave takes 0.3 of the progress.
constexpr float kElastic = 2.0f * 3.14159265358979323846f / 3.0f;
}  // namespace

float Evaluate(Ease ease, float t) {
  t = Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InElastic:
      // The formula misses the end slightly, giving about -0.0005 at t = 0, so both ends are
      // returned exactly.
      if (t == 0.0f || t == 1.0f) return t;
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
    case Ease::OutElastic:
      if (t == 0.0f || t == 1.0f) return t;
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
  }
  return t;
}

}  // namespace engine
