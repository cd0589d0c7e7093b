// DEPENDENCIES: none beyond the standard library.
// LIMITATIONS: plays nothing; voices run on the time given to Update, not on a device clock.

#include "platform/audio/null/NullAudioBackend.h"

#include <cmath>
#include <iterator>

namespace engine {

VoiceId NullAudioBackend::StartVoice(const AudioClipPtr& clip, const VoiceStart& start) {
  // A missing clip yields kNoVoice and leaves no trace: no id is used up, no play recorded, no
  // listener called.
  if (!clip) return kNoVoice;
  const VoiceId id = nextVoice_++;
  Live live;
  live.state.clip = clip->Name();
  live.state.volume = start.volume;
  live.state.loop = start.loop;
  live.length = clip->LengthSeconds();
  // An empty clip ends at once, as a device would finish it within its first buffer.
  if (live.length > 0.0) voices_.emplace(id, std::move(live));

  // Recorded even for an empty clip, so its id appears among the plays although IsVoiceActive is
  // false for it.
  plays_.push_back(NullPlay{id, clip->Name(), std::string(start.source), start.volumeScale, start.volume,
                            start.loop, start.oneShot});
  if (listener_) listener_(plays_.back());
  return id;
}

void NullAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
  // An id that has ended or was never given out is ignored, here and in pause, resume and stop.
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.state.volume = volume;
}

void NullAudioBackend::PauseVoice(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.state.paused = true;
}

void NullAudioBackend::ResumeVoice(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.state.paused = false;
}

void NullAudioBackend::StopVoice(VoiceId voice) { voices_.erase(voice); }

bool NullAudioBackend::IsVoiceActive(VoiceId voice) const { return voices_.contains(voice); }

void NullAudioBackend::Update(double seconds) {
  // While the output is paused no voice moves on, whatever its own paused flag says.
  if (seconds <= 0.0 || outputPaused_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Live& live = it->second;
    bool ended = false;
    if (!live.state.paused) {
      live.state.position += seconds;
      if (live.state.position >= live.length) {
        // Keeps the overshoot: a 2 s loop at 1.5 s given 1 s reaches 2.5 and continues at 0.5. The
        // length is above zero here, since StartVoice keeps no empty clip.
        if (live.state.loop) live.state.position = std::fmod(live.state.position, live.length);
        else ended = true;
      }
    }
    // Erasing invalidates the current iterator, so the loop goes on from the one erase returns.
    it = ended ? voices_.erase(it) : std::next(it);
  }
}

// Gives a copy, so a state read earlier does not follow later updates.
std::optional<NullVoiceState> NullAudioBackend::Voice(VoiceId voice) const {
  if (auto it = voices_.find(voice); it != voices_.end()) return it->second.state;
  return std::nullopt;
}

}  // namespace engine
