#pragma once
// A component's subscription to the phase event while it is enabled. Components subscribe in
// OnEnable and unsubscribe in OnDisable; a copy (a template copied into the scene) starts
// unsubscribed, so copying a component never shares or leaks a subscription.

#include <functional>

#include "core/GameState.h"
#include "platform/engine/Event.h"

class PhaseListener {
 public:
  PhaseListener() = default;
  PhaseListener(const PhaseListener&) {}
  PhaseListener& operator=(const PhaseListener&) { return *this; }
  ~PhaseListener() { Stop(); }

  void Start(std::function<void(GameState)> handler);
  void Stop();
  bool active() const { return active_; }

 private:
  engine::Event<GameState>::Token token_ = 0;
  bool active_ = false;
};
