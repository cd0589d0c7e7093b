// DEPENDENCIES: Collider2D (Box2D 2.4 polygon shapes made by Physics2D).
// LIMITATIONS: cannot round its corners or be thinner than Box2D's linear slop (it then has no shape).
#pragma once

#include "platform/physics/Collider2D.h"

namespace engine {

// A rectangle of `size` (as stored, before scale) centred at the offset in the object's space.
class BoxCollider2D final : public Collider2D {
 public:
  BoxCollider2D() = default;
  BoxCollider2D(const BoxCollider2D&) = default;

  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);  // both parts finite and not negative

  void BuildShape(const Affine2D& toBody, ColliderShape& out) const override;
  const char* TypeName() const override { return "BoxCollider2D"; }

 private:
  Vec2 size_{1.0f, 1.0f};
};

}  // namespace engine
