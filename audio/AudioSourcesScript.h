#pragma once
// The persistent player of the background music and the button click, apart from the sound
// manager: two audio sources on its own object, the first the music (a looping track), the
// second the click. It owns the game's one music switch: the settings page's button (through
// SoundsSetting) and the pause page's (through SoundManager::ToggleMusic) both flip it, both
// show it, and it is stored under both keys that have held it ("MusicVolume": "True" = muted,
// "MusicPreference": 0 = off), so a save of any version reads as it did; either one saying off
// means off. The stored switch is applied once, 0.01 s after the first copy is created, and the
// music starts when it is on. Muting leaves the music running silently. Later copies (each scene
// brings one) remove themselves at the end of their first frame, before their check comes due.
// The switch's faces on the settings page belong to SoundsSetting.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RunContext.h"

namespace engine {
class AudioSource;
}

class AudioSourcesScript : public engine::Component {
 public:
  static constexpr const char* kMusicVolumeKey = "MusicVolume";
  static constexpr const char* kButtonVolumeKey = "ButtonVolume";
  static constexpr const char* kAllSoundsVolumeKey = "AllSoundsVolume";

  static AudioSourcesScript* audioSourcesInstance() { return instanceSlot().Get(); }

  // The object's audio sources in component order: the music, then the click (null if missing).
  engine::AudioSource* MusicSource() const;
  engine::AudioSource* ClickSource() const;

  // The music switch as stored: off when "MusicVolume" is "True" or "MusicPreference" is 0.
  static bool MusicOff();
  // Turns the music on (unmuted and started again from its beginning) or off (muted), stores
  // the switch and shows it on the settings page's faces. Works on the surviving copy; with
  // none, only the switch is stored.
  static void SwitchMusic(bool on);

  // Mutes (true) or unmutes the music and stores the switch ("MusicVolume" as "True" or "False",
  // "MusicPreference" as 0 or 1).
  void controllMusicVolume(bool value);
  // The same for the click, stored under "ButtonVolume" (never read back).
  void controllButtonVolume(bool value);
  // The music, then the click, stored under "AllSoundsVolume" (never read back).
  void controllAllSounds_Volume(bool value);
  // Plays the click.
  void ClickToPlayBtn();

  engine::Routine CheckSoundIsOnOff();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::AudioSource* Source(std::size_t index) const;

  // This run's instance (engine::RunContext): a second run in one process never sees it.

  static engine::Handle<AudioSourcesScript>& instanceSlot() {
    return engine::RunContext::Current().Get<engine::Handle<AudioSourcesScript>>();
  }
  engine::RoutineId check_{};
};
