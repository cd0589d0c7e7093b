/*
 * Keeps a source's settings on the scene component and leaves the playing to a core tied to one
 * audio system. Core builds that object at the first play on a system, so settings made earlier
 * wait in the fields here. Volume and mute reach an existing core at once, while clip and loop are
 * handed over when a play is asked for. Pausing and stopping act on an existing core and never
 * create one.
 */
#include "platform/sound/AudioSource.h"

#include <algorithm>
#include <string>

#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/sound/AudioSystem.h"

namespace engine {

// system_ and core_ keep their null defaults, so the copy is attached to no system and builds its
// own core at its first play.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_) {}

// The system keeps raw pointers to attached sources, so this one must leave its list before it
// dies.
AudioSource::~AudioSource() {
  if (system_) system_->Detach(this);
}

AudioSourceCore* AudioSource::Core() {
  AudioSystem* current = AudioSystem::Current();
  if (current != system_) {
    // A system that went away has detached us already; a new one gets a fresh core.
    if (system_) system_->Detach(this);
    system_ = current;
    if (current) {
      core_ = std::make_unique<AudioSourceCore>(current->backend(), gameObject().name());
      core_->SetVolume(volume_);
      core_->SetMute(mute_);
      current->Attach(this);
    }
  }
  if (core_) {
    core_->SetClip(clip_);
    core_->SetLoop(loop_);
  }
  return core_.get();
}

bool AudioSource::CanStart(const char* what) {
  if (IsActiveAndEnabled()) return true;
  LogWarning(std::string("audio source '") + gameObject().name() + "': " + what +
             " on a source that is not active and enabled plays nothing");
  return false;
}

void AudioSource::SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }

void AudioSource::SetLoop(bool loop) { loop_ = loop; }

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (core_) core_->SetVolume(volume_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (core_) core_->SetMute(mute_);
}

void AudioSource::Play() {
  if (!CanStart("Play")) return;
  if (AudioSourceCore* core = Core()) core->Play();
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!CanStart("PlayOneShot")) return;
  if (AudioSourceCore* core = Core()) core->PlayOneShot(clip, volumeScale);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
  // Null when no shared_ptr owns the clip, as for one on the stack; there is then no ownership to
  // share with the backend.
  AudioClipPtr shared = clip.weak_from_this().lock();
  if (!shared) {
    LogWarning("audio source '" + gameObject().name() + "': PlayOneShot of clip '" + clip.Name() +
               "', which is not held by an AudioClipPtr; nothing played");
    return;
  }
  PlayOneShot(shared, volumeScale);
}

void AudioSource::Pause() {
  if (core_) core_->Pause();
}

void AudioSource::UnPause() {
  if (core_) core_->Resume();
}

void AudioSource::Stop() {
  if (core_) core_->Stop();
}

bool AudioSource::isPlaying() const { return core_ && core_->IsPlaying(); }

std::size_t AudioSource::activePlayCount() const { return core_ ? core_->ActivePlayCount() : 0; }

void AudioSource::OnEnable() {
  // Testing clip_ here spares a source without a clip the core's warning at each enable.
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
