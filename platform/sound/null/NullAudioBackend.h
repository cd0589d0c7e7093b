// DEPENDENCIES: none beyond the standard library.
// LIMITATIONS: plays nothing; voices run on the time given to Update, not on a device clock.
#pragma once
//
// The backend of tests, benchmarks and the headless driver. It keeps the plays it was asked for
// (clip name, source, volume scale, effective volume) in order, the most recent kKeptPlays of
// them so a long run stays within its memory, tells a listener about each
// one (the driver writes them to its trace), and keeps the state of every live voice so a test
// can see what a mute or a pause did to plays already sounding.

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sound/AudioBackend.h"

namespace engine {

using NullPlay = PlayRecord;

// A live voice as it stands now.
struct NullVoiceState {
  std::string clip;
  float volume = 1.0f;
  bool paused = false;
  bool loop = false;
  double position = 0.0;  // seconds into the clip
};

class NullAudioBackend final : public AudioBackend {
 public:
  VoiceId StartVoice(const AudioClipPtr& clip, const VoiceStart& start) override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  void PauseVoice(VoiceId voice) override;
  void ResumeVoice(VoiceId voice) override;
  void StopVoice(VoiceId voice) override;
  bool IsVoiceActive(VoiceId voice) const override;
  // Moves every unpaused voice on; a voice that is not looping ends when it passes its clip's
  // length, a looping one wraps. Nothing moves while the output is held.
  void Update(double seconds) override;
  void SetOutputPaused(bool paused) override { outputPaused_ = paused; }
  bool OutputPaused() const { return outputPaused_; }
  bool HasDevice() const override { return false; }

  // The plays since construction or the last ClearPlays, oldest first: all of them up to
  // kKeptPlays; past that the older half is let go each time the record fills.
  static constexpr std::size_t kKeptPlays = 1024;
  const std::vector<NullPlay>& Plays() const { return plays_; }
  void ClearPlays() { plays_.clear(); }
  // Called for each play as it starts (after it was recorded). May not start voices itself.
  void SetPlayListener(std::function<void(const NullPlay&)> listener) { listener_ = std::move(listener); }
  // State of a live voice; empty once it ended.
  std::optional<NullVoiceState> Voice(VoiceId voice) const;
  std::size_t ActiveVoiceCount() const { return voices_.size(); }

 private:
  struct Live {
    NullVoiceState state;
    double length = 0.0;
  };
  // Few voices sound at once: a short list kept in start order, with room made up front so a
  // play in steady running does not grow them.
  std::vector<std::pair<VoiceId, Live>> voices_ = Reserved<std::pair<VoiceId, Live>>(64);
  std::vector<NullPlay> plays_ = Reserved<NullPlay>(kKeptPlays);
  // Room for n, written once at the start: untouched room would join the process's memory
  // page by page as a long run fills it, which reads as growth.
  template <class T>
  static std::vector<T> Reserved(std::size_t n) {
    std::vector<T> v(n);
    v.clear();
    return v;
  }
  Live* FindVoice(VoiceId voice);
  const Live* FindVoice(VoiceId voice) const;
  std::function<void(const NullPlay&)> listener_;
  VoiceId nextVoice_ = 1;
  bool outputPaused_ = false;
};

}  // namespace engine
