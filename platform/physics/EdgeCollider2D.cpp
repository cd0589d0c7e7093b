// DEPENDENCIES: Collider2D; each segment becomes a two-sided Box2D edge in Physics2D.
// LIMITATIONS: cannot enclose an area: it is a line, so nothing is ever inside it.
#include "platform/physics/EdgeCollider2D.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/GameObject.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  const std::string where = std::string("EdgeCollider2D on \"") + gameObject().name() + "\": points";
  if (points.size() < 2)
    throw std::invalid_argument(where + " need at least two entries, got " + std::to_string(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i)
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
      throw std::invalid_argument(where + "[" + std::to_string(i) + "] must be finite");
  points_ = std::move(points);
  NoteChange();
}

void EdgeCollider2D::BuildShape(const Affine2D& toBody, ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Chain;
  out.radius = 0.0f;
  out.points.clear();
  for (Vec2 p : points_) out.points.push_back(toBody.Apply(p + offset()));
}

}  // namespace engine
