#pragma once
// A headless engine with a physics world, stepped one fixed step per frame, and small builders
// for the bodies and colliders the play field uses.

#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace testing_support {

// Remembers every trigger entry it is told about: the other collider's object, by handle.
class TriggerLog : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider2D& other) override { entered.emplace_back(&other.gameObject()); }
  std::vector<engine::Handle<engine::GameObject>> entered;
};

class PhysicsFixture : public EngineFixture {
 protected:
  PhysicsFixture() : physics(std::make_unique<engine::Physics2D>(eng())) {}
  ~PhysicsFixture() override { physics.reset(); }

  // Frames of exactly one fixed step each.
  void Steps(int n) { Frames(n, engine::kFixedDeltaTime); }

  static engine::GameObject* Object(const char* name, engine::Vec2 position, engine::GameObject* parent = nullptr) {
    auto* o = engine::GameObject::Create(name, parent);
    o->transform().SetPosition(position);
    return o;
  }
  static engine::BoxCollider2D* Box(engine::GameObject* o, engine::Vec2 size, bool trigger = false) {
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
  }
  static engine::CircleCollider2D* Circle(engine::GameObject* o, float radius, bool trigger = false) {
    auto* circle = o->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(radius);
    circle->SetIsTrigger(trigger);
    return circle;
  }
  static engine::Rigidbody2D* Body(engine::GameObject* o, engine::RigidbodyType2D type) {
    auto* body = o->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(type);
    return body;
  }

  std::unique_ptr<engine::Physics2D> physics;
};

}  // namespace testing_support
