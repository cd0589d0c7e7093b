#include "platform/sound/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <future>
#include <thread>

#include "platform/sound/synth/Dsp.h"

namespace engine::synth {
namespace {

using dsp::kTwoPi;

constexpr double kMinAttack = 0.0005;
constexpr double kMinRelease = 0.002;
constexpr double kFadeIn = 0.001;
constexpr double kFadeOut = 0.005;
constexpr double kTailFadeOut = 0.04;
// Echoes and reverberation are cut where they have fallen this far below the peak.
constexpr double kSilenceDb = -50.0;

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Steps an envelope one sample at a time. Attack rises linearly; decay and release follow
// Fall(x) = (e^(-k x) - e^(-k)) / (1 - e^(-k)), which drops fast at first, like a struck or
// plucked sound, and reaches exactly zero at x = 1. The exponential is kept by multiplying,
// so there is no exp() per sample.
class EnvelopeGenerator {
 public:
  EnvelopeGenerator(const Envelope& e, double gate, double sampleRate)
      : attack_(std::max(e.attack, kMinAttack) * sampleRate),
        decay_(e.decay * sampleRate),
        sustain_(e.sustain),
        release_(std::max(e.release, kMinRelease) * sampleRate),
        gate_(gate * sampleRate),
        decayStep_(decay_ > 0.0 ? std::exp(-kCurve / decay_) : 0.0),
        releaseStep_(std::exp(-kCurve / release_)) {}

  std::size_t Length() const { return static_cast<std::size_t>(std::ceil(gate_ + release_)); }

  double Next() {
    const auto i = static_cast<double>(n_++);
    if (i < gate_) {
      if (i < attack_) {
        held_ = i / attack_;
      } else if (i - attack_ < decay_) {
        if (!decaying_) {
          decaying_ = true;
          decayFall_ = std::exp(-kCurve * (i - attack_) / decay_);
        }
        held_ = sustain_ + (1.0 - sustain_) * Shape(decayFall_);
        decayFall_ *= decayStep_;
      } else {
        held_ = sustain_;
      }
      return held_;
    }
    if (!releasing_) {
      releasing_ = true;
      releaseFall_ = std::exp(-kCurve * (i - gate_) / release_);
    }
    const double level = held_ * Shape(releaseFall_);
    releaseFall_ *= releaseStep_;
    return level;
  }

 private:
  static constexpr double kCurve = 5.0;
  static double Shape(double fall) {
    static const double tail = std::exp(-kCurve);
    return std::max(0.0, (fall - tail) / (1.0 - tail));
  }

  double attack_, decay_, sustain_, release_, gate_;
  double decayStep_, releaseStep_;
  double held_ = 0.0, decayFall_ = 1.0, releaseFall_ = 1.0;
  bool decaying_ = false, releasing_ = false;
  std::size_t n_ = 0;
};

// Where one rendered layer goes: the dry mix and the two effect sends, interleaved stereo.
// A looping render wraps every write around the end; otherwise writes past it are dropped.
struct Buses {
  std::size_t frames = 0;
  bool wrap = false;
  std::vector<float> dry, delay, reverb;

  explicit Buses(std::size_t n, bool wrapAround)
      : frames(n), wrap(wrapAround), dry(2 * n), delay(2 * n), reverb(2 * n) {}
};

// Everything about one play of a layer that does not come from the layer itself.
struct Strike {
  double start = 0.0;     // seconds from the beginning of the render
  double noteFreq = 0.0;  // Hz of the played note, 0 when none
  double gate = 0.0;      // gate when the layer has no length of its own
  double gain = 1.0;
  double pan = 0.0;
  double sendDelay = 0.0;
  double sendReverb = 0.0;
  std::uint64_t seed = 1;
};

double Oscillator(Wave wave, double phase, double dt, double duty, dsp::Pcg32& noise) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Saw: {
      // Starts half way up, at zero, so the first sample is silent.
      double t = phase + 0.5;
      t -= std::floor(t);
      return 2.0 * t - 1.0 - dsp::PolyBlep(t, dt);
    }
    case Wave::Square: {
      double v = phase < duty ? 1.0 : -1.0;
      v += dsp::PolyBlep(phase, dt);
      double t = phase - duty + 1.0;
      t -= std::floor(t);
      v -= dsp::PolyBlep(t, dt);
      return v;
    }
    case Wave::Triangle:
      if (phase < 0.25) return 4.0 * phase;
      if (phase < 0.75) return 2.0 - 4.0 * phase;
      return 4.0 * phase - 4.0;
    case Wave::Noise:
      return noise.Bipolar();
  }
  return 0.0;
}

double Wrap01(double x) { return x - std::floor(x); }

// How often a render looks at its stop flag: about a tenth of a millisecond of work.
constexpr std::size_t kStopCheckFrames = 4096;

void StopIfAsked(const std::atomic<bool>* stop) {
  if (stop && stop->load(std::memory_order_relaxed)) throw RenderStopped();
}

// The frames [begin, end) of the buses one render writes; a music loop is rendered in several
// such slices side by side.
struct Slice {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The last sample n < count of a layer starting at frame `first` that lands in the slice, or
// -1 when none does. A looping render's samples wrap round the loop's end.
long LastSampleIn(const Slice& slice, std::size_t first, std::size_t count, const Buses& out) {
  long last = -1;
  const long width = static_cast<long>(slice.end - slice.begin);
  for (long base = static_cast<long>(slice.begin) - static_cast<long>(first); base < static_cast<long>(count);
       base += static_cast<long>(out.frames)) {
    const long lo = std::max(base, 0L), hi = std::min(base + width, static_cast<long>(count)) - 1;
    if (hi >= lo) last = hi;
    if (!out.wrap) break;
  }
  return last;
}

// Renders one play of a layer into the buses, writing only the frames of `slice`. The samples
// before the slice are computed all the same (filters and envelopes run from the start), so
// every slice gets exactly the samples a single render of the whole would.
void RenderLayer(const Layer& layer, const Strike& strike, Buses& out, const Slice& slice,
                 const std::atomic<bool>* stop) {
  const double sr = kSampleRate;
  EnvelopeGenerator env(layer.envelope, layer.length ? *layer.length : strike.gate, sr);
  const std::size_t count = env.Length();
  const auto first = static_cast<std::size_t>(std::llround((strike.start + layer.start) * sr));
  if (!out.wrap && first >= out.frames) return;
  std::size_t frame = out.wrap ? first % out.frames : first;
  const long lastSample = LastSampleIn(slice, frame, count, out);
  if (lastSample < 0) return;

  dsp::Pcg32 noise(layer.seed ? *layer.seed : strike.seed);
  std::vector<dsp::Biquad> filters(layer.filters.size());
  const bool constantPitch = (!layer.freq || layer.freq->IsConstant()) && layer.pitch.IsConstant() && !layer.vibrato;
  const bool sweptFilters =
      std::any_of(layer.filters.begin(), layer.filters.end(), [](const Filter& f) { return !f.cutoff.IsConstant(); });
  for (std::size_t f = 0; f < filters.size(); ++f)
    filters[f].Set(layer.filters[f].type, layer.filters[f].cutoff.At(0.0), layer.filters[f].q, sr);

  auto frequencyAt = [&](double t) {
    const double base = layer.freq ? layer.freq->At(t) : strike.noteFreq;
    double semitones = layer.pitch.At(t) + layer.detune / 100.0;
    if (layer.vibrato && t > layer.vibrato->delay)
      semitones += layer.vibrato->depth * std::sin(kTwoPi * layer.vibrato->rate * (t - layer.vibrato->delay));
    return base * std::exp2(semitones / 12.0);
  };

  const double pan = std::clamp(layer.pan + strike.pan, -1.0, 1.0);
  const double gainL = pan > 0.0 ? 1.0 - pan : 1.0;
  const double gainR = pan < 0.0 ? 1.0 + pan : 1.0;
  const double gain = layer.gain * strike.gain;
  const double driveK = 1.0 + layer.drive;
  const double driveNorm = layer.drive > 0.0 ? 1.0 / std::tanh(driveK) : 1.0;

  double phase = 0.0, modPhase = 0.0, ringPhase = 0.0;
  double freq = frequencyAt(0.0);
  for (std::size_t n = 0; n <= static_cast<std::size_t>(lastSample); ++n) {
    if (n % kStopCheckFrames == 0) StopIfAsked(stop);
    const double t = static_cast<double>(n) / sr;
    if (!constantPitch) freq = frequencyAt(t);
    const double dt = std::min(freq / sr, 0.5);

    double p = phase;
    if (layer.fm) p = Wrap01(p + layer.fm->index.At(t) * std::sin(kTwoPi * modPhase) / kTwoPi);
    double s = Oscillator(layer.wave, p, dt, layer.duty, noise);
    if (layer.ring) {
      const double ring = std::sin(kTwoPi * ringPhase);
      s *= 1.0 - layer.ring->mix + layer.ring->mix * ring;
      ringPhase = Wrap01(ringPhase + (layer.ring->freq ? *layer.ring->freq : freq * layer.ring->ratio) / sr);
    }
    if (sweptFilters && n % 8 == 0)
      for (std::size_t f = 0; f < filters.size(); ++f)
        filters[f].Set(layer.filters[f].type, layer.filters[f].cutoff.At(t), layer.filters[f].q, sr);
    for (dsp::Biquad& f : filters) s = f.Process(s);
    if (layer.drive > 0.0) s = std::tanh(driveK * s) * driveNorm;
    s *= env.Next() * gain;

    phase = Wrap01(phase + dt);
    if (layer.fm) modPhase = Wrap01(modPhase + freq * layer.fm->ratio / sr);

    if (frame >= slice.begin && frame < slice.end) {
      const std::size_t i = frame * 2;
      const double l = s * gainL, r = s * gainR;
      out.dry[i] += static_cast<float>(l);
      out.dry[i + 1] += static_cast<float>(r);
      if (strike.sendDelay > 0.0) {
        out.delay[i] += static_cast<float>(l * strike.sendDelay);
        out.delay[i + 1] += static_cast<float>(r * strike.sendDelay);
      }
      if (strike.sendReverb > 0.0) {
        out.reverb[i] += static_cast<float>(l * strike.sendReverb);
        out.reverb[i + 1] += static_cast<float>(r * strike.sendReverb);
      }
    }
    if (++frame == out.frames) {
      if (!out.wrap) break;
      frame = 0;
    }
  }
}

double LayerEnd(const Layer& layer, double gate) {
  return layer.start + (layer.length ? *layer.length : gate) + std::max(layer.envelope.release, kMinRelease);
}

double SendOf(const std::optional<double>& own, const auto& effect) {
  if (!effect) return 0.0;
  return own ? *own : effect->send;
}

// Runs an effect over the sends and adds its output to the mix. A loop goes through it twice
// and keeps the second pass, so the effect's state at the loop's start is what the loop's
// end leaves behind: echoes ring on across the seam.
// The effects keep their state between calls, so running them in slices (to look at the stop
// flag between) gives the same samples as one call.
template <typename Effect>
void AddEffect(Effect& effect, const std::vector<float>& send, std::vector<float>& mix, std::size_t frames, bool loop,
               const std::atomic<bool>* stop) {
  auto run = [&](float* out) {
    for (std::size_t at = 0; at < frames; at += kStopCheckFrames) {
      StopIfAsked(stop);
      effect.Process(send.data() + 2 * at, out + 2 * at, std::min(kStopCheckFrames, frames - at));
    }
  };
  if (loop) {
    std::vector<float> warmUp(send.size());
    run(warmUp.data());
  }
  run(mix.data());
}

void ApplyMaster(const Recipe& recipe, Buses& buses, std::vector<float>& mix, const std::atomic<bool>* stop) {
  const Effects& fx = recipe.effects;
  const bool loop = buses.wrap;
  const std::size_t frames = buses.frames;
  mix = buses.dry;

  if (fx.delay) {
    dsp::StereoDelay delay(*fx.delay, kSampleRate);
    AddEffect(delay, buses.delay, mix, frames, loop, stop);
  }
  StopIfAsked(stop);
  if (fx.reverb) {
    dsp::SmallReverb reverb(*fx.reverb, kSampleRate);
    AddEffect(reverb, buses.reverb, mix, frames, loop, stop);
  }
  StopIfAsked(stop);
  if (!fx.filters.empty()) {
    std::vector<dsp::Biquad> left(fx.filters.size()), right(fx.filters.size());
    const std::vector<float> input = mix;
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
      for (std::size_t n = 0; n < frames; ++n) {
        if (n % 8 == 0) {
          const double t = static_cast<double>(n) / kSampleRate;
          for (std::size_t f = 0; f < fx.filters.size(); ++f) {
            left[f].Set(fx.filters[f].type, fx.filters[f].cutoff.At(t), fx.filters[f].q, kSampleRate);
            right[f].Set(fx.filters[f].type, fx.filters[f].cutoff.At(t), fx.filters[f].q, kSampleRate);
          }
        }
        double l = input[2 * n], r = input[2 * n + 1];
        for (std::size_t f = 0; f < fx.filters.size(); ++f) {
          l = left[f].Process(l);
          r = right[f].Process(r);
        }
        mix[2 * n] = static_cast<float>(l);
        mix[2 * n + 1] = static_cast<float>(r);
      }
    }
  }
  if (fx.drive > 0.0) {
    const double k = 1.0 + fx.drive;
    const double norm = 1.0 / std::tanh(k);
    for (float& v : mix) v = static_cast<float>(std::tanh(k * v) * norm);
  }

  // No DC: a loop loses its mean (a filter would leave a seam); an effect goes through a
  // 10 Hz one-pole highpass, far below anything it plays.
  if (loop) {
    for (int c = 0; c < 2; ++c) {
      double sum = 0.0;
      for (std::size_t n = 0; n < frames; ++n) sum += mix[2 * n + c];
      const double mean = frames ? sum / static_cast<double>(frames) : 0.0;
      for (std::size_t n = 0; n < frames; ++n) mix[2 * n + c] = static_cast<float>(mix[2 * n + c] - mean);
    }
  } else {
    const double pole = 1.0 - kTwoPi * 10.0 / kSampleRate;
    for (int c = 0; c < 2; ++c) {
      double x1 = 0.0, y1 = 0.0;
      for (std::size_t n = 0; n < frames; ++n) {
        const double x = mix[2 * n + c];
        y1 = x - x1 + pole * y1;
        x1 = x;
        mix[2 * n + c] = static_cast<float>(y1);
      }
    }
  }
}

double Peak(const std::vector<float>& samples) {
  double peak = 0.0;
  for (float v : samples) peak = std::max(peak, static_cast<double>(std::fabs(v)));
  return peak;
}

// Largest RMS over windows of the given length (both channels together), stepping by a
// quarter window; a loop's windows wrap around its end. The sound is first highpassed at
// 150 Hz, a rough stand-in for how loud it sounds: the ear (and a phone's speaker) makes
// little of low rumble, so a thump and a chime levelled alike sound alike loud.
double LoudestRms(const std::vector<float>& samples, double windowSeconds, bool loop) {
  const std::size_t frames = samples.size() / 2;
  if (frames == 0) return 0.0;
  const std::size_t window = std::clamp<std::size_t>(static_cast<std::size_t>(windowSeconds * kSampleRate), 1, frames);
  const std::size_t hop = std::max<std::size_t>(window / 4, 1);
  dsp::Biquad weightL, weightR;
  weightL.Set(FilterType::Highpass, 150.0, 0.7071, kSampleRate);
  weightR.Set(FilterType::Highpass, 150.0, 0.7071, kSampleRate);
  std::vector<double> energy(frames + 1, 0.0);
  for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
    for (std::size_t n = 0; n < frames; ++n) {
      const double l = weightL.Process(samples[2 * n]);
      const double r = weightR.Process(samples[2 * n + 1]);
      energy[n + 1] = energy[n] + 0.5 * (l * l + r * r);
    }
  }
  double loudest = 0.0;
  const std::size_t lastStart = loop ? frames - 1 : frames - window;
  for (std::size_t start = 0; start <= lastStart; start += hop) {
    const std::size_t end = start + window;
    const double sum =
        end <= frames ? energy[end] - energy[start] : energy[frames] - energy[start] + energy[end - frames];
    loudest = std::max(loudest, sum / static_cast<double>(window));
  }
  return std::sqrt(loudest);
}

void Level(const Recipe& recipe, std::vector<float>& mix, bool loop) {
  if (recipe.level.gain) {
    const double gain = DbToGain(*recipe.level.gain);
    for (float& v : mix) v = static_cast<float>(v * gain);
    return;
  }
  const double peak = Peak(mix);
  if (peak <= 0.0) return;
  double gain = DbToGain(recipe.level.peak) / peak;
  if (recipe.level.rms) {
    const double rms = LoudestRms(mix, recipe.level.window, loop);
    if (rms > 0.0) gain = std::min(gain, DbToGain(*recipe.level.rms) / rms);
  }
  for (float& v : mix) v = static_cast<float>(v * gain);
}

void Fades(std::vector<float>& mix, double fadeOutSeconds) {
  const std::size_t frames = mix.size() / 2;
  const auto fadeIn = std::min<std::size_t>(static_cast<std::size_t>(kFadeIn * kSampleRate), frames);
  const auto fadeOut = std::min<std::size_t>(static_cast<std::size_t>(fadeOutSeconds * kSampleRate), frames);
  for (std::size_t n = 0; n < fadeIn; ++n) {
    const double g = static_cast<double>(n) / fadeIn;
    mix[2 * n] = static_cast<float>(mix[2 * n] * g);
    mix[2 * n + 1] = static_cast<float>(mix[2 * n + 1] * g);
  }
  for (std::size_t n = 0; n < fadeOut; ++n) {
    // Quarter cosine to exactly zero at the last frame.
    const double g = std::cos(0.5 * std::numbers::pi * (static_cast<double>(n + 1) / fadeOut));
    const std::size_t i = frames - fadeOut + n;
    mix[2 * i] = static_cast<float>(mix[2 * i] * g);
    mix[2 * i + 1] = static_cast<float>(mix[2 * i + 1] * g);
  }
}

double EffectTail(const Effects& fx) {
  double tail = 0.0;
  if (fx.delay) {
    const double repeats = fx.delay->feedback > 0.001 ? std::log(0.001) / std::log(fx.delay->feedback) : 1.0;
    tail = std::max(tail, fx.delay->time * (repeats + 1.0));
  }
  if (fx.reverb) tail += dsp::SmallReverb::TailSeconds(*fx.reverb);
  return std::min(tail, 10.0);
}

RenderedSound RenderEffect(const Recipe& recipe, const std::atomic<bool>* stop) {
  double end = 0.0;
  for (const Layer& layer : recipe.layers) end = std::max(end, LayerEnd(layer, 0.0));
  const double tail = EffectTail(recipe.effects);
  const double length = recipe.duration ? *recipe.duration : end + tail;
  const auto frames = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(length * kSampleRate)));

  Buses buses(frames, false);
  for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
    const Layer& layer = recipe.layers[i];
    Strike strike;
    strike.sendDelay = SendOf(layer.sends.delay, recipe.effects.delay);
    strike.sendReverb = SendOf(layer.sends.reverb, recipe.effects.reverb);
    strike.seed = dsp::MixSeed(recipe.seed, i);
    StopIfAsked(stop);
    RenderLayer(layer, strike, buses, Slice{0, frames}, stop);
  }

  RenderedSound sound;
  sound.name = recipe.name;
  ApplyMaster(recipe, buses, sound.samples, stop);

  // An effect's echoes end where they fall below hearing, not at the generous estimate, and
  // fade out over a little longer than the usual end so the cut is not heard.
  double fadeOut = kFadeOut;
  if (!recipe.duration && tail > 0.0) {
    fadeOut = kTailFadeOut;
    const double threshold = Peak(sound.samples) * DbToGain(kSilenceDb);
    std::size_t last = static_cast<std::size_t>(std::ceil(end * kSampleRate));
    for (std::size_t n = frames; n-- > last;) {
      if (std::fabs(sound.samples[2 * n]) > threshold || std::fabs(sound.samples[2 * n + 1]) > threshold) {
        last = n + 1;
        break;
      }
    }
    last = std::min(frames, last + static_cast<std::size_t>(kTailFadeOut * kSampleRate));
    sound.samples.resize(2 * last);
  }
  Level(recipe, sound.samples, false);
  Fades(sound.samples, fadeOut);
  return sound;
}

RenderedSound RenderMusic(const Recipe& recipe, const std::atomic<bool>* stop, unsigned threads) {
  const Music& music = *recipe.music;
  const double step = music.StepSeconds();
  const auto frames = static_cast<std::size_t>(std::llround(music.LoopSeconds() * kSampleRate));
  Buses buses(frames, true);

  // Every play of every layer, in the order they are mixed.
  struct Play {
    const Layer* layer;
    Strike strike;
  };
  std::vector<Play> plays;
  for (std::size_t t = 0; t < music.tracks.size(); ++t) {
    const Track& track = music.tracks[t];
    const Instrument& inst = music.instruments.at(track.instrument);
    int at = 0;
    std::uint64_t strikeCount = 0;
    for (const std::string& patternName : track.patterns) {
      const Pattern& pattern = music.patterns.at(patternName);
      for (const NoteEvent& event : pattern.events) {
        const int absolute = at + event.step;
        Strike strike;
        strike.start = absolute * step + (absolute % 2 == 1 ? music.swing * step : 0.0);
        strike.gate = event.steps * step * inst.gate;
        strike.gain = inst.gain * track.gain * event.velocity;
        strike.pan = inst.pan;
        strike.sendDelay = SendOf(inst.sends.delay, recipe.effects.delay);
        strike.sendReverb = SendOf(inst.sends.reverb, recipe.effects.reverb);
        std::vector<double> freqs = event.freqs;
        if (freqs.empty()) freqs.push_back(inst.note ? *inst.note : 0.0);
        for (double f : freqs) {
          strike.noteFreq = f;
          for (std::size_t l = 0; l < inst.layers.size(); ++l) {
            strike.seed = dsp::MixSeed(dsp::MixSeed(recipe.seed, t), (strikeCount << 8) | l);
            plays.push_back({&inst.layers[l], strike});
          }
          ++strikeCount;
        }
      }
      at += pattern.steps;
    }
  }

  // The loop is cut into slices rendered side by side; each adds the plays in the same order,
  // so every sample is the same sum as in one pass. Plays that cross a cut are computed by
  // both slices, which costs little next to the minute a loop lasts.
  auto render = [&](Slice slice) {
    for (const Play& play : plays) {
      StopIfAsked(stop);
      RenderLayer(*play.layer, play.strike, buses, slice, stop);
    }
  };
  constexpr std::size_t kMinSliceFrames = 5 * kSampleRate;
  if (threads == 0) threads = std::min(std::max(1u, std::thread::hardware_concurrency()), 8u);
  const std::size_t slices = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(1, frames / kMinSliceFrames));
  std::vector<std::future<void>> others;
  for (std::size_t k = 1; k < slices; ++k)
    others.push_back(std::async(std::launch::async, render, Slice{frames * k / slices, frames * (k + 1) / slices}));
  std::exception_ptr failed;
  try {
    render(Slice{0, frames / slices});
  } catch (...) {
    failed = std::current_exception();
  }
  for (std::future<void>& other : others) {
    try {
      other.get();
    } catch (...) {
      if (!failed) failed = std::current_exception();
    }
  }
  if (failed) std::rethrow_exception(failed);

  RenderedSound sound;
  sound.name = recipe.name;
  sound.loops = true;
  ApplyMaster(recipe, buses, sound.samples, stop);
  StopIfAsked(stop);
  Level(recipe, sound.samples, true);
  return sound;
}

}  // namespace

RenderedSound Render(const Recipe& recipe, const std::atomic<bool>* stop, unsigned threads) {
  return recipe.music ? RenderMusic(recipe, stop, threads) : RenderEffect(recipe, stop);
}

AudioClipPtr ToClip(const RenderedSound& sound) {
  return AudioClip::FromFloat(sound.name, sound.sampleRate, 2, sound.samples);
}

SoundStats Measure(const RenderedSound& sound) {
  SoundStats stats;
  const std::size_t frames = sound.Frames();
  if (frames == 0) return stats;
  const auto& s = sound.samples;
  double sum[2] = {0, 0}, squares = 0.0, steps = 0.0;
  for (std::size_t n = 0; n < frames; ++n) {
    for (int c = 0; c < 2; ++c) {
      const double v = s[2 * n + c];
      if (!std::isfinite(v)) stats.finite = false;
      stats.peak = std::max(stats.peak, std::fabs(v));
      sum[c] += v;
      squares += v * v;
      if (n > 0) {
        const double d = v - s[2 * (n - 1) + c];
        steps += d * d;
      }
    }
  }
  stats.rms = std::sqrt(squares / (2.0 * frames));
  stats.loudestRms = LoudestRms(s, 0.05, sound.loops);
  stats.dc = std::max(std::fabs(sum[0]), std::fabs(sum[1])) / static_cast<double>(frames);
  stats.edgeStart = std::max(std::fabs(s[0]), std::fabs(s[1]));
  stats.edgeEnd = std::max(std::fabs(s[2 * frames - 2]), std::fabs(s[2 * frames - 1]));
  stats.seam = std::max(std::fabs(s[0] - s[2 * frames - 2]), std::fabs(s[1] - s[2 * frames - 1]));
  stats.typicalStep = frames > 1 ? std::sqrt(steps / (2.0 * (frames - 1))) : 0.0;
  return stats;
}

}  // namespace engine::synth
