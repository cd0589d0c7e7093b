#pragma once
// One owner's hold on game time (Engine::HoldGameTime): a pause overlay or a full-screen
// advertisement keeps one as a member, holds while it is up and releases when it goes. It
// releases its own hold when destroyed, so a scene load that takes the owner away never leaves
// the game frozen. Holding twice, or releasing what is not held, changes nothing.

namespace engine {

class Engine;

class GameTimeHold {
 public:
  GameTimeHold() = default;
  ~GameTimeHold() { Release(); }
  GameTimeHold(const GameTimeHold&) = delete;
  GameTimeHold& operator=(const GameTimeHold&) = delete;

  // Holds the running engine's game time; needs an Engine (std::logic_error otherwise).
  void Hold();
  void Release();
  bool held() const { return engine_ != nullptr; }

 private:
  Engine* engine_ = nullptr;
};

}  // namespace engine
