#pragma once
// A 2D affine map (linear part and translation). The UI composes one per element, from its
// own space (canvas units, y up) to output pixels (y down), to draw and to hit-test with the
// inverse.

#include <cmath>

#include "platform/base/Math.h"

namespace engine {

struct Affine2 {
  // p' = (a x + c y + tx, b x + d y + ty): (a, b) is the image of the x axis, (c, d) of y.
  float a = 1.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 1.0f;
  float tx = 0.0f;
  float ty = 0.0f;

  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Applies `inner` first, then this.
  constexpr Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  constexpr float Determinant() const { return a * d - b * c; }

  // False (and `out` untouched) when the map squashes the plane, e.g. a scale of 0.
  bool Invert(Affine2& out) const {
    const float det = Determinant();
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
  }

  static constexpr Affine2 Translation(Vec2 t) { return {1.0f, 0.0f, 0.0f, 1.0f, t.x, t.y}; }
  static constexpr Affine2 Scale(Vec2 s) { return {s.x, 0.0f, 0.0f, s.y, 0.0f, 0.0f}; }
  // Counter-clockwise by `degrees` in a y-up space.
  static Affine2 Rotation(float degrees) {
    if (degrees == 0.0f) return {};
    const float r = degrees * kDegToRad;
    const float cs = std::cos(r);
    const float sn = std::sin(r);
    return {cs, sn, -sn, cs, 0.0f, 0.0f};
  }
};

}  // namespace engine
