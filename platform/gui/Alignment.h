#pragma once
// Where content sits inside a rectangle: nine positions, used by texts and by layout groups
// for their block of children.

#include <cstdint>

#include "platform/base/Math.h"

namespace engine {

enum class Alignment : std::uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// Fractions of the free space left of and below the content: x 0 (left) .. 1 (right),
// y 0 (bottom) .. 1 (top), as in the UI's y-up space.
constexpr Vec2 AlignmentFractions(Alignment alignment) {
  const int i = static_cast<int>(alignment);
  const int column = i % 3;
  const int row = i / 3;  // 0 upper, 1 middle, 2 lower
  return {static_cast<float>(column) * 0.5f, 1.0f - static_cast<float>(row) * 0.5f};
}

}  // namespace engine
