/*
 * Holds at most one phase-event subscription: starting again drops the earlier handler first, and
 * a repeated stop does nothing.
 */
#include "core/PhaseListener.h"

#include "core/GameManagerKnife.h"

void PhaseListener::Start(std::function<void(GameState)> handler) {
  Stop();
  token_ = GameManagerKnife::GameStateChanged().Subscribe(std::move(handler));
  active_ = true;
}

void PhaseListener::Stop() {
  if (!active_) return;
  GameManagerKnife::GameStateChanged().Unsubscribe(token_);
  active_ = false;
}
