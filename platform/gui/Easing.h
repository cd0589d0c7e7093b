#pragma once
// The easing curves of the game: the UI tweens' and the target's turns. Each maps a progress t
// (normally 0..1) to an eased progress with Curve(0) = 0 and Curve(1) = 1; back and elastic
// curves overshoot in between. Single precision, evaluated in the order written in Easing.cpp.

#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InElastic,
  OutElastic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
};

// The curve's formula as it stands: `t` is not clamped, so past the ends a curve may come back
// or overshoot (the caller clamps). The in-out curves switch at t < 0.5, so t = 0.5 is computed
// by their second half.
float Curve(Ease ease, float t);

// `t` is clamped to 0..1 first.
float Evaluate(Ease ease, float t);

}  // namespace engine
