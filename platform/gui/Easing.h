#pragma once
// The small set of easing curves the UI tweens use. Each maps progress 0..1 to eased progress
// with Ease(0) = 0 and Ease(1) = 1; back and elastic curves overshoot in between.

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
};

// `t` is clamped to 0..1 first.
float Evaluate(Ease ease, float t);

}  // namespace engine
