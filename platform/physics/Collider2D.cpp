// DEPENDENCIES: Physics2D, which builds and removes this collider's Box2D fixtures.
// LIMITATIONS: cannot act on Box2D by itself; without a world it only keeps its settings.
#include "platform/physics/Collider2D.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

namespace {
// Begins an error message, for example: BoxCollider2D on "Crate": size.x. The caller adds what is
// wrong with the value.
std::string Describe(const Collider2D& c, const char* what) {
  std::string name = c.TypeName();
  name += " on \"";
  name += c.gameObject().name();
  name += "\": ";
  name += what;
  return name;
}
}  // namespace

void Collider2D::RequireNonNegative(float value, const char* what) const {
  // NaN would pass the comparison with zero, so finiteness is tested as well.
  if (!std::isfinite(value) || value < 0.0f)
    throw std::invalid_argument(Describe(*this, what) + " must be finite and not negative, got " +
                                std::to_string(value));
}

void Collider2D::SetOffset(Vec2 offset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
    throw std::invalid_argument(Describe(*this, "offset") + " must be finite");
  offset_ = offset;
  NoteChange();
}

void Collider2D::SetDensity(float density) {
  // Checked before the store, so a refused value leaves both the old setting and the change count
  // as they were.
  RequireNonNegative(density, "density");
  density_ = density;
  NoteChange();
}

void Collider2D::SetFriction(float friction) {
  RequireNonNegative(friction, "friction");
  friction_ = friction;
  NoteChange();
}

void Collider2D::SetBounciness(float bounciness) {
  RequireNonNegative(bounciness, "bounciness");
  bounciness_ = bounciness;
  NoteChange();
}

// The search starts at the collider's own object and climbs, so the nearest usable body wins. An
// inactive or disabled body is passed over and the climb goes on.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    for (const auto& c : o->components())
      if (c->family() == Family::Rigidbody) {
        // The family test above stands in for a dynamic_cast.
        auto* body = static_cast<Rigidbody2D*>(c.get());
        if (body->IsActiveAndEnabled()) return body;
      }
  return nullptr;
}

void Collider2D::OnEnable() {
  if (Physics2D* world = Physics2D::Current()) world->Register(*this);
}

void Collider2D::OnDisable() {
  // A serial of 0 means this collider never joined a world, as when it was enabled while none
  // existed, so there is nothing to take out.
  if (Physics2D* world = Physics2D::Current(); world && link_.serial != 0) world->Unregister(*this);
}

}  // namespace engine
