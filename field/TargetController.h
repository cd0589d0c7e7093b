#pragma once
// The round target: turns in a never-ending chain of eased segments while the phase is Playing,
// bounces up a little when a knife sticks, hides and shows itself with everything attached to
// it, and breaks into its pieces (or explodes, on a boss stage) when the stage is finished.
// Knives, obstacles and coins on the target are its children, so they turn with it.

#include <vector>

#include "core/EasyType.h"
#include "core/PhaseListener.h"
#include "core/RoundParts.h"
#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

class TargetController : public RoundTarget {
 public:
  static constexpr const char* BossState_PPK = "BOSS_SAVED_STATE";
  static constexpr float kBouncingTime = 0.05f;
  static constexpr float kBounceHeight = 0.3f;
  // The share of the bounce left with reduced motion.
  static constexpr float kCalmBounceShare = 0.35f;
  static constexpr float kPieceImpulse = 15.0f;
  static constexpr float kPieceTorque = 5.0f;
  static constexpr float kFlyOffLifetime = 2.0f;

  // --- scene settings ---
  int minRotatingAngle = 50;
  int maxRotatingAngle = 360;
  std::vector<engine::Handle<engine::Rigidbody2D>> brokenPieces;


  engine::SpriteRenderer* spRender() const { return spRender_.Get(); }
  engine::CircleCollider2D* circleCollider() const override { return circleCollider_.Get(); }

  void SetRenderers(bool active) override;
  void SetTargetSprite(const engine::Sprite* sp) override;
  void SetTargetBrokerSprite(const std::vector<const engine::Sprite*>& sp) override;
  void BounceTarget();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  // The scene's single target, or null.
  static TargetController* Find();

 private:
  void OnPhase(GameState state);
  engine::Routine RotatingTarget();
  engine::Routine Bouncing();
  engine::Routine PlayBrokenEffect();

  engine::Handle<engine::SpriteRenderer> spRender_;
  engine::Handle<engine::CircleCollider2D> circleCollider_;
  PhaseListener phase_;
  std::vector<engine::SpriteRenderer*> renderers_;  // scratch for SetRenderers
};
