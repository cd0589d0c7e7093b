#include "audio/SoundsSetting.h"

#include "audio/AudioSourcesScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "platform/sound/AudioSource.h"

namespace {
void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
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
  if (instanceSlot() == this) instanceSlot().Reset();
}

void SoundsSetting::CheckSoundIsOnOff() {
  const bool muted = engine::PlayerPrefs::GetStringView(AudioSourcesScript::kMusicVolumeKey, "") == "True";
  Show(MusicOn, !muted);
  Show(MusicOff, muted);
}

void SoundsSetting::ControlMusic_Volume() {
  AudioSourcesScript* sources = AudioSourcesScript::audioSourcesInstance();
  if (Shown(MusicOn)) {
    Show(MusicOn, false);
    Show(MusicOff, true);
    if (sources) sources->controllMusicVolume(true);
  } else if (Shown(MusicOff)) {
    Show(MusicOn, true);
    Show(MusicOff, false);
    if (sources) {
      sources->controllMusicVolume(false);
      if (engine::AudioSource* music = sources->MusicSource()) music->Play();
    }
  }
}
