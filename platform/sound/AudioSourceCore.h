#pragma once
// One audio source as the game uses it: its own clip (played, looped, paused, resumed,
// stopped) and any number of one-shot plays of other clips that overlap it, all under one
// volume and one mute switch. The source owns its voices on the backend; destroying it stops
// them. The engine::AudioSource component wraps one of these; the sound manager plays every
// effect and the music through one source, the volume switches own two.

#include <string>
#include <vector>

#include "platform/sound/AudioBackend.h"
#include "platform/sound/AudioClip.h"

namespace engine {

class AudioSourceCore {
 public:
  // The backend must outlive the source.
  AudioSourceCore(AudioBackend& backend, std::string name);
  ~AudioSourceCore();
  AudioSourceCore(const AudioSourceCore&) = delete;
  AudioSourceCore& operator=(const AudioSourceCore&) = delete;

  const std::string& Name() const { return name_; }

  // The source's own clip and whether it loops; both take effect at the next Play.
  void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
  const AudioClipPtr& Clip() const { return clip_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool Loop() const { return loop_; }

  // Volume in [0, 1] (clamped) for every play of the source, including those sounding now.
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  // Silences every play of the source, those sounding now and later ones, without stopping
  // them: a muted loop keeps running and is heard again where it has got to when unmuted.
  void SetMute(bool mute);
  bool Mute() const { return mute_; }

  // Starts the own clip from its beginning (ending its previous play). Without a clip it logs a
  // warning and plays nothing. A clip that is not ready yet starts when StartIfWaiting finds it
  // ready, unless the source was stopped or played again before (paused meanwhile, it starts
  // paused).
  void Play();
  // Starts the own clip if Play was asked for while it was not ready and it is ready now.
  void StartIfWaiting();
  // Plays a clip once at volume × volumeScale beside whatever the source plays already. Does
  // not touch the own clip. Sounds even while the source is paused. A clip that is not ready
  // yet is not played (a click heard late would belong to nothing).
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  // Pauses every play sounding now; Resume continues them where they were.
  void Pause();
  void Resume();
  // Holds (true) every play sounding now, where it is, while game time is held, and lets them
  // go on (false). Plays started during the hold sound as usual, and so does one the game
  // resumes then that was paused before it; one the game pauses during the hold stays paused.
  void Hold(bool hold);
  // Ends every play of the source, the own clip and the one-shots.
  void Stop();

  // The own clip is sounding (started, not paused, not ended; muted still counts as playing).
  bool IsPlaying() const;
  bool IsPaused() const;
  // Plays of the source still sounding or paused, the own clip included.
  std::size_t ActivePlayCount() const;

 private:
  struct SourceVoice {
    VoiceId voice = kNoVoice;
    float volumeScale = 1.0f;
    bool paused = false;
    bool held = false;  // stopped where it was by Hold
  };

  float EffectiveVolume(float volumeScale) const;
  void ApplyVolumes();
  void Prune();

  AudioBackend& backend_;
  std::string name_;
  AudioClipPtr clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool mute_ = false;
  SourceVoice own_;
  bool waiting_ = false;        // Play was asked for while the own clip was not ready
  bool pausedWaiting_ = false;  // and Pause after it
  std::vector<SourceVoice> oneShots_;
};

}  // namespace engine
