// DEPENDENCIES: SDL2 (audio subsystem) and SDL2_mixer 2.6 (mixing channels, chunks made from our PCM, its music stream for streamed clips).
// LIMITATIONS: one open at a time (SDL_mixer keeps one device); at most kChannels voices at once and one streamed voice (a new one ends the last); a voice's looping is fixed at its start.
#pragma once
//
// The sound device of the real game. It opens the default output at 44100 Hz, 16-bit stereo,
// and lets SDL convert to whatever the device really takes, so clips are handed to SDL_mixer as
// they are (no copy for clips already in that format). Each voice is one SDL_mixer channel with
// its own volume; a clip held in memory that loops is a chunk played with endless loops, which
// repeats sample-exact. A streamed clip (the music loop, an Ogg Vorbis file) plays on SDL_mixer's
// one music stream, decoded as it goes (Mix_LoadMUS), so its PCM is never held whole.
// When no device can be opened (no sound server, a headless machine, a second backend) it says
// so once in the log and runs silently: voices then behave as in the null backend.
// Holding the output (focus lost) pauses every sounding channel and remembers which, so the
// channels the game paused itself stay paused when the hold ends.
//
// Closing SDL's audio device, or quitting its audio subsystem after a failed open, waits on
// SDL's own threads (the device thread sleeps two buffers more before it ends, a device
// watcher sleeps up to a tenth of a second), so a failed open keeps the subsystem until the
// backend goes, and a program that is about to end calls LeaveToProcessExit() so the
// player does not wait for either.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/sound/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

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

  // Stops every voice and lets go of every clip now, and leaves the device (or the subsystem
  // a failed open started) for the end of the process to close, instead of this backend's
  // destruction. Only for a program on its way out: the device stays taken, so no later
  // backend of this process opens one.
  void LeaveToProcessExit();

  // SDL_mixer's current volume (0..128) of the channel a live voice plays on, or -1 when the
  // voice is not live. For tests under the dummy driver and for debugging.
  int ChannelVolumeOf(VoiceId voice) const;

 private:
  struct Chunk {
    AudioClipPtr clip;                     // keeps the PCM alive while SDL_mixer reads it
    std::vector<unsigned char> converted;  // device-format copy for clips in another format
    Mix_Chunk* chunk = nullptr;
  };

  Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
  void FreeUnusedChunks();
  int ChannelOf(VoiceId voice) const;
  VoiceId StartStream(const AudioClipPtr& clip, const VoiceStart& start);
  // Whether `voice` is the streamed voice and it still plays (or is paused).
  bool IsStreamLive(VoiceId voice) const;
  void FreeStream();

  bool open_ = false;
  bool subsystemStarted_ = false;  // SDL's audio subsystem, started by this backend
  bool leftToExit_ = false;
  bool warnedFull_ = false;
  bool outputHeld_ = false;
  std::vector<bool> held_;  // channels paused by the output hold, resumed when it ends
  std::unique_ptr<NullAudioBackend> silent_;
  std::unordered_map<const AudioClip*, Chunk> chunks_;
  std::vector<VoiceId> channelOwner_;
  std::unordered_map<VoiceId, int> voiceChannel_;
  VoiceId nextVoice_ = 1;
  // The streamed voice: its clip, SDL_mixer's music made from its file, and whether the
  // output hold paused it.
  AudioClipPtr streamClip_;
  Mix_Music* stream_ = nullptr;
  VoiceId streamVoice_ = kNoVoice;
  bool streamHeld_ = false;
};

}  // namespace engine
