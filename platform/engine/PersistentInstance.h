#pragma once
// The pattern of the managers that live for the whole run of the application: the first one
// created takes the instance handle and moves its object to the persistent scene; every later
// copy (each load of a scene brings one along) removes its own object at once.

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace engine {

// Call from OnCreate. True when `self` became the instance; false when it removed itself.
template <class T>
bool ClaimPersistentInstance(T& self, Handle<T>& instance) {
  if (instance) {
    DestroyImmediate(&self.gameObject());
    return false;
  }
  instance = &self;
  DontDestroyOnLoad(&self.gameObject());
  return true;
}

}  // namespace engine
