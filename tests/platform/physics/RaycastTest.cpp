// Ray casts: the knife's aim, rays that start inside a collider, layer masks, shapes under
// scale, and colliders carried by a turning parent.

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <stdexcept>

#include "PhysicsFixture.h"
#include "platform/engine/TagsAndLayers.h"
#include "platform/physics/EdgeCollider2D.h"

namespace {

using engine::Physics2D;
using engine::RigidbodyType2D;
using engine::Vec2;

class Raycast : public testing_support::PhysicsFixture {};

constexpr Vec2 kUp{0.0f, 1.0f};
constexpr Vec2 kKnifeSize{0.2f, 1.2f};

engine::GameObject* HitObject(const std::optional<engine::RaycastHit2D>& hit) {
  return hit ? &hit->collider->gameObject() : nullptr;
}

TEST_F(Raycast, KnifeEdgeRaysFindAStuckKnifeTheCentreRayMisses) {
  physics->queriesStartInColliders = false;
  auto* target = Object("Target", {0.0f, 2.0f});
  Circle(target, 1.0f);
  // Hangs under the target, covering the thrown knife's left edge but not its centre.
  auto* stuck = Object("Stuck", {-0.18f, 0.7f}, target);
  stuck->SetTag("Finish");
  Body(stuck, RigidbodyType2D::Kinematic);
  Box(stuck, kKnifeSize);
  auto* knife = Object("Knife", {0.0f, -3.0f});
  Body(knife, RigidbodyType2D::Kinematic);
  Box(knife, kKnifeSize);

  const float w = kKnifeSize.x / 2.0f;
  const auto left = Physics2D::Raycast({-w, -3.0f}, kUp, 10.0f);
  const auto centre = Physics2D::Raycast({0.0f, -3.0f}, kUp, 10.0f);
  const auto right = Physics2D::Raycast({w, -3.0f}, kUp, 10.0f);

  ASSERT_EQ(HitObject(left), stuck);
  EXPECT_NEAR(left->point.y, 0.1f, 1e-4f);
  EXPECT_NEAR(left->distance, 3.1f, 1e-4f);
  EXPECT_NEAR(left->normal.y, -1.0f, 1e-4f);
  EXPECT_EQ(left->transform, &stuck->transform());
  EXPECT_EQ(left->rigidbody, stuck->GetComponent<engine::Rigidbody2D>());

  // The centre ray meets the target's lowest point; it never reports the knife it starts in.
  ASSERT_EQ(HitObject(centre), target);
  EXPECT_NEAR(centre->point.x, 0.0f, 1e-4f);
  EXPECT_NEAR(centre->point.y, 1.0f, 1e-4f);
  EXPECT_EQ(centre->rigidbody, nullptr);
  EXPECT_EQ(HitObject(right), target);

  // The distance bounds the ray.
  EXPECT_FALSE(Physics2D::Raycast({0.0f, -3.0f}, kUp, 3.9f));
  EXPECT_EQ(HitObject(Physics2D::Raycast({0.0f, -3.0f}, kUp * 5.0f)), target);  // any length of direction
}

TEST_F(Raycast, RayStartingInsideAColliderReportsItOnlyWithTheSwitchOn) {
  auto* inner = Object("Inner", {0.0f, 0.0f});
  Box(inner, {1.0f, 1.0f});
  auto* beyond = Object("Beyond", {0.0f, 3.0f});
  Circle(beyond, 0.5f);

  physics->queriesStartInColliders = true;
  auto inside = Physics2D::Raycast({0.1f, 0.2f}, kUp, 10.0f);
  ASSERT_EQ(HitObject(inside), inner);
  EXPECT_EQ(inside->distance, 0.0f);
  EXPECT_EQ(inside->point, (Vec2{0.1f, 0.2f}));
  EXPECT_EQ(inside->normal, (Vec2{0.0f, -1.0f}));
  // A ray of length zero still finds what it starts in; one that masks it out looks past it.
  EXPECT_EQ(HitObject(Physics2D::Raycast({0.1f, 0.2f}, kUp, 0.0f)), inner);
  inner->SetLayer(engine::Layers::kIgnoreRaycast);
  EXPECT_EQ(HitObject(Physics2D::Raycast({0.1f, 0.2f}, kUp, 10.0f)), beyond);
  inner->SetLayer(engine::Layers::kDefault);

  physics->queriesStartInColliders = false;
  inside = Physics2D::Raycast({0.1f, 0.2f}, kUp, 10.0f);
  ASSERT_EQ(HitObject(inside), beyond);
  EXPECT_NEAR(inside->point.y, 3.0f - std::sqrt(0.5f * 0.5f - 0.1f * 0.1f), 1e-4f);
  EXPECT_FALSE(Physics2D::Raycast({0.1f, 0.2f}, kUp, 0.0f));
}

TEST_F(Raycast, LayerMasksAndTriggers) {
  // Three boxes in a row along the ray: a trigger, one on "Ignore Raycast", one on "Default".
  auto* trigger = Object("Trigger", {0.0f, 1.0f});
  Box(trigger, {1.0f, 0.2f}, true);
  trigger->SetLayer(engine::Layers::NameToLayer("UI"));
  auto* ignored = Object("Ignored", {0.0f, 2.0f});
  Box(ignored, {1.0f, 0.2f});
  ignored->SetLayer(engine::Layers::kIgnoreRaycast);
  auto* plain = Object("Plain", {0.0f, 3.0f});
  Box(plain, {1.0f, 0.2f});

  struct Case {
    const char* what;
    engine::LayerMask mask;
    bool hitTriggers;
    engine::GameObject* expected;
  };
  const Case cases[] = {
      {"default mask", Physics2D::DefaultRaycastLayers, true, trigger},
      {"default mask, triggers off", Physics2D::DefaultRaycastLayers, false, plain},
      {"all layers, triggers off", Physics2D::AllLayers, false, ignored},
      {"Ignore Raycast only", engine::LayerMask::GetMask({"Ignore Raycast"}), true, ignored},
      {"Default only", engine::LayerMask::GetMask({"Default"}), true, plain},
      {"no layer", engine::LayerMask{}, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    physics->queriesHitTriggers = c.hitTriggers;
    EXPECT_EQ(HitObject(Physics2D::Raycast({0.0f, 0.0f}, kUp, 10.0f, c.mask)), c.expected);
  }
  // A layer number no mask can name is never hit (and is no undefined shift).
  physics->queriesHitTriggers = true;
  trigger->SetLayer(40);
  EXPECT_EQ(HitObject(Physics2D::Raycast({0.0f, 0.0f}, kUp, 10.0f, Physics2D::AllLayers)), ignored);
  // Moving an object onto "Ignore Raycast" takes effect at the next query.
  physics->queriesHitTriggers = false;
  plain->SetLayer(engine::Layers::kIgnoreRaycast);
  EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, kUp));
}

TEST_F(Raycast, SizesAreReadAsStoredWhileTheWorldShapeFollowsScale) {
  auto* box = Object("Box", {0.0f, 5.0f});
  auto* boxCollider = Box(box, {1.0f, 1.0f});
  auto* circle = Object("Circle", {5.0f, 0.0f});
  auto* circleCollider = Circle(circle, 0.5f);
  circleCollider->SetOffset({0.5f, 0.0f});  // the offset is in the object's space: scaled too
  auto* edge = Object("Edge", {-5.0f, 0.0f});
  edge->AddComponent<engine::EdgeCollider2D>()->SetPoints({{0.0f, -1.0f}, {0.0f, 1.0f}});
  for (auto* o : {box, circle, edge}) o->transform().SetLocalScale({2.0f, 2.0f, 1.0f});

  EXPECT_EQ(boxCollider->size(), (Vec2{1.0f, 1.0f}));
  EXPECT_EQ(circleCollider->radius(), 0.5f);
  EXPECT_NEAR(Physics2D::Raycast({0.0f, 0.0f}, kUp)->distance, 4.0f, 1e-4f);            // 5 - 1
  EXPECT_NEAR(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f})->distance, 5.0f, 1e-4f);   // 5 + 1 - 1
  EXPECT_NEAR(Physics2D::Raycast({0.0f, 1.5f}, {-1.0f, 0.0f})->distance, 5.0f, 1e-4f);  // edge spans y -2..2

  // A change of scale or size reaches the next query.
  box->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  boxCollider->SetSize({1.0f, 4.0f});
  EXPECT_NEAR(Physics2D::Raycast({0.0f, 0.0f}, kUp)->distance, 3.0f, 1e-4f);
}

TEST_F(Raycast, EachShapeSettingAloneReachesTheNextQueryInTheSameFrame) {
  // Nothing moves between the two casts: only the one setting changes.
  const struct {
    const char* setting;
    std::function<engine::Collider2D*(engine::GameObject*)> build;  // a shape 5 above the origin
    std::function<void(engine::Collider2D*)> change;
    float before, after;  // distance of the hit upwards; < 0: no hit
  } cases[] = {
      {"box size",
       [](auto* o) {
         return Box(o, {1.0f, 1.0f});
       },
       [](auto* c) {
         static_cast<engine::BoxCollider2D*>(c)->SetSize({1.0f, 3.0f});
       },
       4.5f, 3.5f},
      {"circle radius", [](auto* o) { return Circle(o, 0.5f); },
       [](auto* c) { static_cast<engine::CircleCollider2D*>(c)->SetRadius(1.5f); }, 4.5f, 3.5f},
      {"offset",
       [](auto* o) {
         return Box(o, {1.0f, 1.0f});
       },
       [](auto* c) {
         c->SetOffset({0.0f, -1.0f});
       },
       4.5f, 3.5f},
      {"edge points",
       [](auto* o) {
         auto* edge = o->template AddComponent<engine::EdgeCollider2D>();
         edge->SetPoints({{-1.0f, 0.0f}, {1.0f, 0.0f}});
         return static_cast<engine::Collider2D*>(edge);
       },
       [](auto* c) {
         static_cast<engine::EdgeCollider2D*>(c)->SetPoints({{-1.0f, -2.0f}, {1.0f, -2.0f}});
       },
       5.0f, 3.0f},
      {"trigger flag, with triggers unseen",
       [](auto* o) {
         return Box(o, {1.0f, 1.0f});
       },
       [](auto* c) { c->SetIsTrigger(true); }, 4.5f, -1.0f},
  };
  physics->queriesHitTriggers = false;
  for (const auto& c : cases) {
    auto* object = Object("Shape", {0.0f, 5.0f});
    engine::Collider2D* collider = c.build(object);
    const auto before = Physics2D::Raycast({0.0f, 0.0f}, kUp);
    ASSERT_TRUE(before) << c.setting;
    EXPECT_NEAR(before->distance, c.before, 1e-4f) << c.setting;
    c.change(collider);
    const auto after = Physics2D::Raycast({0.0f, 0.0f}, kUp);
    if (c.after < 0.0f) {
      EXPECT_FALSE(after) << c.setting;
    } else {
      ASSERT_TRUE(after) << c.setting;
      EXPECT_NEAR(after->distance, c.after, 1e-4f) << c.setting;
    }
    engine::DestroyImmediate(object);
  }
}

TEST_F(Raycast, ShapesTooThinForBox2DAreLeftOutWithOneWarning) {
  auto* flat = Object("Flat", {0.0f, 2.0f});
  auto* box = Box(flat, {1.0f, 0.0f});
  auto* dot = Object("Dot", {0.0f, 3.0f});
  dot->AddComponent<engine::EdgeCollider2D>()->SetPoints({{0.0f, 0.0f}, {0.001f, 0.0f}});
  auto* ring = Object("Ring", {0.0f, 4.0f});
  Circle(ring, 1.0f);
  ring->transform().SetLocalScale({0.0f, 0.0f, 1.0f});
  Steps(3);
  EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, kUp));
  EXPECT_FALSE(box->HasShape());
  EXPECT_EQ(logs.size(), 3u);
  EXPECT_TRUE(
      Logged("BoxCollider2D on \"Flat\" takes part in no contact or ray cast: "
             "its size times the object's scale is too thin for a polygon"));
  // Given a size it takes part; a mirroring scale turns the outline over, which Box2D accepts.
  box->SetSize({1.0f, 0.5f});
  flat->transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
  EXPECT_EQ(HitObject(Physics2D::Raycast({0.0f, 0.0f}, kUp)), flat);
  EXPECT_TRUE(box->HasShape());
}

TEST_F(Raycast, ChildOfATurningParentIsFoundWhereTheTurnPutIt) {
  // The child hangs below its parent; turning the parent by 90 degrees a frame carries it round.
  struct Case {
    const char* what;
    bool parentBody;  // the parent has a kinematic body (the child is a shape of it unless it has its own)
    bool childBody;   // the child has a static body of its own
  };
  for (const Case& c : {Case{"no bodies", false, false}, Case{"shape of the parent's kinematic body", true, false},
                        Case{"child with its own static body", false, true}}) {
    SCOPED_TRACE(c.what);
    auto* parent = Object("Parent", {0.0f, 0.0f});
    if (c.parentBody) Body(parent, RigidbodyType2D::Kinematic);
    auto* child = Object("Child", {0.0f, -2.0f}, parent);
    if (c.childBody) Body(child, RigidbodyType2D::Static);
    Box(child, {0.4f, 0.4f});

    const Vec2 placeAfter[] = {{2.0f, 0.0f}, {0.0f, 2.0f}, {-2.0f, 0.0f}, {0.0f, -2.0f}};
    for (int frame = 0; frame < 4; ++frame) {
      parent->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f * static_cast<float>(frame + 1)});
      if (frame % 2 == 0) Steps(1);  // a ray sees the transforms as they are, stepped or not
      const Vec2 at = placeAfter[frame];
      // A ray from the far side towards the centre meets the child first; one through the old
      // place of the child meets nothing.
      const auto hit = Physics2D::Raycast(at * 3.0f, -at);
      ASSERT_EQ(HitObject(hit), child) << "frame " << frame;
      EXPECT_NEAR(hit->distance, 4.0f - 0.2f, 1e-3f);
      const Vec2 before = placeAfter[(frame + 3) % 4];
      EXPECT_FALSE(Physics2D::Raycast(before * 3.0f, -before, 2.0f));
    }
    engine::DestroyImmediate(parent);
    EXPECT_EQ(physics->BodyCount(), 0);
  }
}

TEST_F(Raycast, RejectsRaysWithoutDirectionOrWithANegativeDistance) {
  EXPECT_THROW(Physics2D::Raycast({0.0f, 0.0f}, {0.0f, 0.0f}), std::invalid_argument);
  EXPECT_THROW(Physics2D::Raycast({0.0f, 0.0f}, {std::nanf(""), 1.0f}), std::invalid_argument);
  EXPECT_THROW(Physics2D::Raycast({0.0f, 0.0f}, kUp, -1.0f), std::invalid_argument);
  EXPECT_THROW(Physics2D::Raycast({0.0f, 0.0f}, kUp, std::nanf("")), std::invalid_argument);
  EXPECT_THROW(Physics2D::Raycast({std::numeric_limits<float>::infinity(), 0.0f}, kUp), std::invalid_argument);
}

}  // namespace
