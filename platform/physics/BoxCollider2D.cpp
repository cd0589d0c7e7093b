// DEPENDENCIES: Collider2D; the outline becomes a Box2D polygon in Physics2D.
// LIMITATIONS: cannot round its corners or be thinner than Box2D's linear slop (it then has no shape).
#include "platform/physics/BoxCollider2D.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
  RequireNonNegative(size.x, "size.x");
  RequireNonNegative(size.y, "size.y");
  size_ = size;
  NoteChange();
}

void BoxCollider2D::BuildShape(const Affine2D& toBody, ColliderShape& out) const {
  const Vec2 h = size_ * 0.5f;
  const Vec2 c = offset();
  out.kind = ColliderShape::Kind::Polygon;
  out.radius = 0.0f;
  out.points.clear();
  // Counter-clockwise in local space; a mirroring scale is put right by Box2D's hull.
  out.points.push_back(toBody.Apply({c.x - h.x, c.y - h.y}));
  out.points.push_back(toBody.Apply({c.x + h.x, c.y - h.y}));
  out.points.push_back(toBody.Apply({c.x + h.x, c.y + h.y}));
  out.points.push_back(toBody.Apply({c.x - h.x, c.y + h.y}));
}

}  // namespace engine
