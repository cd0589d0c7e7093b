// DEPENDENCIES: Box2D 2.4 (libbox2d-dev), hidden behind this header; the engine's fixed step hook.
// LIMITATIONS: cannot run more than one world at a time, collide by layer, report contacts other than trigger
// entries, or push a sleeping dynamic body with a static one moved into it by position.
#pragma once
//
// The 2D physics world. One exists at a time, made after the Engine and owned by whoever owns
// the Engine (the program, a test fixture, a benchmark):
//
//   engine::Engine eng;
//   engine::Physics2D physics(eng);  // or `engine::Physics2D physics;` for Engine::Current()
//
// It joins that engine as a fixed-step hook, takes in the bodies and colliders already running,
// and leaves the engine again when destroyed (destroy it before the Engine, as declaring it
// after does). Bodies and colliders join and leave with their components' OnEnable and
// OnDisable, so deactivating or destroying an object, and a scene load (which destroys the old
// scene's objects), take their Box2D bodies out at once; templates never run and so never
// have any, and every copy of one gets its own. Without a world, rigid bodies and colliders are
// plain records: nothing moves, ray casts hit nothing.
//
// Every fixed step, in this order:
//   1. bodies and colliders are brought up to date: a body whose transform was set since the
//      last step (static and kinematic ones are moved only this way) is put where its transform
//      says; collider shapes follow their object's scale and any change of size, offset,
//      trigger flag or parent;
//   2. Box2D steps (gravity `gravity`, 8 velocity and 3 position iterations); while nothing in
//      the world could move in it (no dynamic body, no kinematic body with a velocity), Box2D
//      only takes in the moved shapes, which is all such a step would change;
//   3. bodies that the step moved (dynamic ones, kinematic ones with a velocity) write their
//      position and angle back to their transforms;
//   4. trigger entries: every pair of colliders that began to overlap in this step, at least
//      one of them a trigger and not both on static bodies, is told to every active and enabled
//      component of both objects through Component::OnTriggerEnter(the other collider), the
//      older collider's object first. A receiver may destroy, deactivate or create anything;
//      once one of the two objects is off or either collider is gone, the rest of that pair's
//      receivers are not told.
//
// Body mapping. A collider belongs to the nearest active, enabled Rigidbody2D on its own object
// or on an ancestor (a compound shape: children without a body of their own move with the
// parent's body). A collider with no such body gets a static body of its own that follows its
// object's transform, so a body-less child of a turning target turns with it.
//
// Triggers. Box2D 2.4 makes contacts only where one body is dynamic, so kinematic and static
// bodies moved by position would never meet. Trigger shapes are therefore Box2D sensors that
// take part in no Box2D contact at all, and this world finds trigger overlaps itself after
// each step: every trigger shape asks the broad phase for its neighbours and tests the real
// shapes with b2TestOverlap (which, like Box2D's contacts, counts polygons as touching within
// their skin of b2_polygonRadius). The same rule then holds for every body type. Entries are
// handed out after the step, never from inside Box2D; a collider that is disabled, deactivated
// or destroyed leaves its overlaps, so it enters afresh when it comes back while overlapping.
//
// Ray casts see the transforms as they are at the call (the world is brought up to date first),
// report triggers unless `queriesHitTriggers` is off, and honour `queriesStartInColliders`.
//
// The world is never locked while game code runs (entries are delivered after the step, ray
// cast callbacks call no game code), so bodies and shapes of disabled or destroyed components
// are removed from Box2D at once.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "platform/base/Math.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TagsAndLayers.h"
#include "platform/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

class Physics2D final : public FixedStepHook {
 public:
  // Joins `engine` (the current one by default) as its fixed-step hook and takes in the bodies
  // and colliders already running; leaves it again when destroyed. Throws std::logic_error
  // without an Engine or when a world exists already.
  Physics2D();
  explicit Physics2D(Engine& engine);
  ~Physics2D() override;
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  // The world in use, or null when none exists.
  static Physics2D* Current() { return current_; }

  // --- settings of this world (read at every step and query; a new world starts with these) ---
  // Acceleration of every body whose gravity scale is 1, in world units per second squared.
  Vec2 gravity{0.0f, -9.81f};
  // Whether a ray that starts inside a collider reports that collider (at distance 0).
  bool queriesStartInColliders = true;
  // Whether ray casts report trigger colliders.
  bool queriesHitTriggers = true;

  // Every layer but "Ignore Raycast": what ray casts look at unless told otherwise.
  static constexpr LayerMask DefaultRaycastLayers{~(1u << Layers::kIgnoreRaycast)};
  static constexpr LayerMask AllLayers = LayerMask::All();

  // The nearest collider on a layer of `layerMask` along the ray from `origin` in `direction`
  // (any length but zero) within `distance` (infinite by default). Throws std::invalid_argument
  // for a zero or non-finite direction or a negative or NaN distance.
  static std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction,
                                             float distance = std::numeric_limits<float>::infinity(),
                                             LayerMask layerMask = DefaultRaycastLayers);

  // Brings Box2D up to date with the transforms and colliders now (ray casts and impulses do
  // this themselves). Does nothing without a world.
  static void SyncTransforms();

  // Solver iterations per step.
  int velocityIterations = 8;
  int positionIterations = 3;

  // The fixed-step hook: see the order above.
  void FixedStep(float dt) override;

  // Number of bodies in Box2D once it is brought up to date (bodies of Rigidbody2D components
  // and the static ones of body-less colliders); for tests and diagnostics.
  int BodyCount();

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  struct Impl;

  void Register(Rigidbody2D& body);
  void Unregister(Rigidbody2D& body);
  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);
  void Sync();

  static inline Physics2D* current_ = nullptr;
  Engine* engine_ = nullptr;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
