/*
 * Ties rim knives and obstacles to the target and sends them flying when the finish phase arrives.
 * Each finds its target and body in OnStart and listens for phases while enabled; both then pass
 * their own collider, strength and spin to FlyOffTarget, which does the work. A separate component
 * sets a tag and layer by name.
 */
#include "field/RimObjects.h"

#include "field/TargetController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TagsAndLayers.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

using engine::Vec2;

namespace {
constexpr float kFlyOffLifetime = 2.0f;

engine::GameObject* TargetObject() {
  TargetController* target = TargetController::Find();
  return target ? &target->gameObject() : nullptr;
}
}  // namespace

void FlyOffTarget(engine::Component& self, engine::Collider2D* collider, engine::Rigidbody2D* rigid,
                  const engine::Transform* target, float strength, float spin) {
  engine::Transform& transform = self.transform();
  transform.SetParent(nullptr, true);
  if (collider) collider->SetEnabled(false);
  // Without a target the world's origin stands in for the centre. An object at (0, -2) from the
  // centre gets direction (0, -1), so an obstacle's strength of 6 pushes it with (0, -6).
  const Vec2 centre = target ? target->position().xy() : Vec2{};
  const Vec2 direction = (transform.position().xy() - centre).Normalized();
  if (rigid) {
    rigid->SetBodyType(engine::RigidbodyType2D::Dynamic);
    rigid->AddForceAtPosition(direction * strength, centre, engine::ForceMode2D::Impulse);
    rigid->AddTorque(spin, engine::ForceMode2D::Impulse);
  }
  engine::Destroy(&self.gameObject(), kFlyOffLifetime);
}

void StaticKnifeController::OnStart() {
  target = TargetObject();
  rigid = gameObject().GetComponent<engine::Rigidbody2D>();
  boxCollider = gameObject().GetComponent<engine::BoxCollider2D>();
}

void StaticKnifeController::OnEnable() {
  // The handles are read when the phase arrives, not when the listener starts, so OnStart may fill
  // them later.
  phase_.Start([this](GameState state) {
    if (state != GameState::FinishState) return;
    const engine::GameObject* targetObject = target.Get();
    FlyOffTarget(*this, boxCollider.Get(), rigid.Get(), targetObject ? &targetObject->transform() : nullptr, kStrength,
                 kSpin);
  });
}

void StaticKnifeController::OnDisable() { phase_.Stop(); }

void ObstacleController::OnStart() {
  target = TargetObject();
  edgeCollider = gameObject().GetComponent<engine::EdgeCollider2D>();
  rigid = gameObject().GetComponent<engine::Rigidbody2D>();
}

void ObstacleController::OnEnable() {
  phase_.Start([this](GameState state) {
    if (state != GameState::FinishState) return;
    const engine::GameObject* targetObject = target.Get();
    FlyOffTarget(*this, edgeCollider.Get(), rigid.Get(), targetObject ? &targetObject->transform() : nullptr, kStrength,
                 kSpin);
  });
}

void ObstacleController::OnDisable() { phase_.Stop(); }

// Runs on create, start and enable, so names changed in between take effect at the next of these.
void SetTagAndLayer::Apply() {
  gameObject().SetTag(tagName.empty() ? "Untagged" : tagName);
  gameObject().SetLayer(engine::Layers::NameToLayer(layerName.empty() ? "Default" : layerName));
}
