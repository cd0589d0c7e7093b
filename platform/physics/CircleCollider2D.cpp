// DEPENDENCIES: Collider2D; the outline becomes a Box2D circle in Physics2D.
// LIMITATIONS: cannot become an ellipse: a scale that differs per axis stretches the radius by the larger one.
#include "platform/physics/CircleCollider2D.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  RequireNonNegative(radius, "radius");
  radius_ = radius;
  NoteChange();
}

void CircleCollider2D::BuildShape(const Affine2D& toBody, ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Circle;
  out.points.assign(1, toBody.Apply(offset()));
  out.radius = radius_ * toBody.MaxAxisScale();
}

}  // namespace engine
