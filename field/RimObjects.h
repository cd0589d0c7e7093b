#pragma once
// What stands on the target's rim besides coins: knives stuck there before the stage begins and
// obstacles. Both only turn with the target during play (a throw that meets one fails, because
// they carry the "Finish" tag); when the stage is finished they fly off outwards, spinning.
// SetTagAndLayer lets a template give its copies a tag and a layer by name.

#include <string>

#include "core/PhaseListener.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

// Throws a rim object off the target: detach, disable its collider, push it outwards from the
// target's centre, spin it, and destroy it a little later.
void FlyOffTarget(engine::Component& self, engine::Collider2D* collider, engine::Rigidbody2D* rigid,
                  const engine::Transform* target, float strength, float spin);

class StaticKnifeController : public engine::Component {
 public:
  static constexpr float kStrength = 8.0f;
  static constexpr float kSpin = 7.0f;

  engine::Handle<engine::GameObject> target;  // the target's object
  engine::Handle<engine::Rigidbody2D> rigid;
  engine::Handle<engine::BoxCollider2D> boxCollider;

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  PhaseListener phase_;
};

class ObstacleController : public engine::Component {
 public:
  static constexpr float kStrength = 6.0f;
  static constexpr float kSpin = 10.0f;

  engine::Handle<engine::GameObject> target;
  engine::Handle<engine::EdgeCollider2D> edgeCollider;
  engine::Handle<engine::Rigidbody2D> rigid;

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  PhaseListener phase_;
};

class SetTagAndLayer : public engine::Component {
 public:
  std::string tagName;    // empty: "Untagged"
  std::string layerName;  // empty: "Default"

  void OnCreate() override { Apply(); }
  void OnStart() override { Apply(); }
  void OnEnable() override { Apply(); }

 private:
  void Apply();
};
