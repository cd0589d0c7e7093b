/*
 * Draws the stored mute switch onto two faces, then lets the visible face, not the switch, decide
 * which way a press goes.
 */
#include "audio/SoundsSetting.h"

#include "audio/AudioSourcesScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"

namespace {
void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
// An empty handle counts as hidden, so a missing face never triggers a switch.
bool Shown(const engine::Handle<engine::GameObject>& object) {
  const engine::GameObject* o = object.Get();
  return o && o->activeSelf();
}
}  // namespace

void SoundsSetting::OnCreate() {
  instanceSlot() = this;
  CheckSoundIsOnOff();
}

void SoundsSetting::OnDestroy() {
  // A newer copy may already hold the slot and must keep it.
  if (instanceSlot() == this) instanceSlot().Reset();
}

void SoundsSetting::CheckSoundIsOnOff() {
  const bool muted = AudioSourcesScript::MusicOff();
  Show(MusicOn, !muted);
  Show(MusicOff, muted);
}

void SoundsSetting::ControlMusic_Volume() {
  if (Shown(MusicOn)) {
    AudioSourcesScript::SwitchMusic(false);
  } else if (Shown(MusicOff)) {
    AudioSourcesScript::SwitchMusic(true);
  }
}
