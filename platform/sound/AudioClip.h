#pragma once
// A sound held in memory: interleaved 16-bit PCM with its rate and channel count, and the name
// the game and the trace know it by. Clips are made by the synthesiser at start-up and shared
// (std::shared_ptr<const AudioClip>) between the sources that play them and the backend, which
// may keep a device copy while the clip plays. A clip may also be handed out before its samples
// exist (the sound library renders in the background): it is then not Ready(), silent and of
// length 0 until the library fills it, on the main thread, between two frames.
//
// A long clip (the music loop) may instead live in a file, Ogg Vorbis in the sound cache: a
// streamed clip holds no samples, only the file, its rate, channels and length, and a backend
// with a device plays it from the file as it goes (SDL_mixer's music stream).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Clips know the shared pointer that holds them, so a caller that has only a reference (a
// setting read from a record) can still hand the clip to a backend that keeps it alive.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  static constexpr int kDefaultSampleRate = 44100;
  static constexpr int kDefaultChannels = 2;

  // Takes interleaved samples; their count must be a multiple of channels.
  AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

  // A clip played from `file` (Ogg Vorbis) of `frames` sample frames; it holds no samples.
  static AudioClip Streamed(std::string name, int sampleRate, int channels, std::size_t frames, std::string file);

  // A clip of that name whose samples are still being made.
  static std::shared_ptr<AudioClip> Pending(std::string name);
  // False while the samples are still being made; backends start no play of such a clip.
  bool Ready() const { return ready_; }
  // Gives a pending clip the rate, channels and samples of `made` (moved out of it). Main thread
  // only, where clips are played. Throws std::logic_error for a clip that is ready already.
  void Fill(AudioClip&& made);

  // Quantises interleaved float samples in [-1, 1] (values beyond are clamped) to 16 bits.
  static std::shared_ptr<const AudioClip> FromFloat(std::string name, int sampleRate, int channels,
                                                    std::span<const float> samples);
  // The same 16-bit samples, without a clip around them.
  static std::vector<std::int16_t> Quantise(std::span<const float> samples);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  // Number of sample frames (one sample per channel each).
  std::size_t Frames() const {
    return streamFile_.empty() ? samples_.size() / static_cast<std::size_t>(channels_) : streamedFrames_;
  }
  // The file a streamed clip plays from; empty for a clip held in memory.
  const std::string& StreamFile() const { return streamFile_; }
  bool Streamed() const { return !streamFile_.empty(); }
  // Length in seconds; what a caller waits for "the clip's length".
  double LengthSeconds() const { return static_cast<double>(Frames()) / sampleRate_; }
  // The same, under the name game code knows a clip's length by.
  float length() const { return static_cast<float>(LengthSeconds()); }
  // The samples of a clip held in memory (none for a streamed one).
  const std::vector<std::int16_t>& Samples() const { return samples_; }

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<std::int16_t> samples_;
  std::string streamFile_;
  std::size_t streamedFrames_ = 0;
  bool ready_ = true;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
