// DEPENDENCIES: Collider2D (Box2D 2.4 circle shapes made by Physics2D).
// LIMITATIONS: cannot become an ellipse: a scale that differs per axis stretches the radius by the larger one.
#pragma once

#include "platform/physics/Collider2D.h"

namespace engine {

// A circle of `radius` (as stored, before scale) around the offset in the object's space.
class CircleCollider2D final : public Collider2D {
 public:
  CircleCollider2D() = default;
  CircleCollider2D(const CircleCollider2D&) = default;

  float radius() const { return radius_; }
  void SetRadius(float radius);  // finite and not negative

  void BuildShape(const Affine2D& toBody, ColliderShape& out) const override;
  const char* TypeName() const override { return "CircleCollider2D"; }

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
