#pragma once
// The stage counter: the number of the stage being played, the highest stage ever reached
// (kept in the preference store) and whether the last advance set a new best. It survives scene
// loads (the game scene is reloaded for every stage) but not the application.

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/RunContext.h"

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
  static engine::Event<int>& StateUpdated() { return events().StateUpdated; }
  // Raised by UpdateHighState with the new highest stage.
  static engine::Event<int>& HighestStateUpdated() { return events().HighestStateUpdated; }

  // The surviving counter, or null before the first one is created.
  static StateManager* Instance() { return instanceSlot().Get(); }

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
  // This run's instance (engine::RunContext): a second run in one process never sees it.
  static engine::Handle<StateManager>& instanceSlot() {
    return engine::RunContext::Current().Get<engine::Handle<StateManager>>();
  }
  // The events of this run (engine::RunContext): a second run in one process has its own.
  struct RunEvents {
    engine::Event<int> StateUpdated;
    engine::Event<int> HighestStateUpdated;
  };
  static RunEvents& events() { return engine::RunContext::Current().Get<RunEvents>(); }

  int currentState_ = 0;
  int highestState_ = 0;
  bool hasNewBestState_ = false;
};

}  // namespace knifeByTolvrin
