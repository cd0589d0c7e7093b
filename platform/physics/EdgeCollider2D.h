// DEPENDENCIES: Collider2D (Box2D 2.4 two-sided edge shapes made by Physics2D, one per segment).
// LIMITATIONS: cannot enclose an area: it is a line, so nothing is ever inside it.
#pragma once

#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

// An open chain of line segments through `points` (object space, shifted by the offset).
class EdgeCollider2D final : public Collider2D {
 public:
  EdgeCollider2D() = default;
  EdgeCollider2D(const EdgeCollider2D&) = default;

  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);  // at least two finite points

  void BuildShape(const Affine2D& toBody, ColliderShape& out) const override;
  const char* TypeName() const override { return "EdgeCollider2D"; }

 private:
  std::vector<Vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace engine
