// DEPENDENCIES: Box2D 2.4 (a b2Body made and owned by Physics2D); the engine's component lifecycle.
// LIMITATIONS: cannot move without a Physics2D world, take joints, or interpolate between fixed steps.
#pragma once

#include "platform/base/Math.h"
#include "platform/engine/Component.h"

class b2Body;

namespace engine {

class Physics2D;

// Static bodies never move by physics, kinematic ones move only by their velocity, dynamic
// ones by forces, gravity and collisions. Static and kinematic bodies follow their transform.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Force: applied over the next fixed step (mass times acceleration). Impulse: changes the
// velocity at once (mass times velocity change).
enum class ForceMode2D { Force, Impulse };

// The physics body of an object: its colliders and those of its body-less descendants move
// with it. The Box2D body is made when the component is enabled on an active object in a
// world and removed when it is disabled or destroyed; settings made before that are kept and
// applied then. Copies (of templates) copy the settings, never the Box2D body.
//
// Angles are degrees and angular velocities degrees per second, like the transforms; a torque
// impulse is in mass times radians per second (Box2D's unit), as in the common engines.
class Rigidbody2D final : public Component {
 public:
  Rigidbody2D() : Component(Family::Rigidbody) {}
  Rigidbody2D(const Rigidbody2D&) = default;

  RigidbodyType2D bodyType() const { return bodyType_; }
  // May be switched at any time; a dynamic body keeps its velocity, a static one stops.
  void SetBodyType(RigidbodyType2D type);

  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void SetAngularVelocity(float degreesPerSecond);

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Slowing of linear and angular motion per second (Box2D's damping); must not be negative.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  // With auto mass the mass is the colliders' area times their density; otherwise it is the
  // set mass (1 unless set), spread over the colliders' shapes for the rotational inertia. A
  // body without shapes of any area (colliders off, or edges only) keeps the inertia of its
  // last shapes, or turns like a disk of radius 0.5 if it never had any.
  float mass() const;
  void SetMass(float mass);  // must be positive and finite
  bool useAutoMass() const { return useAutoMass_; }
  void SetUseAutoMass(bool useAutoMass);
  // Rotational inertia about the centre of mass (0 for a body without shapes or not dynamic).
  float inertia() const;
  // A set inertia (positive) replaces the one spread from the colliders, so how fast a body
  // spins under an angular impulse can be chosen apart from its shape; 0 goes back to the
  // colliders'. Must be finite and not negative.
  float setInertia() const { return inertia_; }
  void SetInertia(float inertia);

  // A body that is not simulated takes part in nothing: no motion, no contacts, no ray casts.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  // Position and angle of the body in the world as Box2D has it (the transform's otherwise).
  Vec2 position() const;
  float rotation() const;

  // Forces and impulses act only on dynamic bodies that are in the world; on others they are
  // ignored, as in the common engines. `point` is a world point.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 point, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  // True while a Box2D body exists for this component.
  bool IsInWorld() const { return link_.body != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2D;

  // Box2D state: a copied component starts without any (the copy constructor), while
  // assignment is how the world resets it.
  struct Link {
    b2Body* body = nullptr;
    bool registered = false;
    bool massDirty = false;
    Vec2 syncedPosition{};  // transform pose at the last push or write-back
    float syncedAngle = 0.0f;
    Vec2 stepPosition{};  // Box2D pose before the step, to see whether the step moved it
    float stepAngle = 0.0f;
    float inertiaPerMass = 0.0f;  // of the last shapes with an area; 0 before any
    Link() = default;
    Link(const Link&) {}
    Link& operator=(const Link&) = default;
  };

  b2Body* BodyForImpulse(const char* operation);
  void ApplyMass();

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  Vec2 velocity_{};
  float angularVelocity_ = 0.0f;
  float gravityScale_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float mass_ = 1.0f;
  float inertia_ = 0.0f;  // 0: from the colliders
  bool useAutoMass_ = false;
  bool simulated_ = true;
  Link link_;
};

}  // namespace engine
