// DEPENDENCIES: Box2D 2.4 (b2Body) through the body Physics2D makes for this component.
// LIMITATIONS: cannot act on Box2D by itself; without a world it only keeps its settings, and forces are dropped.
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics2D.h"

namespace engine {

namespace {

b2BodyType ToBox2D(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic:
      return b2_dynamicBody;
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
  }
  return b2_staticBody;
}

void Require(bool ok, const Rigidbody2D& body, const char* what, float value) {
  if (!ok)
    throw std::invalid_argument("Rigidbody2D on \"" + body.gameObject().name() + "\": " + what + ", got " +
                                std::to_string(value));
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (bodyType_ == type) return;
  bodyType_ = type;
  if (!link_.body) return;
  link_.body->SetType(ToBox2D(type));
  // Box2D recomputes the mass from the shapes on a type change; put the set mass back.
  ApplyMass();
}

Vec2 Rigidbody2D::velocity() const {
  if (!link_.body) return velocity_;
  const b2Vec2 v = link_.body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (!Finite(velocity))
    throw std::invalid_argument("Rigidbody2D on \"" + gameObject().name() + "\": velocity must be finite");
  velocity_ = velocity;
  if (link_.body) link_.body->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::angularVelocity() const {
  if (!link_.body) return angularVelocity_;
  return link_.body->GetAngularVelocity() * kRadToDeg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  Require(std::isfinite(degreesPerSecond), *this, "angular velocity must be finite", degreesPerSecond);
  angularVelocity_ = degreesPerSecond;
  if (link_.body) link_.body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::SetGravityScale(float scale) {
  Require(std::isfinite(scale), *this, "gravity scale must be finite", scale);
  gravityScale_ = scale;
  if (link_.body) link_.body->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
  Require(std::isfinite(drag) && drag >= 0.0f, *this, "drag must be finite and not negative", drag);
  drag_ = drag;
  if (link_.body) link_.body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  Require(std::isfinite(drag) && drag >= 0.0f, *this, "angular drag must be finite and not negative", drag);
  angularDrag_ = drag;
  if (link_.body) link_.body->SetAngularDamping(drag);
}

float Rigidbody2D::mass() const {
  if (link_.body && link_.body->GetType() == b2_dynamicBody) return link_.body->GetMass();
  return mass_;
}

void Rigidbody2D::SetMass(float mass) {
  Require(std::isfinite(mass) && mass > 0.0f, *this, "mass must be positive and finite", mass);
  mass_ = mass;
  if (link_.body) ApplyMass();
}

void Rigidbody2D::SetInertia(float inertia) {
  Require(std::isfinite(inertia) && inertia >= 0.0f, *this, "inertia must be finite and not negative", inertia);
  inertia_ = inertia;
  if (link_.body) ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool useAutoMass) {
  useAutoMass_ = useAutoMass;
  if (link_.body) ApplyMass();
}

float Rigidbody2D::inertia() const {
  if (!link_.body) return 0.0f;
  // Box2D's GetInertia is about the body origin; the common engines give it about the centre.
  const b2Vec2 c = link_.body->GetLocalCenter();
  return link_.body->GetInertia() - link_.body->GetMass() * b2Dot(c, c);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  if (link_.body) link_.body->SetEnabled(simulated);
}

Vec2 Rigidbody2D::position() const {
  if (!link_.body) return transform().position().xy();
  const b2Vec2 p = link_.body->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  if (!link_.body) return transform().rotationZ();
  return link_.body->GetAngle() * kRadToDeg;
}

void Rigidbody2D::ApplyMass() {
  b2Body* body = link_.body;
  link_.massDirty = false;
  // The shapes' own mass, centre and inertia (Box2D gives shapes mass only while the body is
  // dynamic, and edges none at all, so it is summed here for every body type).
  float shapeMass = 0.0f;
  float shapeI = 0.0f;  // about the body origin
  b2Vec2 centre(0.0f, 0.0f);
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    b2MassData part;
    f->GetMassData(&part);
    shapeMass += part.mass;
    centre += part.mass * part.center;
    shapeI += part.I;
  }
  float centreI = 0.0f;
  if (shapeMass > 0.0f) {
    centre *= 1.0f / shapeMass;
    centreI = shapeI - shapeMass * b2Dot(centre, centre);
  }
  // A body that loses its shapes (a collider switched off before a throw) keeps turning like
  // it did with them; one that never had any turns like a disk of radius 0.5.
  constexpr float kShapelessInertiaPerMass = 0.125f;
  if (centreI > 0.0f) link_.inertiaPerMass = centreI / shapeMass;
  if (body->GetType() != b2_dynamicBody) return;
  b2MassData data;
  data.mass = useAutoMass_ ? (shapeMass > 0.0f ? shapeMass : 1.0f) : mass_;
  data.center = shapeMass > 0.0f ? centre : b2Vec2(0.0f, 0.0f);
  const float perMass = link_.inertiaPerMass > 0.0f ? link_.inertiaPerMass : kShapelessInertiaPerMass;
  const float aboutCentre = inertia_ > 0.0f ? inertia_ : perMass * data.mass;
  data.I = aboutCentre + data.mass * b2Dot(data.center, data.center);
  body->SetMassData(&data);
}

b2Body* Rigidbody2D::BodyForImpulse(const char* operation) {
  // Shapes and pose must be current: the mass, the inertia and the lever arm depend on them.
  Physics2D::SyncTransforms();
  if (!link_.body) {
    LogWarning(std::string("Rigidbody2D on \"") + gameObject().name() + "\": " + operation +
               " ignored, the body is not in a physics world (inactive, disabled or no Physics2D)");
    return nullptr;
  }
  return link_.body;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!Finite(force))
    throw std::invalid_argument("Rigidbody2D on \"" + gameObject().name() + "\": force must be finite");
  b2Body* body = BodyForImpulse("AddForce");
  if (!body) return;
  if (mode == ForceMode2D::Impulse)
    body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  else
    body->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 point, ForceMode2D mode) {
  if (!Finite(force) || !Finite(point))
    throw std::invalid_argument("Rigidbody2D on \"" + gameObject().name() + "\": force and point must be finite");
  b2Body* body = BodyForImpulse("AddForceAtPosition");
  if (!body) return;
  if (mode == ForceMode2D::Impulse)
    body->ApplyLinearImpulse({force.x, force.y}, {point.x, point.y}, true);
  else
    body->ApplyForce({force.x, force.y}, {point.x, point.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  Require(std::isfinite(torque), *this, "torque must be finite", torque);
  b2Body* body = BodyForImpulse("AddTorque");
  if (!body) return;
  if (mode == ForceMode2D::Impulse)
    body->ApplyAngularImpulse(torque, true);
  else
    body->ApplyTorque(torque, true);
}

void Rigidbody2D::OnEnable() {
  if (Physics2D* world = Physics2D::Current()) world->Register(*this);
}

void Rigidbody2D::OnDisable() {
  if (Physics2D* world = Physics2D::Current(); world && link_.registered) world->Unregister(*this);
}

}  // namespace engine
