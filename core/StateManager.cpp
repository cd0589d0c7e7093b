/*
 * Counts stages for the run and keeps the best one in the preference store. AddState moves the
 * current stage and passes a new best to UpdateHighState, which stores and announces it.
 */
#include "core/StateManager.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/Services.h"

namespace knifeByTolvrin {

using engine::PlayerPrefs;

void StateManager::OnCreate() {
  // The copy that comes with every later load of the scene removes itself.
  engine::ClaimPersistentInstance(*this, instanceSlot());
}

void StateManager::OnStart() {
  highestState_ = PlayerPrefs::GetIntInRange(HIGHESTSTATE, 0, kMaxStoredStage, 0);
  hasNewBestState_ = false;
}

void StateManager::ResetState() {
  currentState_ = 0;
  highestState_ = PlayerPrefs::GetIntInRange(HIGHESTSTATE, 0, kMaxStoredStage, 0);
  hasNewBestState_ = false;
}

void StateManager::ResetStatetoZero() { currentState_ = 0; }

// StateUpdated goes out first, so its handlers still see the old best and the old flag. With a
// best of 7, going from 7 to 8 stores 8 and sets the flag.
void StateManager::AddState(int amount) {
  currentState_ += amount;
  engine::LogDebug("CurrentState" + std::to_string(currentState_));
  StateUpdated().Raise(currentState_);
  if (highestState_ < currentState_) {
    UpdateHighState(currentState_);
    hasNewBestState_ = true;
  } else {
    hasNewBestState_ = false;
  }
}

void StateManager::UpdateHighState(int newHighState) {
  if (highestState_ >= newHighState) return;
  highestState_ = newHighState;
  PlayerPrefs::SetInt(HIGHESTSTATE, newHighState);
  HighestStateUpdated().Raise(highestState_);
}

}  // namespace knifeByTolvrin
