// Rigid bodies: switching body types at run time, gravity scale, impulses at the centre, at a
// point and about the centre, forces over a step, mass, and contact with the ground.

#include <gtest/gtest.h>
#include <string>

#include "PhysicsFixture.h"

namespace {

using engine::ForceMode2D;
using engine::Physics2D;
using engine::RigidbodyType2D;
using engine::Vec2;

constexpr float kDt = engine::kFixedDeltaTime;
constexpr float kG = -9.81f;

class Rigidbody : public testing_support::PhysicsFixture {};

TEST_F(Rigidbody, KinematicBodySwitchedToDynamicFallsByItsGravityScale) {
  for (const float scale : {1.0f, 2.0f, 0.0f, -0.5f}) {
    SCOPED_TRACE("gravity scale " + std::to_string(scale));
    auto* o = Object("Piece", {0.0f, 10.0f});
    auto* body = Body(o, RigidbodyType2D::Kinematic);
    Box(o, {0.5f, 0.5f});
    body->SetGravityScale(scale);
    Steps(5);
    EXPECT_EQ(o->transform().position().y, 10.0f);
    EXPECT_EQ(body->velocity(), (Vec2{0.0f, 0.0f}));

    body->SetBodyType(RigidbodyType2D::Dynamic);
    constexpr int n = 10;
    Steps(n);
    // Box2D integrates the velocity first, then the position with the new velocity.
    EXPECT_NEAR(body->velocity().y, kG * scale * kDt * n, 1e-4f);
    EXPECT_NEAR(o->transform().position().y, 10.0f + kG * scale * kDt * kDt * n * (n + 1) / 2.0f, 1e-4f);
    EXPECT_EQ(o->transform().position().x, 0.0f);
    EXPECT_EQ(body->position(), o->transform().position().xy());

    // Made static it stops where it is.
    body->SetBodyType(RigidbodyType2D::Static);
    const float y = o->transform().position().y;
    Steps(3);
    EXPECT_EQ(body->velocity(), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(o->transform().position().y, y);
    engine::DestroyImmediate(o);
  }
}

TEST_F(Rigidbody, AKinematicBodyWithAVelocityMovesByItWhenNoDynamicBodyIsAround) {
  // With nothing dynamic in the world the step still moves a kinematic body by its velocity,
  // and stops moving it once the velocity is taken away.
  auto* platform = Object("Platform", {0.0f, 0.0f});
  Box(platform, {1.0f, 0.2f}, true);
  auto* body = Body(platform, RigidbodyType2D::Kinematic);
  body->SetVelocity({2.0f, 0.0f});
  body->SetAngularVelocity(90.0f);
  Steps(10);
  EXPECT_NEAR(platform->transform().position().x, 20 * kDt, 1e-4f);
  EXPECT_NEAR(platform->transform().rotationZ(), 900 * kDt, 1e-3f);
  body->SetVelocity({0.0f, 0.0f});
  body->SetAngularVelocity(0.0f);
  Steps(10);
  EXPECT_NEAR(platform->transform().position().x, 20 * kDt, 1e-4f);
  EXPECT_NEAR(platform->transform().rotationZ(), 900 * kDt, 1e-3f);
}

TEST_F(Rigidbody, ImpulsesChangeVelocityAndSpinAtOnce) {
  auto* o = Object("Knife", {1.0f, 2.0f});
  auto* body = Body(o, RigidbodyType2D::Dynamic);
  Box(o, {1.0f, 1.0f});
  body->SetGravityScale(0.0f);
  body->SetAngularDrag(0.0f);
  body->SetMass(2.0f);
  EXPECT_FLOAT_EQ(body->mass(), 2.0f);
  // A unit square of mass 2 about its centre: m (w^2 + h^2) / 12.
  const float inertia = 2.0f * 2.0f / 12.0f;
  Physics2D::SyncTransforms();
  EXPECT_NEAR(body->inertia(), inertia, 1e-5f);

  body->AddForce({4.0f, 0.0f}, ForceMode2D::Impulse);
  EXPECT_NEAR(body->velocity().x, 2.0f, 1e-5f);
  EXPECT_EQ(body->angularVelocity(), 0.0f);

  // At a point one unit right of the centre, straight up: a push up and a counter-clockwise spin.
  body->AddForceAtPosition({0.0f, 2.0f}, {2.0f, 2.0f}, ForceMode2D::Impulse);
  EXPECT_NEAR(body->velocity().y, 1.0f, 1e-5f);
  EXPECT_NEAR(body->angularVelocity(), 2.0f / inertia * engine::kRadToDeg, 1e-2f);

  // An angular impulse of 5 (clockwise when negative).
  body->AddTorque(-5.0f, ForceMode2D::Impulse);
  const float spin = (2.0f - 5.0f) / inertia * engine::kRadToDeg;
  EXPECT_NEAR(body->angularVelocity(), spin, 1e-2f);

  // One step moves and turns the transform by what the velocities say.
  Steps(1);
  EXPECT_NEAR(o->transform().position().x, 1.0f + 2.0f * kDt, 1e-5f);
  EXPECT_NEAR(o->transform().position().y, 2.0f + 1.0f * kDt, 1e-5f);
  EXPECT_NEAR(o->transform().rotationZ(), engine::NormalizedAngles({0.0f, 0.0f, spin * kDt}).z, 1e-3f);

  // A force acts over the next step only: mass times acceleration.
  body->SetVelocity({0.0f, 0.0f});
  body->SetAngularVelocity(0.0f);
  body->AddForce({3.0f, 0.0f});
  body->AddTorque(1.0f);
  Steps(1);
  EXPECT_NEAR(body->velocity().x, 3.0f / 2.0f * kDt, 1e-5f);
  EXPECT_NEAR(body->angularVelocity(), 1.0f / inertia * kDt * engine::kRadToDeg, 1e-3f);
  Steps(1);
  EXPECT_NEAR(body->velocity().x, 3.0f / 2.0f * kDt, 1e-5f);
}

TEST_F(Rigidbody, ASetInertiaDecidesTheSpinWhateverTheShape) {
  struct Case {
    const char* name;
    bool withBox;    // a 0.2 x 0.6 box off the centre, or no shape at all
    float inertia;   // set; 0 leaves it to the shapes
    float expected;  // about the centre of mass
  };
  const float boxInertia = (0.2f * 0.2f + 0.6f * 0.6f) / 12.0f;
  const Case cases[] = {
      {"from the box", true, 0.0f, boxInertia},
      {"set over the box", true, 0.6f, 0.6f},
      {"set without shapes", false, 0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* o = Object("Knife", {0.0f, 0.0f});
    auto* body = Body(o, RigidbodyType2D::Dynamic);
    if (c.withBox) Box(o, {0.2f, 0.6f})->SetOffset({0.0f, -0.55f});
    body->SetGravityScale(0.0f);
    body->SetAngularDrag(0.0f);
    body->SetInertia(c.inertia);
    Physics2D::SyncTransforms();
    EXPECT_NEAR(body->inertia(), c.expected, 1e-5f);
    // The set inertia survives a change of body type (Box2D recomputes the mass then).
    body->SetBodyType(RigidbodyType2D::Kinematic);
    body->SetBodyType(RigidbodyType2D::Dynamic);
    body->AddTorque(10.0f, ForceMode2D::Impulse);
    EXPECT_NEAR(body->angularVelocity(), 10.0f / c.expected * engine::kRadToDeg, 0.5f);
    engine::DestroyImmediate(o);
  }
  auto* o = Object("Bad", {0.0f, 0.0f});
  EXPECT_THROW(Body(o, RigidbodyType2D::Dynamic)->SetInertia(-1.0f), std::invalid_argument);
}

TEST_F(Rigidbody, BodiesThatAreNotDynamicIgnoreImpulses) {
  for (const auto type : {RigidbodyType2D::Kinematic, RigidbodyType2D::Static}) {
    auto* o = Object("Stuck", {0.0f, 0.0f});
    auto* body = Body(o, type);
    Box(o, {0.2f, 1.2f});
    body->AddForce({5.0f, 0.0f}, ForceMode2D::Impulse);
    body->AddForceAtPosition({0.0f, 5.0f}, {1.0f, 0.0f}, ForceMode2D::Impulse);
    body->AddTorque(5.0f, ForceMode2D::Impulse);
    Steps(2);
    EXPECT_EQ(body->velocity(), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(body->angularVelocity(), 0.0f);
    EXPECT_EQ(o->transform().position(), (engine::Vec3{0.0f, 0.0f, 0.0f}));
    engine::DestroyImmediate(o);
  }
}

TEST_F(Rigidbody, StuckKnifeThrownOffFliesOutwardsSpinning) {
  // How a knife leaves the target at the end of a stage: detached keeping its world pose,
  // collider off, made dynamic, pushed from the target's centre and spun.
  auto* target = Object("Target", {0.0f, 2.0f});
  Circle(target, 1.0f);
  auto* knife = Object("Knife", {1.5f, 2.0f}, target);
  knife->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  auto* body = Body(knife, RigidbodyType2D::Kinematic);
  auto* box = Box(knife, {0.2f, 1.2f});
  target->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});  // the knife now sits above the target
  Steps(1);
  ASSERT_NEAR(body->position().y, 3.5f, 1e-4f);
  ASSERT_NEAR(body->rotation(), 180.0f, 1e-3f);

  knife->transform().SetParent(nullptr);
  box->SetEnabled(false);
  body->SetBodyType(RigidbodyType2D::Dynamic);
  const Vec2 direction = (knife->transform().position().xy() - target->transform().position().xy()).Normalized();
  body->AddForceAtPosition(direction * 8.0f, target->transform().position().xy(), ForceMode2D::Impulse);
  body->AddTorque(7.0f, ForceMode2D::Impulse);
  EXPECT_NEAR(body->velocity().y, 8.0f, 1e-3f);  // mass 1
  EXPECT_GT(body->angularVelocity(), 0.0f);
  Steps(10);
  EXPECT_GT(knife->transform().position().y, 3.5f + 1.0f);
  EXPECT_NEAR(knife->transform().position().x, 0.0f, 1e-3f);
  EXPECT_GT(body->rotation(), 180.0f);  // spun on, anticlockwise (the transform reads it back normalised)
}

TEST_F(Rigidbody, MassFromShapesOrAsSet) {
  auto* o = Object("Coin", {0.0f, 0.0f});
  auto* body = Body(o, RigidbodyType2D::Dynamic);
  auto* box = Box(o, {1.0f, 2.0f});
  o->transform().SetLocalScale({2.0f, 1.0f, 1.0f});
  Physics2D::SyncTransforms();
  EXPECT_FLOAT_EQ(body->mass(), 1.0f);  // the default set mass
  body->SetUseAutoMass(true);
  EXPECT_FLOAT_EQ(body->mass(), 4.0f);  // area 2 x 2, density 1
  box->SetDensity(0.5f);
  Physics2D::SyncTransforms();
  EXPECT_FLOAT_EQ(body->mass(), 2.0f);
  body->SetUseAutoMass(false);
  body->SetMass(3.0f);
  EXPECT_FLOAT_EQ(body->mass(), 3.0f);
  // Switching type keeps the set mass (Box2D would compute its own).
  body->SetBodyType(RigidbodyType2D::Kinematic);
  body->SetBodyType(RigidbodyType2D::Dynamic);
  EXPECT_FLOAT_EQ(body->mass(), 3.0f);

  EXPECT_THROW(body->SetMass(0.0f), std::invalid_argument);
  EXPECT_THROW(body->SetVelocity({std::nanf(""), 0.0f}), std::invalid_argument);
  EXPECT_THROW(box->SetSize({-1.0f, 1.0f}), std::invalid_argument);
}

TEST_F(Rigidbody, DynamicBodyComesToRestOnAnEdge) {
  auto* ground = Object("Ground", {0.0f, 0.0f});
  ground->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-5.0f, 0.0f}, {5.0f, 0.0f}});
  auto* piece = Object("Piece", {0.0f, 3.0f});
  auto* body = Body(piece, RigidbodyType2D::Dynamic);
  Box(piece, {1.0f, 1.0f});
  Steps(150);
  EXPECT_NEAR(piece->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f);
}

TEST_F(Rigidbody, KinematicBodyMovedByPositionPushesADynamicOneThatFellAsleep) {
  auto* ground = Object("Ground", {0.0f, 0.0f});
  ground->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-5.0f, 0.0f}, {5.0f, 0.0f}});
  auto* piece = Object("Piece", {0.0f, 0.5f});
  Body(piece, RigidbodyType2D::Dynamic);
  Box(piece, {1.0f, 1.0f});
  auto* pusher = Object("Pusher", {-3.0f, 0.5f});
  Body(pusher, RigidbodyType2D::Kinematic);
  Box(pusher, {1.0f, 1.0f});
  Steps(100);  // both at rest long enough for Box2D to put them to sleep
  for (int i = 1; i <= 50; ++i) {
    pusher->transform().SetPosition(Vec2{-3.0f + 0.05f * static_cast<float>(i), 0.5f});
    Steps(1);
  }
  // The pusher's right side reached x = 0; the piece was shoved along in front of it.
  EXPECT_GT(piece->transform().position().x, 0.4f) << piece->transform().position().x;
}

}  // namespace
