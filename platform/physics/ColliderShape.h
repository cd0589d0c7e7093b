// DEPENDENCIES: nothing but the engine's value types; Physics2D turns these outlines into Box2D shapes.
// LIMITATIONS: cannot describe shapes other than convex polygons, circles and chains of segments.
#pragma once

#include <vector>

#include "platform/base/Math.h"

namespace engine {

// A 2D affine map (2x2 matrix and translation): a collider's local space in its body's frame.
struct Affine2D {
  float m00 = 1.0f, m01 = 0.0f;
  float m10 = 0.0f, m11 = 1.0f;
  Vec2 t{};

  Vec2 Apply(Vec2 p) const { return {m00 * p.x + m01 * p.y + t.x, m10 * p.x + m11 * p.y + t.y}; }
  // This map after `inner`: (this * inner)(p) = this(inner(p)).
  Affine2D operator*(const Affine2D& inner) const {
    Affine2D r;
    r.m00 = m00 * inner.m00 + m01 * inner.m10;
    r.m01 = m00 * inner.m01 + m01 * inner.m11;
    r.m10 = m10 * inner.m00 + m11 * inner.m10;
    r.m11 = m10 * inner.m01 + m11 * inner.m11;
    r.t = Apply(inner.t);
    return r;
  }
  // The largest stretch along the local axes (a circle's radius grows by it).
  float MaxAxisScale() const {
    const float sx = Vec2{m00, m10}.Length();
    const float sy = Vec2{m01, m11}.Length();
    return sx > sy ? sx : sy;
  }
  static Affine2D Scale(Vec2 s) {
    Affine2D a;
    a.m00 = s.x;
    a.m11 = s.y;
    return a;
  }
  // Scale, then rotate by `degrees`, then move by `translation` (a transform's local map).
  static Affine2D TRS(Vec2 translation, float degrees, Vec2 scale) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    Affine2D a;
    a.m00 = c * scale.x;
    a.m01 = -s * scale.y;
    a.m10 = s * scale.x;
    a.m11 = c * scale.y;
    a.t = translation;
    return a;
  }
};

// A collider's outline in its body's frame, as the world builds Box2D shapes from it.
struct ColliderShape {
  enum class Kind { None, Polygon, Circle, Chain };
  Kind kind = Kind::None;
  std::vector<Vec2> points;  // polygon corners (convex), the circle's centre, or the chain's points
  float radius = 0.0f;       // circles only

  bool operator==(const ColliderShape&) const = default;
};

}  // namespace engine
