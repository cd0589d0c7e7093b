#pragma once
// A piece of behaviour attached to a scene object. The frame loop calls its hooks; everything
// else happens in operations that hooks, buttons and events call.
//
// Order of the hooks in an object's life:
//   OnCreate      once, when the object is first active in the hierarchy (at once for a
//                 component added to an active object; after the whole scene or copy is
//                 built when that is how it was created, so settings are in place).
//   OnEnable      every time it becomes enabled and active in the hierarchy.
//   OnStart       once, before its first OnUpdate (in the next frame's update phase).
//   OnUpdate      every frame while enabled and active. Use Time::DeltaTime(); never read
//                 the wall clock here (it would break pause and replays).
//   OnDisable     every time it stops being enabled and active (also before OnDestroy).
//   OnDestroy     once, when it or its object is destroyed (only if OnCreate ran).
// Trigger contacts, application pause and quit may come at any time between OnCreate and
// OnDestroy. Hooks may create, activate and destroy objects and load scenes.

#include <cstdint>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
GameObject* Instantiate(const GameObject& original, GameObject* parent);

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  // The component's own switch; it runs only when enabled and its object is active.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Starts a timed routine on this component (runs it to its first wait at once). A component
  // that is not active and enabled cannot start one: the call logs and returns an empty id.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // After a physics step in which this object's collider began to overlap a trigger (or this
  // object's trigger began to overlap `other`).
  virtual void OnTriggerEnter(Collider2D& other) { (void)other; }
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationQuit() {}

  // What kind of component this is, for the layers that walk many objects every frame or step
  // (the UI's layout, the physics world's search for a collider's body): they pick out their
  // own components without a dynamic_cast. Set once by the constructor of the UI's base class
  // or of Rigidbody2D; copies keep it.
  enum class Family : std::uint8_t { Other, Ui, Rigidbody };
  Family family() const { return family_; }

 protected:
  explicit Component(Family family) : family_(family) {}

 private:
  friend class GameObject;
  friend class Engine;
  friend GameObject* Instantiate(const GameObject& original, GameObject* parent);
  using CloneFn = std::unique_ptr<Component> (*)(const Component&);

  GameObject* gameObject_ = nullptr;
  CloneFn clone_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;     // OnCreate ran
  bool enabledNow_ = false;  // OnEnable ran and OnDisable has not since
  bool started_ = false;     // OnStart ran
  bool startQueued_ = false;
  std::size_t liveIndex_ = 0;  // where the engine's list of created components holds it
  Family family_ = Family::Other;
};

}  // namespace engine
