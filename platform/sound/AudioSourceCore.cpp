/*
 * Tracks the voices one source has started and turns its requests into backend calls on them. The
 * own clip has a single slot and one-shots a list, both pruned of ended voices before volume,
 * pause or hold changes are applied. A play of a clip that is not ready leaves only a flag, which
 * StartIfWaiting later turns into a real play. The game's pause and the hold are separate flags on
 * each voice, so ending one does not undo the other.
 */
#include "platform/sound/AudioSourceCore.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace engine {

AudioSourceCore::AudioSourceCore(AudioBackend& backend, std::string name) : backend_(backend), name_(std::move(name)) {}

AudioSourceCore::~AudioSourceCore() { Stop(); }

// The product is clamped, not the scale: volume 0.5 with scale 3 gives 1.0, and lowering the
// volume to 0.2 then gives 0.6.
float AudioSourceCore::EffectiveVolume(float volumeScale) const {
  if (mute_) return 0.0f;
  return std::clamp(volume_ * volumeScale, 0.0f, 1.0f);
}

void AudioSourceCore::Prune() {
  if (own_.voice != kNoVoice && !backend_.IsVoiceActive(own_.voice)) own_ = {};
  std::erase_if(oneShots_, [this](const SourceVoice& play) { return !backend_.IsVoiceActive(play.voice); });
}

void AudioSourceCore::ApplyVolumes() {
  Prune();
  if (own_.voice != kNoVoice) backend_.SetVoiceVolume(own_.voice, EffectiveVolume(1.0f));
  for (const SourceVoice& play : oneShots_) backend_.SetVoiceVolume(play.voice, EffectiveVolume(play.volumeScale));
}

void AudioSourceCore::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolumes();
}

void AudioSourceCore::SetMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  ApplyVolumes();
}

void AudioSourceCore::Play() {
  if (own_.voice != kNoVoice) backend_.StopVoice(own_.voice);
  own_ = {};
  // A new Play replaces a waiting one, along with any pause asked for during the wait.
  waiting_ = false;
  pausedWaiting_ = false;
  if (!clip_) {
    LogWarning("audio source '" + name_ + "': Play without a clip");
    return;
  }
  if (!clip_->Ready()) {
    waiting_ = true;
    return;
  }
  VoiceStart start;
  start.source = name_;
  start.volume = EffectiveVolume(1.0f);
  start.loop = loop_;
  own_.voice = backend_.StartVoice(clip_, start);
}

void AudioSourceCore::StartIfWaiting() {
  if (!waiting_ || !clip_ || !clip_->Ready()) return;
  // Read before Play, which clears the flag.
  const bool paused = pausedWaiting_;
  Play();
  if (paused) Pause();
}

void AudioSourceCore::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip) {
    LogWarning("audio source '" + name_ + "': PlayOneShot without a clip");
    return;
  }
  if (!clip->Ready()) return;
  // Drops ended one-shots, so the list does not keep growing when a source plays nothing but
  // effects.
  Prune();
  VoiceStart start;
  start.source = name_;
  start.volume = EffectiveVolume(volumeScale);
  start.volumeScale = volumeScale;
  start.oneShot = true;
  const VoiceId voice = backend_.StartVoice(clip, start);
  // The scale is stored unclamped because ApplyVolumes needs it to work out the volume again after
  // a volume or mute change.
  if (voice != kNoVoice) oneShots_.push_back(SourceVoice{voice, volumeScale, false});
}

void AudioSourceCore::Pause() {
  // A waiting clip has no voice to pause, so the request is remembered for StartIfWaiting.
  if (waiting_) pausedWaiting_ = true;
  Prune();
  auto pause = [this](SourceVoice& play) {
    if (play.voice == kNoVoice || play.paused) return;
    backend_.PauseVoice(play.voice);
    play.paused = true;
  };
  pause(own_);
  std::for_each(oneShots_.begin(), oneShots_.end(), pause);
}

void AudioSourceCore::Resume() {
  pausedWaiting_ = false;
  Prune();
  auto resume = [this](SourceVoice& play) {
    if (play.voice == kNoVoice || !play.paused) return;
    if (!play.held) backend_.ResumeVoice(play.voice);  // a held one goes on when the hold ends
    play.paused = false;
  };
  resume(own_);
  std::for_each(oneShots_.begin(), oneShots_.end(), resume);
}

void AudioSourceCore::Hold(bool hold) {
  Prune();
  auto apply = [this, hold](SourceVoice& play) {
    if (play.voice == kNoVoice) return;
    // A play the game has paused already is not marked held, so the end of the hold leaves it
    // paused. One paused during the hold carries both flags: the release clears held without
    // resuming it, and a later Resume sets it going.
    if (hold && !play.held && !play.paused) {
      backend_.PauseVoice(play.voice);
      play.held = true;
    } else if (!hold && play.held) {
      play.held = false;
      if (!play.paused) backend_.ResumeVoice(play.voice);
    }
  };
  apply(own_);
  std::for_each(oneShots_.begin(), oneShots_.end(), apply);
}

void AudioSourceCore::Stop() {
  // Without this, a clip that becomes ready after the stop would still start.
  waiting_ = false;
  pausedWaiting_ = false;
  if (own_.voice != kNoVoice) backend_.StopVoice(own_.voice);
  own_ = {};
  for (const SourceVoice& play : oneShots_) backend_.StopVoice(play.voice);
  oneShots_.clear();
}

bool AudioSourceCore::IsPlaying() const {
  return own_.voice != kNoVoice && !own_.paused && backend_.IsVoiceActive(own_.voice);
}

bool AudioSourceCore::IsPaused() const {
  if (own_.paused && backend_.IsVoiceActive(own_.voice)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [this](const SourceVoice& play) { return play.paused && backend_.IsVoiceActive(play.voice); });
}

std::size_t AudioSourceCore::ActivePlayCount() const {
  std::size_t count = own_.voice != kNoVoice && backend_.IsVoiceActive(own_.voice) ? 1 : 0;
  for (const SourceVoice& play : oneShots_) count += backend_.IsVoiceActive(play.voice) ? 1 : 0;
  return count;
}

}  // namespace engine
