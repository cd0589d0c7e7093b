#pragma once
// The stage counter: the number of the stage being played, the highest stage ever reached
// (kept in the preference store) and whether the last advance set a new best. It survives scene
// loads (the game scene is reloaded for every stage) but not the application.

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace knifeByTolvrin {

class StateManager : public engine::Component {
 public:
  static constexpr const char* HIGHESTSTATE = "HIGHESTSTATE";
  // The highest stage number a stored value may hold; beyond it (or below 0) the store was
  // written by something else, and the value reads as its default with one line.
  static constexpr int kMaxStoredStage = 1000000;
  // Appended to analytics texts by its readers; this class never reads or writes it.
  static constexpr const char* CurrentLevel = "level";

  // Raised by AddState with the new current stage.
  static engine::Event<int> StateUpdated;
  // Raised by UpdateHighState with the new highest stage.
  static engine::Event<int> HighestStateUpdated;

  // The surviving counter, or null before the first one is created.
  static StateManager* Instance() { return instance_.Get(); }

  int CurrentState() const { return currentState_; }
  int HighestState() const { return highestState_; }
  bool HasNewBestState() const { return hasNewBestState_; }

  void ResetState();
  void ResetStatetoZero();
  void AddState(int amount);
  void UpdateHighState(int newHighState);

  void OnCreate() override;
  void OnStart() override;

 private:
  static engine::Handle<StateManager> instance_;

  int currentState_ = 0;
  int highestState_ = 0;
  bool hasNewBestState_ = false;
};

}  // namespace knifeByTolvrin
