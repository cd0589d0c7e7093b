// DEPENDENCIES: Box2D 2.4 (fixtures made and owned by Physics2D); the engine's component lifecycle.
// LIMITATIONS: cannot collide by layer, or be a shape without a world to put it in.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/physics/ColliderShape.h"

class b2Body;
class b2Fixture;

namespace engine {

class Physics2D;
class Rigidbody2D;

// The shape of an object in the physics world. Its component switch (SetEnabled) takes it in
// and out of the world; the object's tag and layer (through gameObject()) are what contacts and
// ray casts read. Sizes are read as stored; in Box2D the shape is stretched by the transform's
// scale (a circle by the larger of its axes). A trigger meets other colliders without pushing
// them and reports the meeting through OnTriggerEnter.
//
// Changes of size, offset, trigger flag, scale or parent reach Box2D before the next step or
// query. Copies (of templates) copy the settings, never the Box2D parts.
class Collider2D : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger) {
    isTrigger_ = isTrigger;
    ++changes_;
  }
  // Moves the shape in the object's local space.
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);

  // Material: mass per unit area (used by auto mass and for the rotational inertia), friction
  // and bounciness (restitution), all not negative.
  float density() const { return density_; }
  void SetDensity(float density);
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The nearest active and enabled Rigidbody2D on this object or an ancestor; null for a
  // collider that is static on its own.
  Rigidbody2D* attachedRigidbody() const;

  // True while Box2D holds a shape for this collider (false off-world, or for a shape too thin
  // to have one).
  bool HasShape() const { return !link_.fixtures.empty(); }

  // The outline in the frame that `toBody` maps the object's local space into.
  virtual void BuildShape(const Affine2D& toBody, ColliderShape& out) const = 0;
  virtual const char* TypeName() const = 0;

  void OnEnable() override;
  void OnDisable() override;

  // Counts every change of a setting that shapes any collider on this thread (size, offset,
  // trigger flag, material, points, radius), so the physics world can tell that none changed.
  static std::uint64_t ChangeCount() { return changes_; }

 protected:
  static void NoteChange() { ++changes_; }
  Collider2D() = default;
  Collider2D(const Collider2D&) = default;

  // Throws std::invalid_argument naming the collider's object when `value` is NaN, infinite or negative.
  void RequireNonNegative(float value, const char* what) const;

 private:
  friend class Physics2D;

  // Box2D state: a copied component starts without any (the copy constructor), while
  // assignment is how the world resets it.
  struct Link {
    std::uint64_t serial = 0;   // registration number in the world; 0 while not registered
    b2Body* body = nullptr;     // the body the fixtures are on
    b2Body* ownBody = nullptr;  // the static body of a collider without a Rigidbody2D
    std::vector<b2Fixture*> fixtures;
    ColliderShape shape;  // what the fixtures were built from
    bool builtTrigger = false;
    float builtDensity = 0.0f, builtFriction = 0.0f, builtBounciness = 0.0f;
    Vec2 ownSyncedPosition{};
    float ownSyncedAngle = 0.0f;
    bool warned = false;
    // Room for one shape is made with the collider (at set-up), not when it joins the world.
    Link() { Reserve(); }
    Link(const Link&) { Reserve(); }
    void Reserve() {
      fixtures.reserve(2);
      shape.points.reserve(8);
    }
    Link& operator=(const Link&) = default;
  };

  static inline thread_local std::uint64_t changes_ = 0;
  bool isTrigger_ = false;
  Vec2 offset_{};
  float density_ = 1.0f;
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;
  Link link_;
};

}  // namespace engine
