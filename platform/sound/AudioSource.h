#pragma once
// An audio source on a scene object: its own clip (played, looped, paused, resumed, stopped)
// and any number of one-shot plays of other clips overlapping it, all under one volume and
// one mute switch. The sound manager plays every effect and the music through one of these;
// the countdown and the volume switches have their own.
//
// Settings (clip, loop, volume, mute, playOnAwake) are plain values that may be set at any
// time, also on templates and before an audio system exists; a copy (Instantiate) copies them
// and none of the plays. Plays go to AudioSystem::Current(); without one they do nothing. A
// source that is disabled, deactivated or destroyed stops everything it plays, and one that
// is not active and enabled cannot start a play (it says so in the log).

#include <memory>

#include "platform/engine/Component.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioSourceCore.h"

namespace engine {

class AudioSystem;

class AudioSource final : public Component {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);
  AudioSource& operator=(const AudioSource&) = delete;
  ~AudioSource() override;

  // The own clip; takes effect at the next Play.
  const AudioClipPtr& clip() const { return clip_; }
  void SetClip(AudioClipPtr clip);
  // Whether the own clip repeats; takes effect at the next Play.
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  // Volume in [0, 1] (clamped) of every play, those sounding now included.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  // Silences every play of the source, those sounding now and later ones, without stopping
  // them; unmuting lets the ones still running be heard again.
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  // Plays the own clip whenever the source becomes enabled and active.
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

  // Starts the own clip from its beginning, ending its previous play.
  void Play();
  // Pauses every play of the source; UnPause continues them where they were.
  void Pause();
  void UnPause();
  // Ends every play of the source, the own clip and the one-shots.
  void Stop();
  // Plays a clip once at volume × volumeScale beside whatever the source plays already.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  // The same for a clip held elsewhere by an AudioClipPtr (every clip the synthesiser makes is).
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);

  // The own clip is sounding: started, not paused, not at its end, not stopped (a muted play
  // still counts). One-shots do not count.
  bool isPlaying() const;
  // Plays of the source still running or paused, the own clip and the one-shots.
  std::size_t activePlayCount() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;

  // The core on the current audio system, made on first use; null without a system.
  AudioSourceCore* Core();
  bool CanStart(const char* what);
  void Detach() {
    core_.reset();
    system_ = nullptr;
  }

  AudioClipPtr clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool mute_ = false;
  bool playOnAwake_ = false;

  AudioSystem* system_ = nullptr;
  std::unique_ptr<AudioSourceCore> core_;
};

}  // namespace engine
