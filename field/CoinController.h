#pragma once
// A coin: on the target's rim it is collected by a thrown knife (the coin bursts into pieces and
// the wallet grows); as a reward coin it is launched up from the bottom of the screen and bursts
// at the top of its rise. At the end of a stage a rim coin is thrown off and stays until the
// next scene load. CoinController1 is the same coin worth twice as much.

#include <vector>

#include "core/PhaseListener.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

class CoinController : public engine::Component {
 public:
  static constexpr float kCollectImpulse = 10.0f;
  static constexpr float kCollectTorque = 5.0f;
  static constexpr float kBurstImpulse = 8.0f;
  static constexpr float kBurstTorque = 4.0f;
  static constexpr float kPieceLifetime = 2.0f;

  // --- scene settings ---
  std::vector<engine::Handle<engine::Rigidbody2D>> coinPieces;

  engine::Handle<engine::Rigidbody2D> rigid;
  engine::Handle<engine::SpriteRenderer> spRender;
  engine::Handle<engine::BoxCollider2D> boxCollider;
  engine::Handle<engine::GameObject> target;

  void PlayRewardCoinsEffect();

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider2D& other) override;

 protected:
  virtual int CoinsPerCollect() const { return 10; }

 private:
  void LookUp();
  void ReleasePieces(float impulse, float torque);
  engine::Routine RewardingCoinsEffect();
  PhaseListener phase_;
};

class CoinController1 : public CoinController {
 protected:
  int CoinsPerCollect() const override { return 20; }
};
