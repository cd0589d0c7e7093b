#pragma once
// The phase of play, announced through GameManagerKnife::GameStateChanged on every change.

#include <cstdint>

enum class GameState : std::int32_t {
  Prepare = 0,  // stage being set up, or waiting on the home screen
  Playing = 1,
  Revive = 2,  // revive offer running
  GameOver = 3,
  FinishState = 4,  // stage finished
};

// The phase's name as the trace and log lines write it ("Playing").
const char* GameStateName(GameState state);
