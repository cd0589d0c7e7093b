#pragma once
// The one persistent player of the game's named sounds. Each play is a one-shot on the manager's
// own audio source; at most seven plays of one sound overlap, and overlapping plays are quieter
// (a burst of coins gets softer per coin, not louder). It also keeps the mute switch in the
// preference store and applies it to its source, and flips the game's one music switch, whose
// track AudioSourcesScript plays.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RunContext.h"
#include "platform/sound/AudioClip.h"

namespace engine {
class AudioSource;
}

namespace knifeByTolvrin {

class SoundManager : public engine::Component {
 public:
  static constexpr const char* MUTE_PREF_KEY = "MutePreference";
  static constexpr int MUTED = 1;
  static constexpr int UN_MUTED = 0;
  static constexpr const char* MUSIC_PREF_KEY = "MusicPreference";
  static constexpr int MUSIC_OFF = 0;
  static constexpr int MUSIC_ON = 1;
  static constexpr int kMaxOverlap = 7;

  struct Sound {
    std::string name;  // for logs and traces
    engine::AudioClipPtr clip;
    int simultaneousPlayCount = 0;
  };

  static engine::Event<bool>& MuteStatusChanged() { return events().MuteStatusChanged; }    // isMuted
  static engine::Event<bool>& MusicStatusChanged() { return events().MusicStatusChanged; }  // isOn

  static SoundManager* Instance() { return instanceSlot().Get(); }

  // --- scene settings: the named sounds ---
  Sound background{"background"}, button{"button"}, throwKnife{"throwKnife"}, hitTarget{"hitTarget"},
      hitCoin{"hitCoin"}, finishState{"finishState"}, bossExplode{"bossExplode"}, gameOver{"gameOver"},
      rewarded{"rewarded"}, unlock{"unlock"}, tick{"tick"};

  // Looks the source up on first use, and again whenever the kept one is gone.
  engine::AudioSource* AudioSource();

  void PlaySound(Sound& sound, bool autoScaleVolume = true, float maxVolumeScale = 1.0f);
  bool IsMuted() const;
  // The music switch: off when either stored key says so (see AudioSourcesScript::MusicOff).
  bool IsMusicOff() const;
  void ToggleMute();
  // Flips the music switch: the track is muted, or unmuted and started again, both keys are
  // stored and MusicStatusChanged tells the new state.
  void ToggleMusic();
  void SetMute(bool isMuted);

  // Plays one of the named sounds on the manager, if there is one, with the default arguments.
  static void Play(Sound SoundManager::*sound) {
    if (SoundManager* manager = Instance()) manager->PlaySound(manager->*sound);
  }

  // The named sound with this name, or null (used by the settings loader and the driver).
  Sound* Find(std::string_view name);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Routine CRPlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale);

  // This run's instance (engine::RunContext): a second run in one process never sees it.

  static engine::Handle<SoundManager>& instanceSlot() {
    return engine::RunContext::Current().Get<engine::Handle<SoundManager>>();
  }
  // The events of this run (engine::RunContext): a second run in one process has its own.
  struct RunEvents {
    engine::Event<bool> MuteStatusChanged;
    engine::Event<bool> MusicStatusChanged;
  };
  static RunEvents& events() { return engine::RunContext::Current().Get<RunEvents>(); }
  engine::Handle<engine::AudioSource> audioSource_;
};

}  // namespace knifeByTolvrin
