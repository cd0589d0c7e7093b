#pragma once
// The pause of a round. While a round is played, Escape, the controller's Start or Back, the
// pause control in the play screen's corner, or the window losing focus bring up the pause
// overlay (Resume, Home, the sound and music switches). While it is up the game's time is held
// (Engine::HoldGameTime: nothing moves, no routine goes on, the sounds that were playing wait)
// and it stays up until the player resumes, even when focus returns. Home leaves the round for
// the home screen at once, as the game-over screen's home button does after its short wait
// (which cannot pass while time is held). Outside a round none of this opens.
//
// Lives on an object of the game scene's canvas that is always active; the overlay is its
// `pausePage`, shown only while paused.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/GameTimeHold.h"
#include "platform/engine/Object.h"
#include "platform/engine/RunContext.h"

class PauseMenu : public engine::Component {
 public:
  // --- scene settings ---
  engine::Handle<engine::GameObject> pausePage;
  engine::Handle<engine::GameObject> soundOnIcon;
  engine::Handle<engine::GameObject> soundOffIcon;
  engine::Handle<engine::GameObject> musicOnIcon;
  engine::Handle<engine::GameObject> musicOffIcon;

  PauseMenu() = default;
  // A copy takes the settings; it holds nothing.
  PauseMenu(const PauseMenu& other)
      : Component(other),
        pausePage(other.pausePage),
        soundOnIcon(other.soundOnIcon),
        soundOffIcon(other.soundOffIcon),
        musicOnIcon(other.musicOnIcon),
        musicOffIcon(other.musicOffIcon) {}

  static PauseMenu* Instance() { return instanceSlot().Get(); }
  bool IsPaused() const { return hold_.held(); }

  // Pauses the round being played; does nothing in any other phase or when paused already.
  void Pause();
  void Resume();
  // Leaves the paused round for the home screen.
  void Home();

  void OnCreate() override;
  void OnDestroy() override;
  // Opens on Escape / back and on the Pause action while a round is played; closes on the
  // Pause action (Escape closes it through the overlay's focus scope, as Resume). Shows the
  // switches' state.
  void OnUpdate() override;
  // Focus lost in a round: paused until the player resumes.
  void OnApplicationPause(bool paused) override;
  void OnDisable() override;

 private:
  // This run's instance (engine::RunContext): a second run in one process never sees it.
  static engine::Handle<PauseMenu>& instanceSlot() {
    return engine::RunContext::Current().Get<engine::Handle<PauseMenu>>();
  }
  engine::GameTimeHold hold_;
};
