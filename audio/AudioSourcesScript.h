#pragma once
// The persistent player of the background music and the button click, apart from the sound
// manager: two audio sources on its own object, the first the music (a looping track), the
// second the click. It applies the stored music switch ("MusicVolume": "True" = muted) once,
// 0.01 s after the first copy is created, and starts the music when it is on. Muting leaves the
// music running silently. Later copies (each scene brings one) remove themselves at the end of
// their first frame, before their check comes due. The switch's faces belong to SoundsSetting.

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

  // Mutes (true) or unmutes the music and stores "MusicVolume" as "True" or "False".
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
