// DEPENDENCIES: SDL2 (audio subsystem) and SDL2_mixer 2.6 (mixing channels, chunks made from our PCM).
// LIMITATIONS: one open at a time (SDL_mixer keeps one device); at most kChannels voices at once; a voice's looping is fixed at its start.
#pragma once
//
// The sound device of the real game. It opens the default output at 44100 Hz, 16-bit stereo,
// and lets SDL convert to whatever the device really takes, so clips are handed to SDL_mixer as
// they are (no copy for clips already in that format). Each voice is one SDL_mixer channel with
// its own volume; looping music is a chunk played with endless loops, which repeats sample-exact.
// When no device can be opened (no sound server, a headless machine, a second backend) it says
// so once in the log and runs silently: voices then behave as in the null backend.
// Holding the output (focus lost) pauses every sounding channel and remembers which, so the
// channels the game paused itself stay paused when the hold ends.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/sound/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class NullAudioBackend;

class SdlAudioBackend final : public AudioBackend {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kSampleRate = 44100;

  SdlAudioBackend();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  VoiceId StartVoice(const AudioClipPtr& clip, const VoiceStart& start) override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  void PauseVoice(VoiceId voice) override;
  void ResumeVoice(VoiceId voice) override;
  void StopVoice(VoiceId voice) override;
  bool IsVoiceActive(VoiceId voice) const override;
  void Update(double seconds) override;
  void SetOutputPaused(bool paused) override;
  bool HasDevice() const override { return open_; }

  // SDL_mixer's current volume (0..128) of the channel a live voice plays on, or -1 when the
  // voice is not live. For tests under the dummy driver and for debugging.
  int ChannelVolumeOf(VoiceId voice) const;

 private:
  struct Chunk {
    AudioClipPtr clip;                  // keeps the PCM alive while SDL_mixer reads it
    std::vector<unsigned char> converted;  // device-format copy for clips in another format
    Mix_Chunk* chunk = nullptr;
  };

  Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
  void FreeUnusedChunks();
  int ChannelOf(VoiceId voice) const;

  bool open_ = false;
  bool warnedFull_ = false;
  bool outputHeld_ = false;
  std::vector<bool> held_;  // channels paused by the output hold, resumed when it ends
  std::unique_ptr<NullAudioBackend> silent_;
  std::unordered_map<const AudioClip*, Chunk> chunks_;
  std::vector<VoiceId> channelOwner_;
  std::unordered_map<VoiceId, int> voiceChannel_;
  VoiceId nextVoice_ = 1;
};

}  // namespace engine
