#pragma once
// The synthesiser: turns a recipe into samples, once, at start-up. A sound effect is rendered
// from its layers, run through the master effects, freed of DC, levelled and given short fades
// so it starts and ends at silence. A music loop is rendered around a circle: what rings past
// the loop's end (releases, echoes, reverberation) continues at its start, so the loop repeats
// without a seam. The same recipe always gives the same samples.

#include <atomic>
#include <exception>
#include <string>
#include <vector>

#include "platform/sound/AudioClip.h"
#include "platform/sound/synth/Recipe.h"

namespace engine::synth {

inline constexpr int kSampleRate = 44100;

// Interleaved stereo float samples in [-1, 1].
struct RenderedSound {
  std::string name;
  int sampleRate = kSampleRate;
  std::vector<float> samples;
  bool loops = false;

  std::size_t Frames() const { return samples.size() / 2; }
  double LengthSeconds() const { return static_cast<double>(Frames()) / sampleRate; }
};

// Thrown by Render when its stop flag is raised: nobody wants the sound any more (the game
// quits while it is still being rendered in the background).
class RenderStopped : public std::exception {
 public:
  const char* what() const noexcept override { return "rendering stopped"; }
};

// With `stop`, the flag is looked at every few thousand samples, so a raised flag ends the
// render within a tenth of a millisecond or so by RenderStopped. A music loop of more than ten
// seconds is rendered by up to `threads` threads side by side (0: as many as the machine has,
// at most 8), each taking a slice of the loop; the samples are the same whatever the count.
RenderedSound Render(const Recipe& recipe, const std::atomic<bool>* stop = nullptr, unsigned threads = 0);
// The rendered sound as a 16-bit stereo clip named after the recipe.
AudioClipPtr ToClip(const RenderedSound& sound);

// Numbers to judge a rendered sound by, since nobody can listen to it in a test.
struct SoundStats {
  bool finite = true;        // no NaN or infinity anywhere
  double peak = 0.0;         // largest absolute sample
  double rms = 0.0;          // over the whole sound
  double loudestRms = 0.0;   // loudest 50 ms window, measured above 150 Hz as the levelling does
  double dc = 0.0;           // largest absolute mean of a channel
  double edgeStart = 0.0;    // largest absolute first sample of a channel
  double edgeEnd = 0.0;      // largest absolute last sample of a channel
  double seam = 0.0;         // largest jump from the last frame to the first (matters for loops)
  double typicalStep = 0.0;  // RMS of the sample-to-sample change, to compare the seam with
};

SoundStats Measure(const RenderedSound& sound);

}  // namespace engine::synth
