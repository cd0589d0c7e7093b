// DEPENDENCIES: none beyond the standard library.
// LIMITATIONS: plays nothing; voices run on the time given to Update, not on a device clock.

#include "platform/sound/null/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A null clip takes no id and leaves no record. An empty clip still gets both, but FindVoice never
// finds its id.
VoiceId NullAudioBackend::StartVoice(const AudioClipPtr& clip, const VoiceStart& start) {
  if (!clip) return kNoVoice;
  const VoiceId id = nextVoice_++;
  Live live;
  live.state.clip = clip->Name();
  live.state.volume = start.volume;
  live.state.loop = start.loop;
  live.length = clip->LengthSeconds();
  // An empty clip ends at once, as a device would finish it within its first buffer.
  if (live.length > 0.0) voices_.emplace_back(id, std::move(live));

  // With 1024 records held, the oldest 512 go first, so the new play becomes the 513th and the
  // vector never outgrows its reserved room.
  if (plays_.size() == kKeptPlays)
    plays_.erase(plays_.begin(), plays_.begin() + static_cast<std::ptrdiff_t>(kKeptPlays / 2));
  plays_.push_back(NullPlay{id, clip->Name(), std::string(start.source), start.volumeScale, start.volume, start.loop,
                            start.oneShot});
  // The listener gets a reference into plays_, which a nested start could invalidate by erasing
  // older records.
  if (listener_) listener_(plays_.back());
  return id;
}

// The pointer reaches into voices_, so it holds only until a voice is added or removed. Null for
// an ended or unknown id turns the setters into no-ops.
NullAudioBackend::Live* NullAudioBackend::FindVoice(VoiceId voice) {
  for (auto& [id, live] : voices_)
    if (id == voice) return &live;
  return nullptr;
}

const NullAudioBackend::Live* NullAudioBackend::FindVoice(VoiceId voice) const {
  for (const auto& [id, live] : voices_)
    if (id == voice) return &live;
  return nullptr;
}

void NullAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
  if (Live* live = FindVoice(voice)) live->state.volume = volume;
}

void NullAudioBackend::PauseVoice(VoiceId voice) {
  if (Live* live = FindVoice(voice)) live->state.paused = true;
}

void NullAudioBackend::ResumeVoice(VoiceId voice) {
  if (Live* live = FindVoice(voice)) live->state.paused = false;
}

void NullAudioBackend::StopVoice(VoiceId voice) {
  std::erase_if(voices_, [voice](const auto& entry) { return entry.first == voice; });
}

bool NullAudioBackend::IsVoiceActive(VoiceId voice) const { return FindVoice(voice) != nullptr; }

void NullAudioBackend::Update(double seconds) {
  if (seconds <= 0.0 || outputPaused_) return;
  std::erase_if(voices_, [seconds](auto& entry) {
    Live& live = entry.second;
    if (live.state.paused) return false;
    live.state.position += seconds;
    // Reaching the length exactly counts as the end.
    if (live.state.position < live.length) return false;
    if (!live.state.loop) return true;
    // The overshoot carries into the next round: in a 2.0 s loop, 1.9 plus 0.3 gives 2.2 and wraps
    // to 0.2. The length is above zero because StartVoice keeps empty clips out of voices_.
    live.state.position = std::fmod(live.state.position, live.length);
    return false;
  });
}

// Returns a copy, which later updates leave unchanged.
std::optional<NullVoiceState> NullAudioBackend::Voice(VoiceId voice) const {
  if (const Live* live = FindVoice(voice)) return live->state;
  return std::nullopt;
}

}  // namespace engine
