// Bodies and colliders follow their objects: the world's own life, templates and copies,
// deactivation and switching off, and scene loads.

#include <gtest/gtest.h>
#include <stdexcept>

#include "PhysicsFixture.h"
#include "platform/engine/Scene.h"

namespace {

using engine::GameObject;
using engine::Physics2D;
using engine::RigidbodyType2D;
using engine::Vec2;

class PhysicsLifecycle : public testing_support::PhysicsFixture {};

constexpr Vec2 kUp{0.0f, 1.0f};

GameObject* HitAbove(Vec2 origin) {
  const auto hit = Physics2D::Raycast(origin, kUp, 10.0f);
  return hit ? &hit->collider->gameObject() : nullptr;
}

TEST_F(PhysicsLifecycle, TemplatesHaveNoBodiesAndEveryCopyGetsItsOwn) {
  auto* knife = engine::GameObject::CreateTemplate("Knife");
  knife->transform().SetPosition(Vec2{0.0f, 2.0f});
  Body(knife, RigidbodyType2D::Dynamic)->SetGravityScale(0.0f);
  Box(knife, {0.2f, 1.2f});
  Box(Object("Tip", {0.0f, 3.0f}, knife), {0.1f, 0.1f});
  Steps(2);
  EXPECT_EQ(physics->BodyCount(), 0);
  EXPECT_EQ(HitAbove({0.0f, 0.0f}), nullptr);
  EXPECT_FALSE(knife->GetComponent<engine::Rigidbody2D>()->IsInWorld());

  auto* a = engine::Instantiate(*knife, Vec2{-1.0f, 2.0f}, 0.0f);
  auto* b = engine::Instantiate(*knife, Vec2{1.0f, 2.0f}, 0.0f);
  EXPECT_EQ(physics->BodyCount(), 2);  // the tips are shapes of their copy's body
  EXPECT_EQ(HitAbove({-1.0f, 0.0f}), a);
  EXPECT_EQ(HitAbove({1.0f, 0.0f}), b);
  EXPECT_EQ(HitAbove({-1.0f, 2.7f}), a->FindChild("Tip"));

  a->GetComponent<engine::Rigidbody2D>()->AddForce({0.0f, 1.0f}, engine::ForceMode2D::Impulse);
  Steps(5);
  EXPECT_GT(a->transform().position().y, 2.0f);
  EXPECT_EQ(b->transform().position().y, 2.0f);
  EXPECT_EQ(knife->transform().position().y, 2.0f);

  // An inactive copy has no body until it is switched on.
  knife->SetActive(false);
  auto* parked = engine::Instantiate(*knife, Vec2{3.0f, 2.0f}, 0.0f);
  EXPECT_EQ(physics->BodyCount(), 2);
  parked->SetActive(true);
  EXPECT_EQ(physics->BodyCount(), 3);
  engine::DestroyImmediate(a);
  EXPECT_EQ(physics->BodyCount(), 2);
}

TEST_F(PhysicsLifecycle, DeactivatedSwitchedOffOrUnsimulatedShapesTakePartInNothing) {
  auto* target = Object("Target", {0.0f, 3.0f});
  Circle(target, 1.0f);
  auto* coin = Object("Coin", {0.0f, 1.5f}, target);
  auto* coinBody = Body(coin, RigidbodyType2D::Kinematic);
  auto* coinBox = Box(coin, {0.4f, 0.4f}, true);
  auto* coinLog = coin->AddComponent<testing_support::TriggerLog>();
  auto* knife = Object("Knife", {0.0f, -3.0f});
  Body(knife, RigidbodyType2D::Kinematic);
  Box(knife, {0.2f, 1.2f});
  EXPECT_EQ(physics->BodyCount(), 3);
  ASSERT_EQ(HitAbove({0.0f, 0.0f}), coin);

  coin->SetActive(false);
  EXPECT_EQ(physics->BodyCount(), 2);
  EXPECT_EQ(HitAbove({0.0f, 0.0f}), target);
  coin->SetActive(true);
  EXPECT_EQ(HitAbove({0.0f, 0.0f}), coin);

  coinBox->SetEnabled(false);
  EXPECT_EQ(HitAbove({0.0f, 0.0f}), target);
  coinBox->SetEnabled(true);

  // The knife comes into the coin; rays pass beside the knife and through the coin.
  coinBody->SetSimulated(false);
  knife->transform().SetPosition(Vec2{0.0f, 1.5f});
  Steps(2);
  EXPECT_EQ(HitAbove({0.15f, 0.0f}), target);
  EXPECT_TRUE(coinLog->entered.empty());
  coinBody->SetSimulated(true);
  Steps(1);
  EXPECT_EQ(HitAbove({0.15f, 0.0f}), coin);
  EXPECT_EQ(coinLog->entered.size(), 1u);

  // A collider whose body is switched off stays in the world as a static shape of its own.
  coinBody->SetEnabled(false);
  EXPECT_EQ(HitAbove({0.15f, 0.0f}), coin);
  EXPECT_EQ(coinBox->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsLifecycle, WorldTakesInWhatRunsAndLetsItGoAgain) {
  auto* piece = Object("Piece", {0.0f, 2.0f});
  auto* body = Body(piece, RigidbodyType2D::Dynamic);
  Box(piece, {1.0f, 1.0f});
  body->SetGravityScale(0.0f);
  body->SetVelocity({1.0f, 0.0f});
  Steps(5);
  const float x = piece->transform().position().x;
  EXPECT_GT(x, 0.0f);

  // Without a world nothing moves and nothing is hit, but the settings stay.
  physics.reset();
  EXPECT_EQ(Physics2D::Current(), nullptr);
  EXPECT_FALSE(body->IsInWorld());
  EXPECT_FALSE(Physics2D::Raycast({x, 0.0f}, kUp));
  Steps(5);
  EXPECT_EQ(piece->transform().position().x, x);
  EXPECT_EQ(body->velocity(), (Vec2{1.0f, 0.0f}));

  // A new world takes the running body in where its transform is now.
  piece->transform().SetPosition(Vec2{-4.0f, 2.0f});
  physics = std::make_unique<Physics2D>();
  EXPECT_EQ(physics->BodyCount(), 1);
  EXPECT_EQ(HitAbove({-4.0f, 0.0f}), piece);
  Steps(1);
  EXPECT_NEAR(piece->transform().position().x, -4.0f + engine::kFixedDeltaTime, 1e-5f);

  EXPECT_THROW(Physics2D{}, std::logic_error);
}

TEST_F(PhysicsLifecycle, SceneLoadsRemoveEveryBodyOfTheOldScene) {
  // A target with 16 attached knives and a flying knife; a persistent object keeps its body.
  eng().RegisterScene("field", 0, [](engine::Scene&) {
    auto* target = Object("Target", {0.0f, 2.0f});
    Circle(target, 1.0f);
    for (int i = 0; i < 16; ++i) {
      const float angle = 360.0f / 16.0f * static_cast<float>(i);
      auto* stuck = engine::GameObject::Create("Stuck", target);
      stuck->transform().SetLocalPosition(engine::Rotate({0.0f, -1.6f}, angle));
      stuck->transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
      Body(stuck, RigidbodyType2D::Static);
      Box(stuck, {0.2f, 1.2f}, true);
    }
    auto* knife = Object("Knife", {0.0f, -1.0f});
    Body(knife, RigidbodyType2D::Kinematic);
    Box(knife, {0.2f, 1.2f});
  });
  eng().RegisterScene("home", 1, [](engine::Scene&) {});
  auto* keeper = Object("Keeper", {10.0f, 0.0f});
  Body(keeper, RigidbodyType2D::Static);
  engine::DontDestroyOnLoad(keeper);
  EXPECT_EQ(physics->BodyCount(), 1);

  eng().LoadSceneNow("field");
  EXPECT_EQ(physics->BodyCount(), 1 + 1 + 16 + 1);
  Steps(3);
  for (int i = 0; i < 2; ++i) {
    engine::SceneManager::LoadScene("field");  // asked for during play: applied at the end of the frame
    Steps(1);
    EXPECT_EQ(physics->BodyCount(), 1 + 1 + 16 + 1);
  }
  eng().LoadSceneNow("home");
  EXPECT_EQ(physics->BodyCount(), 1);
  Steps(2);
  EXPECT_FALSE(Physics2D::Raycast({0.0f, -5.0f}, kUp));
}

}  // namespace
