/*
 * Maps each phase to a string literal the caller need not free; a value outside the enumerators,
 * such as 7, gives "Unknown".
 */
#include "core/GameState.h"

const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::Prepare:
      return "Prepare";
    case GameState::Playing:
      return "Playing";
    case GameState::Revive:
      return "Revive";
    case GameState::GameOver:
      return "GameOver";
    case GameState::FinishState:
      return "FinishState";
  }
  return "Unknown";
}
