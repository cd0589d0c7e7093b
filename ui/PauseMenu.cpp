/*
 * Keeps the pause overlay and the hold on game time in step. hold_ is also what IsPaused reads, so
 * no separate flag can disagree with it. Key presses and lost focus both go through Pause, which
 * itself checks that a round is being played.
 */
#include "ui/PauseMenu.h"

#include "audio/SoundManager.h"
#include "core/GameManagerKnife.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "ui/UIManagerKnife.h"

namespace {
void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void PauseMenu::OnCreate() {
  // A template must not take the slot, or Instance would return it.
  if (gameObject().IsTemplate()) return;
  instanceSlot() = this;
}

void PauseMenu::OnDestroy() {
  if (instanceSlot() == this) instanceSlot().Reset();
}

void PauseMenu::Pause() {
  GameManagerKnife* game = GameManagerKnife::Instance();
  if (IsPaused() || !game || game->GameState() != GameState::Playing) return;
  hold_.Hold();
  Show(pausePage, true);
}

void PauseMenu::Resume() {
  if (!IsPaused()) return;
  Show(pausePage, false);
  hold_.Release();
}

void PauseMenu::Home() {
  if (!IsPaused()) return;
  // Time stays held until the scene goes at the end of this frame, so the round cannot end
  // in between and send the game elsewhere.
  if (UIManagerKnife* ui = UIManagerKnife::Instance()) ui->HomeBtn();
  if (GameManagerKnife* game = GameManagerKnife::Instance()) game->HomePageClick();
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}

void PauseMenu::OnUpdate() {
  if (IsPaused()) {
    if (engine::Input::GetActionDown(engine::InputAction::Pause)) Resume();
    const auto* sounds = knifeByTolvrin::SoundManager::Instance();
    // Without a sound manager both switches show as on.
    const bool muted = sounds && sounds->IsMuted();
    const bool musicOff = sounds && sounds->IsMusicOff();
    Show(soundOnIcon, !muted);
    Show(soundOffIcon, muted);
    Show(musicOnIcon, !musicOff);
    Show(musicOffIcon, musicOff);
    // Leaves here even after Resume, or the same press would reach the check below and pause again
    // at once.
    return;
  }
  if (engine::Input::GetBackPressed() || engine::Input::GetActionDown(engine::InputAction::Pause)) Pause();
}

void PauseMenu::OnApplicationPause(bool paused) {
  if (paused) Pause();
}

void PauseMenu::OnDisable() {
  Show(pausePage, false);
  // Gives the time back if the menu is disabled while paused.
  hold_.Release();
}
