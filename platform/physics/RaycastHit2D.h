// DEPENDENCIES: nothing but the engine's value types; filled in by Physics2D::Raycast from Box2D.
// LIMITATIONS: cannot keep its pointers alive; they are valid while the hit objects live.
#pragma once

#include "platform/base/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// What a ray cast found: the nearest collider along the ray. To hold on to the collider across
// frames, keep a Handle<Collider2D> made from `collider`; the raw pointers are not checked.
struct RaycastHit2D {
  Vec2 point{};           // where the ray meets the collider's surface (the origin when it starts inside)
  Vec2 normal{};          // surface normal there, unit length (opposite the ray when it starts inside)
  float distance = 0.0f;  // from the origin to `point`
  float fraction = 0.0f;  // distance as a share of the ray's length
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // the body the collider is attached to, if any
  Transform* transform = nullptr;    // the transform of the collider's own object
};

}  // namespace engine
