#pragma once
// A coin: on the target's rim it is collected by a thrown knife (the coin bursts into pieces and
// the wallet grows); as a reward coin it is launched up from the bottom of the screen and bursts
// at the top of its rise. At the end of a stage a rim coin is thrown off and stays until the
// next scene load. CoinController1 is the same coin worth twice as much: a component of its
// own with the same fields and behaviour (both are BasicCoin).

#include <vector>

#include "core/PhaseListener.h"
#include "core/RoundParts.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

// The forces and timings both coins share.
struct CoinTuning {
  static constexpr float kCollectImpulse = 10.0f;
  static constexpr float kCollectTorque = 5.0f;
  static constexpr float kBurstImpulse = 8.0f;
  static constexpr float kBurstTorque = 4.0f;
  static constexpr float kPieceLifetime = 2.0f;
  static constexpr float kMinRewardImpulse = 20.0f;
  static constexpr float kMaxRewardImpulse = 40.0f;
  static constexpr float kRewardTorque = 3.0f;
  static constexpr float kThrowOffImpulse = 10.0f;
  static constexpr float kThrowOffTorque = 3.0f;
};

// The coin's fields and behaviour, once for both coins; they differ only in what a collecting
// contact adds to the wallet.
template <int CoinsPerCollect>
class BasicCoin : public RewardCoin {
 public:
  static constexpr int kCoinsPerCollect = CoinsPerCollect;

  // --- scene settings ---
  std::vector<engine::Handle<engine::Rigidbody2D>> coinPieces;
  engine::Handle<engine::Rigidbody2D> rigid;
  engine::Handle<engine::SpriteRenderer> spRender;
  engine::Handle<engine::BoxCollider2D> boxCollider;
  engine::Handle<engine::GameObject> target;

  void PlayRewardCoinsEffect() override;
  engine::Routine RewardingCoinsEffect();
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider2D& other) override;

 private:
  PhaseListener phase_;
};

class CoinController final : public BasicCoin<10> {};
class CoinController1 final : public BasicCoin<20> {};
