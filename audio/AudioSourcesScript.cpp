/*
 * Keeps the object's music source in step with the music switch in the preference store. The copy
 * that claims the run's instance slot waits briefly, then reads the switch, sets the settings
 * page's faces if there are any, and mutes or starts the track. Later flips go through
 * SwitchMusic, which works on the slot's holder and stores the result even when there is none.
 */
#include "audio/AudioSourcesScript.h"

#include "audio/SoundManager.h"
#include "audio/SoundsSetting.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "platform/sound/AudioSource.h"

namespace {
const char* TextOf(bool value) { return value ? "True" : "False"; }

using knifeByTolvrin::SoundManager;

// Both keys must change together, since MusicOff lets either one mean off: storing "False" alone
// would leave an old 0 still saying off.
void StoreMusicSwitch(bool muted) {
  engine::PlayerPrefs::SetString(AudioSourcesScript::kMusicVolumeKey, TextOf(muted));
  engine::PlayerPrefs::SetInt(SoundManager::MUSIC_PREF_KEY, muted ? SoundManager::MUSIC_OFF : SoundManager::MUSIC_ON);
}

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

// Counts audio sources alone, so among the components (other, source, source) index 1 gives the
// third. Reordering the two sources on the object would swap music and click.
engine::AudioSource* AudioSourcesScript::Source(std::size_t index) const {
  std::size_t seen = 0;
  for (const auto& component : gameObject().components()) {
    if (auto* source = dynamic_cast<engine::AudioSource*>(component.get())) {
      if (seen == index) return source;
      ++seen;
    }
  }
  return nullptr;
}

engine::AudioSource* AudioSourcesScript::MusicSource() const { return Source(0); }
engine::AudioSource* AudioSourcesScript::ClickSource() const { return Source(1); }

void AudioSourcesScript::OnCreate() {
  engine::DontDestroyOnLoad(&gameObject());
  if (!instanceSlot()) {
    instanceSlot() = this;
  } else {
    engine::Destroy(&gameObject());
  }
  StopRoutine(check_);
  check_ = StartRoutine(CheckSoundIsOnOff());
}

void AudioSourcesScript::OnDestroy() {
  // A duplicate being removed must not empty the slot that the surviving copy holds.
  if (instanceSlot() == this) instanceSlot().Reset();
}

engine::Routine AudioSourcesScript::CheckSoundIsOnOff() {
  co_await engine::WaitForSeconds(0.01f);
  // A copy that is on its way out (its removal falls after this wait when it came with a scene
  // load) leaves the switch to the surviving one.
  if (instanceSlot() != this) co_return;
  SoundsSetting* faces = SoundsSetting::instance();
  if (MusicOff()) {
    if (faces) {
      Show(faces->MusicOn, false);
      Show(faces->MusicOff, true);
    }
    // Besides muting, this writes the switch back and so brings disagreeing keys into line:
    // "False" with 0 reads as off and becomes "True" with 0.
    controllMusicVolume(true);
  } else {
    if (faces) {
      Show(faces->MusicOn, true);
      Show(faces->MusicOff, false);
    }
    controllMusicVolume(false);
    if (engine::AudioSource* music = MusicSource()) music->Play();
  }
}

bool AudioSourcesScript::MusicOff() {
  return engine::PlayerPrefs::GetStringView(kMusicVolumeKey, "") == "True" ||
         engine::PlayerPrefs::GetInt(SoundManager::MUSIC_PREF_KEY, SoundManager::MUSIC_ON) == SoundManager::MUSIC_OFF;
}

void AudioSourcesScript::SwitchMusic(bool on) {
  if (AudioSourcesScript* sources = audioSourcesInstance()) {
    // The argument flips because controllMusicVolume takes muted, not on. The switch is stored
    // before the faces are told to check it below.
    sources->controllMusicVolume(!on);
    if (engine::AudioSource* music = sources->MusicSource(); music && on) music->Play();
  } else {
    StoreMusicSwitch(!on);
  }
  if (SoundsSetting* faces = SoundsSetting::instance()) faces->CheckSoundIsOnOff();
}

void AudioSourcesScript::controllMusicVolume(bool value) {
  if (engine::AudioSource* music = MusicSource()) music->SetMute(value);
  StoreMusicSwitch(value);
}

void AudioSourcesScript::controllButtonVolume(bool value) {
  if (engine::AudioSource* click = ClickSource()) click->SetMute(value);
  engine::PlayerPrefs::SetString(kButtonVolumeKey, TextOf(value));
}

void AudioSourcesScript::controllAllSounds_Volume(bool value) {
  if (engine::AudioSource* music = MusicSource()) music->SetMute(value);
  if (engine::AudioSource* click = ClickSource()) click->SetMute(value);
  // Only this key is written; the switch that MusicOff reads stays as it was.
  engine::PlayerPrefs::SetString(kAllSoundsVolumeKey, TextOf(value));
}

void AudioSourcesScript::ClickToPlayBtn() {
  if (engine::AudioSource* click = ClickSource()) click->Play();
}
