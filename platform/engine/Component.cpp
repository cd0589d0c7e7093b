/*
 * Keeps a component's own switch and passes what must follow from a change, and its routines, on
 * to the current engine.
 */
#include "platform/engine/Component.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

// A copy (made when a template is copied) starts a life of its own: no object yet, no hooks run.
Component::Component(const Component& other)
    : Object(other), clone_(other.clone_), enabled_(other.enabled_), family_(other.family_) {}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The new value is stored even when no hook can run yet; the engine reads it when the component
  // is created or its object next becomes active.
  if (!created_ || IsDestroyed() || !gameObject_->activeInHierarchy()) return;
  Engine::Current().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
  // A component not yet attached has no object, so the pointer is checked before it is followed.
  return enabled_ && created_ && !IsDestroyed() && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!IsActiveAndEnabled()) {
    LogWarning("a routine cannot start on \"" + (gameObject_ ? gameObject_->name() : std::string("?")) +
               "\": the component is not active and enabled");
    return {};
  }
  return Engine::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { Engine::Current().StopRoutine(id); }

void Component::StopAllRoutines() { Engine::Current().StopRoutinesOf(*this); }

}  // namespace engine
