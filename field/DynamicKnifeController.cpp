/*
 * Carries one knife through a throw with routines that set its position frame by frame, and hands
 * it to the physics body when it falls or flies off. MoveUp settles the aim and starts MovingUp,
 * which ends in either Stick or Fail. Stick stores the push and spin that OnPhase uses at the end
 * of the stage; Fail starts DisableObject, which puts the knife back where its first slide began
 * and picks revive or game over. The flag oneTimeGameOver links the trigger callback to the
 * flight: set on contact, read on arrival.
 */
#include "field/DynamicKnifeController.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "core/GameManagerKnife.h"
#include "field/TargetController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "services/RewardedVideo.h"

using engine::Vec2;
using engine::Vec3;
using knifeByTolvrin::SoundManager;

namespace {
constexpr const char* kFinishTag = "Finish";

// A controller's shake, felt as the sounds are heard: not while the sound switch is off.
void Shake(float strength, int milliseconds) {
  const SoundManager* sounds = SoundManager::Instance();
  // A missing sound manager does not suppress the shake; a muted one does.
  if (sounds && sounds->IsMuted()) return;
  engine::Device::rumble().Play(strength, milliseconds);
}
constexpr float kHitShake = 0.35f;
constexpr int kHitShakeMs = 70;
constexpr float kLostShake = 1.0f;
constexpr int kLostShakeMs = 450;
}  // namespace

void DynamicKnifeController::OnEnable() {
  phase_.Start([this](GameState state) { OnPhase(state); });
}

void DynamicKnifeController::OnDisable() { phase_.Stop(); }

void DynamicKnifeController::OnStart() { LookUp(); }

// Fills only the empty handles, so references already set are kept. MoveUp and OnPhase call it
// again because they may run before OnStart has.
void DynamicKnifeController::LookUp() {
  if (!rigid) rigid = gameObject().GetComponent<engine::Rigidbody2D>();
  if (!boxCollider) boxCollider = gameObject().GetComponent<engine::BoxCollider2D>();
  if (!targetControl) targetControl = TargetController::Find();
}

void DynamicKnifeController::MoveToPosition(Vec2 pos, float time) {
  // Zero stands for "not recorded yet". Later slides keep the first start point, and DisableObject
  // returns the knife there.
  if (originalPos == Vec2{}) originalPos = transform().position().xy();
  StartRoutine(MovingToPos(pos, time));
}

// The clamp makes the last step land exactly on pos. With a time of zero or less the loop is
// skipped and the knife stays where it is.
engine::Routine DynamicKnifeController::MovingToPos(Vec2 pos, float time) {
  float t = 0.0f;
  const Vec2 startPos = transform().position().xy();
  while (t < time) {
    t += engine::Time::FixedDeltaTime();
    transform().SetPosition(engine::Lerp(startPos, pos, engine::Clamp01(t / time)));
    co_await engine::WaitForNextFrame();
  }
}

DynamicKnifeController::AimHit DynamicKnifeController::FromRay(const std::optional<engine::RaycastHit2D>& hit) {
  AimHit aim;
  // A miss comes back with found and finish both false, so MoveUp goes on to the next ray.
  if (!hit || !hit->collider) return aim;
  aim.found = true;
  aim.point = hit->point;
  aim.object = &hit->collider->gameObject();
  aim.finish = hit->collider->gameObject().CompareTag(kFinishTag);
  return aim;
}

void DynamicKnifeController::MoveUp(float speed) {
  LookUp();
  const Vec2 p = transform().position().xy();
  const float w = boxCollider ? boxCollider->size().x * 0.5f : 0.0f;
  AimHit hit = FromRay(engine::Physics2D::Raycast(p + Vec2{-w, 0.0f}, Vec2::Up(), kRayLength));
  // An edge ray counts only if it meets a "Finish" object; otherwise the centre ray decides, even
  // when an edge met something else. Without a box collider w is 0 and all the rays start at the
  // same point.
  if (!hit.finish) {
    AimHit right = FromRay(engine::Physics2D::Raycast(p + Vec2{w, 0.0f}, Vec2::Up(), kRayLength));
    if (right.finish) {
      hit = right;
    } else {
      hit = FromRay(engine::Physics2D::Raycast(p, Vec2::Up(), kRayLength));
    }
  }
  StartRoutine(MovingUp(speed, hit));
}

// The hit is taken by value because the routine outlives MoveUp's local variable.
engine::Routine DynamicKnifeController::MovingUp(float speed, AimHit hit) {
  // Half the height is taken off the landing point so that the knife's top, not its middle, meets
  // it: a hit at y 3 with a collider 2 high ends the flight at y 2.
  const float h = boxCollider ? boxCollider->size().y * 0.5f : 0.0f;
  const Vec2 startPos = transform().position().xy();
  // Without a hit (the layout never allows it) the knife flies its full reach and falls.
  const Vec2 endPos = (hit.found ? hit.point : startPos + Vec2{0.0f, kRayLength}) + Vec2{0.0f, -h};
  const Vec3 here = transform().position();
  const float dx = endPos.x - here.x, dy = endPos.y - here.y, dz = -here.z;
  // Depth counts in the distance: 3 units to climb from z 4 take as long as 5 units. The speed
  // must be above zero.
  const float movingTime = std::sqrt(dx * dx + dy * dy + dz * dz) / speed;
  float t = 0.0f;
  while (t < movingTime) {
    t += engine::Time::FixedDeltaTime();
    transform().SetPosition(engine::Lerp(startPos, endPos, engine::Clamp01(t / movingTime)));
    co_await engine::WaitForNextFrame();
  }
  // The flag is read after the flight so that a contact on the way counts. The object is tested
  // again because it may have gone since the throw; Stick relies on this check.
  if (hit.finish || oneTimeGameOver || !hit.found || !hit.object) {
    Fail();
  } else {
    Stick(hit);
  }
}

void DynamicKnifeController::Fail() {
  // Cleared for the next throw: the same object is reset and can be used again, and a flag left
  // set would fail even a good hit.
  oneTimeGameOver = false;
  if (GameManagerKnife* manager = GameManagerKnife::Instance()) manager->disableTouch = true;
  SoundManager::Play(&SoundManager::gameOver);
  Shake(kLostShake, kLostShakeMs);
  if (boxCollider) boxCollider->SetEnabled(false);
  if (rigid) {
    rigid->SetBodyType(engine::RigidbodyType2D::Dynamic);
    rigid->AddTorque(kFailTorque, engine::ForceMode2D::Impulse);
  }
  StartRoutine(DisableObject());
}

engine::Routine DynamicKnifeController::DisableObject() {
  while (gameObject().activeInHierarchy()) {
    const engine::Camera* camera = engine::Camera::main();
    // Without a camera the point is zero, which lies inside the margins, so the routine keeps
    // waiting.
    const Vec3 viewport = camera ? camera->WorldToViewportPoint(transform().position()) : Vec3{};
    // Above and below, the margin is a tenth of a view as tall as the reference phone's, so a
    // knife falls as long before it is gone on a taller screen too.
    const float marginY = camera ? kViewMargin * 2.0f * camera->orthographicSize / camera->ViewSize().y : kViewMargin;
    if (viewport.x >= 1.0f + kViewMargin || viewport.x <= -kViewMargin || viewport.y <= -marginY ||
        viewport.y >= 1.0f + marginY) {
      // From here the changes made by Fail are undone before the object is switched off, so the
      // knife is ready for another throw. Sideways it counts as gone at 1.1 or -0.1 of the view.
      if (rigid) rigid->SetBodyType(engine::RigidbodyType2D::Static);
      transform().SetPosition(originalPos);
      transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
      if (boxCollider) boxCollider->SetEnabled(true);
      gameObject().SetActive(false);
      if (GameManagerKnife* manager = GameManagerKnife::Instance()) {
        if (RewardedVideo::IsLoaded()) {
          manager->Revive();
        } else {
          manager->GameOver();
        }
      }
      co_return;
    }
    co_await engine::WaitForNextFrame();
  }
}

void DynamicKnifeController::Stick(const AimHit& hit) {
  SoundManager::Play(&SoundManager::hitTarget);
  Shake(kHitShake, kHitShakeMs);
  engine::GameObject* target = hit.object.Get();
  float r = 0.0f;
  if (auto* circle = target->GetComponent<engine::CircleCollider2D>()) r = circle->radius();
  // The knife is set at the circle's lowest point, whatever point the ray met: a centre at (0, 3)
  // with radius 1 gives (0, 2). Without a circle it goes to the centre.
  const Vec2 position = target->transform().position().xy() + Vec2{0.0f, -r};
  transform().SetPosition(position);
  transform().SetParent(&target->transform(), true);
  if (TargetController* targetController = targetControl.Get()) targetController->BounceTarget();
  GameManagerKnife* manager = GameManagerKnife::Instance();
  if (!manager) return;
  manager->PlayHitTargetParticle(position);
  if (manager->IsOutOfKnifeCount()) {
    // Stored before FinishState is called, because OnPhase reads both values when that phase
    // arrives and they start at zero.
    forceUp = lastKnifeForceUp;
    torque = lastKnideTorque;
    manager->FinishState();
  } else {
    manager->MoveKnifeToKnifePosition();
    forceUp = normalKnifeForceUp;
    torque = normalKnifeTorque;
  }
}

void DynamicKnifeController::OnTriggerEnter(engine::Collider2D& other) {
  if (oneTimeGameOver) return;
  if (!other.gameObject().CompareTag(kFinishTag)) return;
  oneTimeGameOver = true;
  if (GameManagerKnife* manager = GameManagerKnife::Instance())
    manager->PlayHitTargetParticle(transform().position().xy() + Vec2{0.0f, -1.0f});
}

void DynamicKnifeController::OnPhase(GameState state) {
  if (state != GameState::FinishState) return;
  LookUp();
  transform().SetParent(nullptr, true);
  if (boxCollider) boxCollider->SetEnabled(false);
  const TargetController* target = targetControl.Get();
  const Vec2 centre = target ? target->transform().position().xy() : Vec2{};
  Vec2 direction = Vec2::Up();
  // The force value doubles as the mark of the last knife, which goes straight up; the others
  // leave along the line from the centre. A knife at (3, 4) from the centre with force 8 gets the
  // impulse (4.8, 6.4). Giving both force settings the same value would send every stuck knife up.
  if (forceUp != lastKnifeForceUp) direction = (transform().position().xy() - centre).Normalized();
  if (rigid) {
    rigid->SetBodyType(engine::RigidbodyType2D::Dynamic);
    rigid->AddForceAtPosition(direction * forceUp, centre, engine::ForceMode2D::Impulse);
    rigid->AddTorque(torque, engine::ForceMode2D::Impulse);
  }
  engine::Destroy(&gameObject(), kFlyOffLifetime);
}
