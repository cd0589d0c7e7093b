#pragma once
// A throwable knife. It slides into the throwing position, fixes at the throw where it will land
// (up to three upward rays: left edge, right edge, centre) and whether it will fail, flies there
// by set positions one physics step per frame, and then sticks into the target or falls away
// spinning. A contact with a "Finish" object on the way still turns a hit into a failure. At the
// end of a stage a stuck knife flies off.

#include <optional>

#include "core/PhaseListener.h"
#include "core/RoundParts.h"
#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/RaycastHit2D.h"
#include "platform/physics/Rigidbody2D.h"

class TargetController;

class DynamicKnifeController : public RoundKnife {
 public:
  static constexpr float kRayLength = 10.0f;
  static constexpr float kFlyOffLifetime = 2.0f;
  static constexpr float kFailTorque = 10.0f;
  static constexpr float kViewMargin = 0.1f;

  engine::Handle<TargetController> targetControl;
  engine::Handle<engine::Rigidbody2D> rigid;
  engine::Handle<engine::BoxCollider2D> boxCollider;
  engine::Vec2 originalPos{};
  float normalKnifeForceUp = 8.0f;
  float lastKnifeForceUp = 25.0f;
  float lastKnideTorque = 15.0f;
  float normalKnifeTorque = 7.0f;
  float forceUp = 0.0f;
  float torque = 0.0f;
  bool oneTimeGameOver = false;

  void MoveToPosition(engine::Vec2 pos, float time) override;
  void MoveUp(float speed) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnTriggerEnter(engine::Collider2D& other) override;

 private:
  // What the aim rays found: kept as handles, since the flight outlives a frame.
  struct AimHit {
    bool found = false;
    engine::Vec2 point{};
    bool finish = false;  // the collider was tagged "Finish" at the throw
    engine::Handle<engine::GameObject> object;
  };

  void LookUp();
  static AimHit FromRay(const std::optional<engine::RaycastHit2D>& hit);
  engine::Routine MovingToPos(engine::Vec2 pos, float time);
  engine::Routine MovingUp(float speed, AimHit hit);
  engine::Routine DisableObject();
  void Fail();
  void Stick(const AimHit& hit);
  void OnPhase(GameState state);

  PhaseListener phase_;
};
