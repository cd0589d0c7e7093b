/*
 * Plays named sounds as one-shots on a single audio source, with a routine per play that counts
 * how many plays of that sound are still recent. The count sets the volume and refuses further
 * plays at the limit. The mute switch is stored here and applied to the source at start and on
 * each toggle, while the music switch is passed on to AudioSourcesScript.
 */
#include "audio/SoundManager.h"

#include "audio/AudioSourcesScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/Services.h"
#include "platform/sound/AudioSource.h"

namespace knifeByTolvrin {

void SoundManager::OnCreate() { engine::ClaimPersistentInstance(*this, instanceSlot()); }

void SoundManager::OnDestroy() {
  if (instanceSlot() == this) instanceSlot().Reset();
}

void SoundManager::OnStart() { SetMute(IsMuted()); }

engine::AudioSource* SoundManager::AudioSource() {
  if (!audioSource_) audioSource_ = gameObject().GetComponent<engine::AudioSource>();
  return audioSource_.Get();
}

// A new Sound field must be added to this list too, or it cannot be found by name.
SoundManager::Sound* SoundManager::Find(std::string_view name) {
  for (Sound* sound : {&background, &button, &throwKnife, &hitTarget, &hitCoin, &finishState, &bossExplode, &gameOver,
                       &rewarded, &unlock, &tick})
    if (sound->name == name) return sound;
  return nullptr;
}

void SoundManager::PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
  StartRoutine(CRPlaySound(sound, autoScaleVolume, maxVolumeScale));
}

// The routine keeps a reference to the sound across its wait, so the Sound must outlive it, as the
// manager's own fields do.
engine::Routine SoundManager::CRPlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
  // Six counted plays still admit a seventh; with seven counted, the request is dropped silently.
  if (sound.simultaneousPlayCount > kMaxOverlap - 1) co_return;
  ++sound.simultaneousPlayCount;
  float volume = maxVolumeScale;
  // The count already includes this play: at a maximum of 1.0 the first plays at 1.0, the second
  // at 0.5, the fourth at 0.25.
  if (autoScaleVolume && sound.simultaneousPlayCount >= 1)
    volume = maxVolumeScale / static_cast<float>(sound.simultaneousPlayCount);
  engine::AudioSource* source = AudioSource();
  if (source && sound.clip) source->PlayOneShot(sound.clip, volume);
  const float length = sound.clip ? static_cast<float>(sound.clip->LengthSeconds()) : 0.0f;
  // A play stops counting after 70% of its clip, so a 2 s clip gives its place back after 1.4 s.
  co_await engine::WaitForSeconds(0.7f * length);
  --sound.simultaneousPlayCount;
}

bool SoundManager::IsMuted() const { return engine::PlayerPrefs::GetInt(MUTE_PREF_KEY, 0) == MUTED; }

bool SoundManager::IsMusicOff() const { return AudioSourcesScript::MusicOff(); }

void SoundManager::ToggleMute() {
  const bool muted = IsMuted();
  if (muted) {
    engine::PlayerPrefs::SetInt(MUTE_PREF_KEY, UN_MUTED);
    MuteStatusChanged().Raise(false);
  } else {
    engine::PlayerPrefs::SetInt(MUTE_PREF_KEY, MUTED);
    MuteStatusChanged().Raise(true);
  }
  SetMute(!muted);
}

void SoundManager::ToggleMusic() {
  // Music that is off now is to be on next; this is read first because SwitchMusic overwrites the
  // stored keys.
  const bool on = IsMusicOff();
  AudioSourcesScript::SwitchMusic(on);
  MusicStatusChanged().Raise(on);
}

void SoundManager::SetMute(bool isMuted) {
  if (engine::AudioSource* source = AudioSource()) source->SetMute(isMuted);
}

}  // namespace knifeByTolvrin
