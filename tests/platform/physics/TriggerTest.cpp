// Trigger entries: a knife moved by position against shapes on a turning target, static pairs,
// leaving and entering again, and handlers that destroy what they touch.

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>

#include "PhysicsFixture.h"
#include "platform/engine/Scene.h"

namespace {

using engine::GameObject;
using engine::Handle;
using engine::Physics2D;
using engine::RigidbodyType2D;
using engine::Vec2;
using testing_support::TriggerLog;

class Triggers : public testing_support::PhysicsFixture {
 protected:
  // A target turning by a small angle every frame with a static-bodied "stuck" object hanging
  // below it, and a kinematic knife below that, moved by setting its position.
  void Build(bool knifeTrigger, bool stuckTrigger) {
    target = Object("Target", {0.0f, 2.0f});
    Circle(target, 1.0f);
    stuck = Object("Stuck", {0.0f, 0.4f}, target);  // world position: its box spans y -0.2..1
    Body(stuck, RigidbodyType2D::Static);
    stuckBox = Box(stuck, {0.2f, 1.2f}, stuckTrigger);
    stuckLog = stuck->AddComponent<TriggerLog>();
    stuckLog2 = stuck->AddComponent<TriggerLog>();
    knife = Object("Knife", {0.0f, -3.0f});
    Body(knife, RigidbodyType2D::Kinematic)->SetGravityScale(0.0f);
    knifeBox = Box(knife, {0.2f, 1.2f}, knifeTrigger);
    knifeLog = knife->AddComponent<TriggerLog>();
  }
  // One frame: the target turns a little (the stuck object stays in the knife's path for a
  // hundred frames), the knife is set to `y`.
  void MoveKnifeTo(float y) {
    target->transform().Rotate(0.1f);
    knife->transform().SetPosition(Vec2{0.0f, y});
    Steps(1);
  }

  GameObject* target = nullptr;
  GameObject* stuck = nullptr;
  GameObject* knife = nullptr;
  engine::BoxCollider2D* stuckBox = nullptr;
  engine::BoxCollider2D* knifeBox = nullptr;
  TriggerLog* stuckLog = nullptr;
  TriggerLog* stuckLog2 = nullptr;
  TriggerLog* knifeLog = nullptr;
};

TEST_F(Triggers, KnifeMovedByPositionEntersOnceAndBothObjectsAreTold) {
  struct Case {
    bool knifeTrigger, stuckTrigger;
    int entries;
  };
  for (const Case c : {Case{true, false, 1}, Case{false, true, 1}, Case{true, true, 1}, Case{false, false, 0}}) {
    SCOPED_TRACE(std::string("knife trigger ") + (c.knifeTrigger ? "on" : "off") + ", stuck trigger " +
                 (c.stuckTrigger ? "on" : "off"));
    Build(c.knifeTrigger, c.stuckTrigger);
    // The knife flies up in steps of 0.25 and stays inside the stuck object's box for a while,
    // its tip short of the target's circle.
    for (float y = -3.0f; y <= -1.0f; y += 0.25f) MoveKnifeTo(y);
    EXPECT_TRUE(knifeLog->entered.empty());
    for (float y = -0.75f; y <= 0.25f; y += 0.25f) MoveKnifeTo(y);
    for (int i = 0; i < 10; ++i) MoveKnifeTo(0.25f);  // overlapping, still turning a little

    ASSERT_EQ(knifeLog->entered.size(), static_cast<std::size_t>(c.entries));
    ASSERT_EQ(stuckLog->entered.size(), static_cast<std::size_t>(c.entries));
    ASSERT_EQ(stuckLog2->entered.size(), static_cast<std::size_t>(c.entries));
    if (c.entries > 0) {
      EXPECT_EQ(knifeLog->entered[0].Get(), stuck);
      EXPECT_EQ(stuckLog->entered[0].Get(), knife);
      EXPECT_EQ(stuckLog2->entered[0].Get(), knife);
    }
    // Leaving and coming back is a new entry.
    MoveKnifeTo(-3.0f);
    MoveKnifeTo(0.25f);
    EXPECT_EQ(knifeLog->entered.size(), static_cast<std::size_t>(2 * c.entries));
    EXPECT_EQ(stuckLog->entered.size(), static_cast<std::size_t>(2 * c.entries));
    engine::DestroyImmediate(target);
    engine::DestroyImmediate(knife);
  }
}

TEST_F(Triggers, EntryComesAfterTheStepWithThePosesOfThatStep) {
  Build(true, false);
  // What the handler sees: the knife where it was put, and a world it may query.
  struct Probe : engine::Component {
    void OnTriggerEnter(engine::Collider2D&) override {
      knifeY = transform().position().y;
      const auto hit = Physics2D::Raycast({0.0f, -5.0f}, {0.0f, 1.0f});
      sawKnife = hit && &hit->collider->gameObject() == &gameObject();
    }
    float knifeY = 0.0f;
    bool sawKnife = false;
  };
  auto* probe = knife->AddComponent<Probe>();
  MoveKnifeTo(-1.0f);
  EXPECT_TRUE(knifeLog->entered.empty());
  MoveKnifeTo(0.0f);
  ASSERT_EQ(knifeLog->entered.size(), 1u);
  EXPECT_EQ(probe->knifeY, 0.0f);
  EXPECT_TRUE(probe->sawKnife);
}

TEST_F(Triggers, BoxesMeetWithinTheirSkinAndNotBeyondIt) {
  // Box2D counts polygons as touching within their skin (b2_polygonRadius, 0.01 on each).
  const struct {
    const char* why;
    float gap;  // between the two boxes' sides
    bool enters;
  } cases[] = {
      {"sides touching", 0.0f, true},
      {"apart by less than the two skins", 0.015f, true},
      {"apart by more than the two skins", 0.03f, false},
      {"far apart", 0.5f, false},
  };
  for (const auto& c : cases) {
    auto* gate = Object("Gate", {0.0f, 0.0f});
    Body(gate, RigidbodyType2D::Static);
    Box(gate, {1.0f, 1.0f}, true);
    auto* log = gate->AddComponent<TriggerLog>();
    auto* visitor = Object("Visitor", {5.0f, 0.0f});
    Body(visitor, RigidbodyType2D::Kinematic)->SetGravityScale(0.0f);
    Box(visitor, {1.0f, 1.0f});
    Steps(1);
    visitor->transform().SetPosition(Vec2{1.0f + c.gap, 0.0f});
    Steps(1);
    EXPECT_EQ(log->entered.size(), c.enters ? 1u : 0u) << c.why;
    engine::DestroyImmediate(gate);
    engine::DestroyImmediate(visitor);
  }
}

TEST_F(Triggers, TwoStaticBodiesNeverReport) {
  // Static on their own (no body) and static bodies, overlapping from the start and moved into
  // each other by position.
  auto* a = Object("A", {0.0f, 0.0f});
  Box(a, {1.0f, 1.0f}, true);
  auto* aLog = a->AddComponent<TriggerLog>();
  auto* b = Object("B", {0.5f, 0.0f});
  Circle(b, 0.5f, true);
  auto* bLog = b->AddComponent<TriggerLog>();
  auto* c = Object("C", {5.0f, 0.0f});
  Body(c, RigidbodyType2D::Static);
  Box(c, {1.0f, 1.0f}, true);
  auto* cLog = c->AddComponent<TriggerLog>();
  Steps(2);
  c->transform().SetPosition(Vec2{0.2f, 0.0f});
  Steps(2);
  EXPECT_TRUE(aLog->entered.empty());
  EXPECT_TRUE(bLog->entered.empty());
  EXPECT_TRUE(cLog->entered.empty());

  // Once one of them is kinematic the overlap it already has is an entry.
  c->GetComponent<engine::Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  Steps(1);
  EXPECT_EQ(cLog->entered.size(), 2u);
  EXPECT_EQ(aLog->entered.size(), 1u);
  EXPECT_EQ(bLog->entered.size(), 1u);
}

TEST_F(Triggers, SwitchingAColliderOffAndOnWhileOverlappingEntersAgain) {
  Build(true, false);
  MoveKnifeTo(0.0f);
  ASSERT_EQ(knifeLog->entered.size(), 1u);
  stuckBox->SetEnabled(false);
  MoveKnifeTo(0.0f);
  stuckBox->SetEnabled(true);
  MoveKnifeTo(0.0f);
  EXPECT_EQ(knifeLog->entered.size(), 2u);
  // The same for the object: deactivated and back.
  stuck->SetActive(false);
  MoveKnifeTo(0.0f);
  EXPECT_EQ(knifeLog->entered.size(), 2u);
  stuck->SetActive(true);
  MoveKnifeTo(0.0f);
  EXPECT_EQ(knifeLog->entered.size(), 3u);
  EXPECT_EQ(stuckLog->entered.size(), 3u);
}

// Runs a reaction on the first trigger entry it gets.
class Reaction : public engine::Component {
 public:
  explicit Reaction(std::function<void(Reaction&, engine::Collider2D&)> f) : f_(std::move(f)) {}
  void OnTriggerEnter(engine::Collider2D& other) override {
    if (f_) std::exchange(f_, nullptr)(*this, other);
  }

 private:
  std::function<void(Reaction&, engine::Collider2D&)> f_;
};

TEST_F(Triggers, HandlersMayDestroyOrDeactivateEitherObject) {
  struct Case {
    const char* what;
    std::function<void(Reaction&, engine::Collider2D&)> react;
    bool stuckGone, knifeGone;  // destroyed by the end of the frame
    bool laterStuckLogTold;     // whether the component after the reaction on the stuck object is
                                // told (not once its object is off or the other collider is gone)
  };
  const Case cases[] = {
      {"destroy itself now", [](Reaction& r, engine::Collider2D&) { engine::DestroyImmediate(&r.gameObject()); }, true,
       false, false},
      {"destroy the other now",
       [](Reaction&, engine::Collider2D& other) { engine::DestroyImmediate(&other.gameObject()); }, false, true, false},
      {"destroy both at the end of the frame",
       [](Reaction& r, engine::Collider2D& other) {
         engine::Destroy(&r.gameObject());
         engine::Destroy(&other.gameObject());
       },
       true, true, true},
      {"deactivate itself", [](Reaction& r, engine::Collider2D&) { r.gameObject().SetActive(false); }, false, false,
       false},
      {"switch its own collider off and destroy the other's body",
       [](Reaction& r, engine::Collider2D& other) {
         r.gameObject().GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
         engine::DestroyImmediate(other.gameObject().GetComponent<engine::Rigidbody2D>());
       },
       false, false, true},
      {"replace the scene now", [](Reaction&, engine::Collider2D&) { engine::Engine::Current().LoadSceneNow("empty"); },
       true, true, false},
  };
  eng().RegisterScene("empty", 0, [](engine::Scene&) {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(true, true);
    // The reaction sits between the two logs on the stuck object.
    stuckLog2->SetEnabled(false);
    stuck->AddComponent<Reaction>(c.react);
    auto* after = stuck->AddComponent<TriggerLog>();
    const Handle<GameObject> hStuck(stuck), hKnife(knife), hTarget(target);
    MoveKnifeTo(-1.0f);
    MoveKnifeTo(0.0f);
    EXPECT_EQ(!hStuck, c.stuckGone);
    EXPECT_EQ(!hKnife, c.knifeGone);
    if (hStuck) {
      EXPECT_EQ(stuckLog->entered.size(), 1u);
      EXPECT_EQ(after->entered.size(), c.laterStuckLogTold ? 1u : 0u);
    }
    // The world goes on: more steps and queries work, and removing the rest leaves no body.
    Steps(3);
    Physics2D::Raycast({0.0f, -5.0f}, {0.0f, 1.0f});
    engine::DestroyImmediate(hTarget.Get());
    engine::DestroyImmediate(hKnife.Get());
    EXPECT_EQ(physics->BodyCount(), 0);
  }
}

}  // namespace
