/*
 * Builds sound clips in three forms: 16-bit samples in memory, a reference to a file, and an empty
 * placeholder filled later. Each passes through the constructor, whose checks keep the rate and
 * channel count fit to divide by when a length is worked out. A placeholder is changed in place,
 * so whoever already holds its pointer gets the sound once Fill has run.
 */
#include "platform/sound/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
  if (sampleRate_ <= 0) throw std::invalid_argument("audio clip '" + name_ + "': sample rate must be > 0");
  if (channels_ < 1 || channels_ > 2)
    throw std::invalid_argument("audio clip '" + name_ + "': channels must be 1 or 2");
  // Tested after the channel range, so the remainder never divides by zero; five stereo samples
  // leave 1 and throw, none at all pass.
  if (samples_.size() % static_cast<std::size_t>(channels_) != 0)
    throw std::invalid_argument("audio clip '" + name_ + "': sample count is not a multiple of the channel count");
}

AudioClip AudioClip::Streamed(std::string name, int sampleRate, int channels, std::size_t frames, std::string file) {
  AudioClip clip(std::move(name), sampleRate, channels, {});
  // With an empty file name, Frames() would count the empty samples instead of `frames`.
  if (file.empty()) throw std::invalid_argument("audio clip '" + clip.name_ + "': a streamed clip needs its file");
  clip.streamFile_ = std::move(file);
  clip.streamedFrames_ = frames;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Pending(std::string name) {
  auto clip =
      std::make_shared<AudioClip>(std::move(name), kDefaultSampleRate, kDefaultChannels, std::vector<std::int16_t>{});
  clip->ready_ = false;
  return clip;
}

// Keeps its own name_, not that of `made`.
void AudioClip::Fill(AudioClip&& made) {
  if (ready_) throw std::logic_error("audio clip '" + name_ + "': filled when it is ready already");
  sampleRate_ = made.sampleRate_;
  channels_ = made.channels_;
  samples_ = std::move(made.samples_);
  streamFile_ = std::move(made.streamFile_);
  streamedFrames_ = made.streamedFrames_;
  ready_ = true;
}

std::vector<std::int16_t> AudioClip::Quantise(std::span<const float> samples) {
  std::vector<std::int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float v) {
    // NaN would make lround undefined; it is silence here (the synthesiser never produces one).
    const float clamped = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
    // Scaling by 32767 fits both ends: -1 gives -32767, and 0.5 gives 16383.5, rounded away from
    // zero to 16384.
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
  });
  return pcm;
}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string name, int sampleRate, int channels,
                                                      std::span<const float> samples) {
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels, Quantise(samples));
}

}  // namespace engine
