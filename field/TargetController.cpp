/*
 * Turns, bounces and breaks the target through routines: phase changes start the turning and the
 * breaking, a sticking knife the bounce. RotatingTarget runs one eased segment after another and
 * ends itself when it finds another phase between two of them. Turning writes the angles and
 * bouncing the position, so the two can run at the same time. OnCreate has to find the renderer
 * and the collider first, since the sprite setter and the breaking routine skip whatever is not
 * there.
 */
#include "field/TargetController.h"

#include "core/GameManagerKnife.h"
#include "platform/engine/Access.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/RunContext.h"
#include "platform/engine/Services.h"
#include "platform/engine/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// This run's target: the last one built.
engine::Handle<TargetController>& Current() {
  // Kept in the run context instead of a static variable, so each context has its own target.
  return engine::RunContext::Current().Get<engine::Handle<TargetController>>();
}
}  // namespace

TargetController* TargetController::Find() { return Current().Get(); }

void TargetController::OnCreate() {
  spRender_ = gameObject().GetComponent<engine::SpriteRenderer>();
  circleCollider_ = gameObject().GetComponent<engine::CircleCollider2D>();
  // Templates stay out, so Find does not return an object that only serves for copying.
  if (!gameObject().IsTemplate()) Current() = this;
  renderers_.reserve(32);
}

void TargetController::OnEnable() {
  phase_.Start([this](GameState state) { OnPhase(state); });
}

void TargetController::OnDisable() { phase_.Stop(); }

void TargetController::OnPhase(GameState state) {
  switch (state) {
    case GameState::Playing:
      // Undoes the hiding done at GameOver when play resumes after a revive.
      SetRenderers(true);
      StartRoutine(RotatingTarget());
      break;
    case GameState::GameOver:
      SetRenderers(false);
      break;
    case GameState::FinishState:
      StartRoutine(PlayBrokenEffect());
      break;
    case GameState::Prepare:
    case GameState::Revive:
      break;
  }
}

void TargetController::SetRenderers(bool active) {
  // Collected afresh on each call because knives join the target and leave it during a stage. The
  // raw pointers are meant for this call alone.
  renderers_.clear();
  gameObject().GetComponentsInChildren<engine::SpriteRenderer>(renderers_, false);
  for (engine::SpriteRenderer* renderer : renderers_) renderer->SetEnabled(active);
}

void TargetController::SetTargetSprite(const engine::Sprite* sp) {
  if (engine::SpriteRenderer* renderer = spRender_.Get()) renderer->sprite = sp;
}

void TargetController::SetTargetBrokerSprite(const std::vector<const engine::Sprite*>& sp) {
  // Sprites and pieces are paired by index up to the shorter list: three sprites for four pieces
  // leave the fourth as it was.
  for (std::size_t i = 0; i < sp.size() && i < brokenPieces.size(); ++i) {
    engine::Rigidbody2D* piece = brokenPieces[i].Get();
    if (!piece) continue;
    if (auto* renderer = piece->gameObject().GetComponent<engine::SpriteRenderer>()) renderer->sprite = sp[i];
  }
}

void TargetController::BounceTarget() { StartRoutine(Bouncing()); }

engine::Routine TargetController::RotatingTarget() {
  while (GameManagerKnife* manager = GameManagerKnife::Instance()) {
    // The phase is checked between segments only, so a segment under way is turned to its end
    // after play stops.
    if (manager->GameState() != GameState::Playing) break;
    engine::Device::ReseedRandomFromTickCount();
    const Vec3 currentAngles = transform().eulerAngles();
    const int angle = engine::Random::Range(minRotatingAngle, maxRotatingAngle);
    // With neither direction set, or a stage index outside the list, z stays 0 and the segment
    // eases the target back to angle 0.
    Vec3 endAngles{0.0f, 0.0f, 0.0f};
    const auto& configs = manager->listNormalStateConfig;
    bool clockVise = false;
    bool antiClockVise = false;
    if (currentStateOfLevel >= 0 && currentStateOfLevel < static_cast<int>(configs.size())) {
      clockVise = configs[currentStateOfLevel].clockVise;
      antiClockVise = configs[currentStateOfLevel].antiClockVise;
    }
    // From 30 degrees with an angle of 90, anticlockwise ends at 120 and clockwise at -60. With
    // both flags set, a draw gives each direction about half the segments.
    if (antiClockVise && !clockVise) {
      endAngles.z = currentAngles.z + static_cast<float>(angle);
    } else if (clockVise && !antiClockVise) {
      endAngles.z = currentAngles.z - static_cast<float>(angle);
    } else if (clockVise && antiClockVise) {
      const bool forwards = engine::Random::Range(0.0f, 1.0f) <= 0.5f;
      endAngles.z = currentAngles.z + (forwards ? 1.0f : -1.0f) * static_cast<float>(angle);
    }
    // Time follows from the angle, so the average speed is the same for short and long segments:
    // 180 degrees at speed 90 take 2 seconds. The speed must not be zero.
    const float rotatingTime = static_cast<float>(angle) / manager->TargetRotatingSpeed();
    const auto& lerpTypes = manager->ListLerpType();
    const LerpType lerpType = lerpTypes.empty()
                                  ? LerpType::Liner
                                  : lerpTypes[engine::Random::Range(0, static_cast<std::int32_t>(lerpTypes.size()))];
    float t = 0.0f;
    while (t < rotatingTime) {
      t += engine::Time::DeltaTime();
      // The last frame can push t past rotatingTime, and the clamp keeps the turn from going
      // beyond endAngles.
      const float factor = engine::Clamp01(EasyType::MatchedLerpType(lerpType, t / rotatingTime));
      transform().SetEulerAngles({engine::Lerp(currentAngles.x, endAngles.x, factor),
                                  engine::Lerp(currentAngles.y, endAngles.y, factor),
                                  engine::Lerp(currentAngles.z, endAngles.z, factor)});
      co_await engine::WaitForNextFrame();
    }
  }
}

engine::Routine TargetController::Bouncing() {
  co_await engine::WaitForNextFrame();
  const Vec2 startPos = transform().position().xy();
  // Reduced motion lowers the rise from 0.3 to 0.105; the timing stays the same.
  const float height = kBounceHeight * (engine::Access::ReduceMotion() ? kCalmBounceShare : 1.0f);
  const Vec2 endPos = startPos + Vec2{0.0f, height};
  float t = 0.0f;
  while (t < kBouncingTime) {
    t += engine::Time::DeltaTime();
    transform().SetPosition(engine::Lerp(startPos, endPos, engine::Clamp01(t / kBouncingTime)));
    co_await engine::WaitForNextFrame();
  }
  t = 0.0f;
  // The way down ends exactly on startPos thanks to the clamp, even if one long frame covers the
  // whole 0.05 seconds.
  while (t < kBouncingTime) {
    t += engine::Time::DeltaTime();
    transform().SetPosition(engine::Lerp(endPos, startPos, engine::Clamp01(t / kBouncingTime)));
    co_await engine::WaitForNextFrame();
  }
}

engine::Routine TargetController::PlayBrokenEffect() {
  co_await engine::WaitForFixedStep();
  // Only the target's own renderer is switched off, so the pieces can still be drawn.
  if (engine::SpriteRenderer* renderer = spRender_.Get()) renderer->SetEnabled(false);
  if (engine::CircleCollider2D* collider = circleCollider_.Get()) collider->SetEnabled(false);
  GameManagerKnife* manager = GameManagerKnife::Instance();
  // A boss stage shows the explosion instead and leaves the pieces untouched.
  if (manager && manager->IsBossState()) {
    manager->PlayBossExplodeParticle(transform().position().xy());
    co_return;
  }
  for (const auto& handle : brokenPieces) {
    engine::Rigidbody2D* piece = handle.Get();
    if (!piece) continue;
    engine::GameObject& pieceObject = piece->gameObject();
    pieceObject.SetActive(true);
    // Detached so that the piece no longer follows the target's movement.
    pieceObject.transform().SetParent(nullptr, true);
    const Vec2 centre = transform().position().xy();
    const Vec2 direction = (pieceObject.transform().position().xy() - centre).Normalized();
    Vec2 impulse = direction * kPieceImpulse;
    // Pieces below the centre are thrown up as well: the direction (0.6, -0.8) gives (9, -12),
    // which becomes (9, 12).
    impulse.y = std::abs(impulse.y);
    piece->SetBodyType(engine::RigidbodyType2D::Dynamic);
    piece->AddForceAtPosition(impulse, centre, engine::ForceMode2D::Impulse);
    piece->AddTorque(kPieceTorque, engine::ForceMode2D::Impulse);
    engine::Destroy(&pieceObject, kFlyOffLifetime);
    // Pieces leave one frame apart, which is why the centre is read again for each; an empty entry
    // costs no frame.
    co_await engine::WaitForNextFrame();
  }
}
