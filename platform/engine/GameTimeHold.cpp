#include "platform/engine/GameTimeHold.h"

#include "platform/engine/Engine.h"

namespace engine {

void GameTimeHold::Hold() {
  if (engine_) return;
  engine_ = &Engine::Current();
  engine_->HoldGameTime();
}

void GameTimeHold::Release() {
  if (!engine_) return;
  // The engine this hold was placed on may be gone (a test that tears it down first).
  if (Engine::HasCurrent() && &Engine::Current() == engine_) engine_->ReleaseGameTime();
  engine_ = nullptr;
}

}  // namespace engine
