#pragma once
// The sound device as the engine sees it: voices, each one play of a clip, that can be paused,
// resumed, stopped and given a volume while they sound. Audio sources (AudioSourceCore) group
// voices into what the game calls a source; the backend knows nothing of sources beyond the
// name it is told for its records.
// Implementations: platform/sound/sdl (SDL2_mixer, a real device or silence when there is
// none) and platform/sound/null (plays nothing, records every play). Only app/ and tests
// choose one. Every call is made on the main thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sound/AudioClip.h"

namespace engine {

// Identifies one voice; 0 is never a voice (a play that could not start).
using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

// How a voice starts.
struct VoiceStart {
  std::string_view source;   // name of the source that plays it (records and log lines)
  float volume = 1.0f;       // effective volume in [0, 1], mute and source volume applied
  float volumeScale = 1.0f;  // the one-shot scale asked for, recorded as asked (not clamped)
  bool loop = false;         // repeat the clip seamlessly until stopped
  bool oneShot = false;      // a fire-and-forget play beside the source's own clip
};

// One play as it was started: what the null backend keeps and what play listeners are told
// (the headless driver writes each one to its trace).
struct PlayRecord {
  VoiceId voice = kNoVoice;  // kNoVoice when the backend had no free voice for it
  std::string clip;
  std::string source;
  float volumeScale = 1.0f;
  float volume = 1.0f;
  bool loop = false;
  bool oneShot = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Starts the clip from its beginning. Returns kNoVoice when it cannot play (no free voice);
  // a backend without a device still returns a voice that runs silently.
  virtual VoiceId StartVoice(const AudioClipPtr& clip, const VoiceStart& start) = 0;
  // The calls below ignore voices that have ended or never existed.
  virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
  virtual void PauseVoice(VoiceId voice) = 0;
  virtual void ResumeVoice(VoiceId voice) = 0;
  virtual void StopVoice(VoiceId voice) = 0;
  // True while the voice sounds or is paused; false once it ended, was stopped or never began.
  virtual bool IsVoiceActive(VoiceId voice) const = 0;

  // Called once per frame with the real (unscaled) frame time. A device plays on its own
  // clock and ignores it; the null backend advances its voices by it, so a headless run ends
  // plays at the same frames every time.
  virtual void Update(double seconds) { (void)seconds; }

  // Holds (true) or releases the whole output: every voice stops where it is and is silent,
  // and continues from there when released. Each voice's own pause is left as it is. Used
  // while the window has lost focus.
  virtual void SetOutputPaused(bool paused) = 0;

  // True when sound reaches a device (false for the null backend and for a silent fallback).
  virtual bool HasDevice() const = 0;
};

}  // namespace engine
