#pragma once
// The building blocks the synthesiser renders with: a seeded noise generator, band-limited
// oscillator edges, biquad filters, and the two space effects (a feedback delay and a small
// Freeverb-style reverb). Everything is deterministic: the same input gives the same samples.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/sound/synth/Recipe.h"

namespace engine::synth::dsp {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Mixes a few numbers into one 64-bit seed (splitmix64 finaliser).
inline std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b) {
  std::uint64_t z = a + 0x9E3779B97F4A7C15ull + (b << 6) + (b >> 2);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// PCG32: small, fast and the same on every platform, unlike std::uniform_real_distribution.
class Pcg32 {
 public:
  explicit Pcg32(std::uint64_t seed) : state_(0), inc_((seed << 1u) | 1u) {
    Next();
    state_ += seed ^ 0x853C49E6748FEA9Bull;
    Next();
  }
  std::uint32_t Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ull + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
  // Uniform in [-1, 1).
  double Bipolar() { return Next() * (2.0 / 4294967296.0) - 1.0; }

 private:
  std::uint64_t state_;
  std::uint64_t inc_;
};

// The polynomial band-limited step: subtracting it at a saw's or square's jump removes most
// of the aliasing a naive edge makes, which keeps high notes from sounding gritty.
inline double PolyBlep(double t, double dt) {
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    const double x = t / dt;
    return x + x - x * x - 1.0;
  }
  if (t > 1.0 - dt) {
    const double x = (t - 1.0) / dt;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

// One biquad section (RBJ cookbook), transposed direct form II in double precision.
class Biquad {
 public:
  void Set(FilterType type, double cutoff, double q, double sampleRate) {
    cutoff = std::clamp(cutoff, 10.0, 0.45 * sampleRate);
    const double w = kTwoPi * cutoff / sampleRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (type) {
      case FilterType::Lowpass:
        b0 = (1.0 - cw) / 2.0;
        b1 = 1.0 - cw;
        b2 = b0;
        break;
      case FilterType::Highpass:
        b0 = (1.0 + cw) / 2.0;
        b1 = -(1.0 + cw);
        b2 = b0;
        break;
      case FilterType::Bandpass:  // constant 0 dB peak gain
        b0 = alpha;
        b1 = 0.0;
        b2 = -alpha;
        break;
    }
    const double a0 = 1.0 + alpha;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0 * cw / a0;
    a2_ = (1.0 - alpha) / a0;
  }
  double Process(double x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

// A one-pole lowpass, for damping inside feedback loops.
class OnePole {
 public:
  void SetCutoff(double cutoff, double sampleRate) { a_ = std::exp(-kTwoPi * cutoff / sampleRate); }
  double Process(double x) { return y_ = x + a_ * (y_ - x); }

 private:
  double a_ = 0.0;
  double y_ = 0.0;
};

// A stereo feedback delay whose echoes lose their highs a little each time round; with
// pingpong the echoes alternate between the two sides.
class StereoDelay {
 public:
  StereoDelay(const Delay& settings, double sampleRate)
      : settings_(settings),
        left_(static_cast<std::size_t>(std::max(1.0, std::round(settings.time * sampleRate))), 0.0),
        right_(left_.size(), 0.0) {
    dampL_.SetCutoff(settings.damp, sampleRate);
    dampR_.SetCutoff(settings.damp, sampleRate);
  }
  // Adds the echoes of the input to out (both interleaved stereo).
  void Process(const float* in, float* out, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
      const double yl = left_[pos_];
      const double yr = right_[pos_];
      const double fl = dampL_.Process(yl) * settings_.feedback;
      const double fr = dampR_.Process(yr) * settings_.feedback;
      if (settings_.pingpong) {
        left_[pos_] = 0.5 * (in[2 * i] + in[2 * i + 1]) + fr;
        right_[pos_] = fl;
      } else {
        left_[pos_] = in[2 * i] + fl;
        right_[pos_] = in[2 * i + 1] + fr;
      }
      out[2 * i] += static_cast<float>(yl * settings_.mix);
      out[2 * i + 1] += static_cast<float>(yr * settings_.mix);
      if (++pos_ == left_.size()) pos_ = 0;
    }
  }

 private:
  Delay settings_;
  std::vector<double> left_, right_;
  OnePole dampL_, dampR_;
  std::size_t pos_ = 0;
};

// Eight damped combs and four allpasses per side, after Jezar's Freeverb; the right side's
// lines are a little longer, which gives the width.
class SmallReverb {
 public:
  SmallReverb(const Reverb& settings, double sampleRate) : settings_(settings) {
    static constexpr std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::array<int, 4> kAllpasses = {556, 441, 341, 225};
    constexpr int kSpread = 23;
    const double scale = sampleRate / 44100.0;
    auto len = [scale](int n) { return static_cast<std::size_t>(std::max(1.0, std::round(n * scale))); };
    for (int side = 0; side < 2; ++side) {
      for (int n : kCombs) combs_[side].push_back(Comb{std::vector<double>(len(n + side * kSpread), 0.0)});
      for (int n : kAllpasses) allpasses_[side].push_back(Allpass{std::vector<double>(len(n + side * kSpread), 0.0)});
    }
    feedback_ = 0.7 + 0.28 * settings.size;
    damp1_ = 0.4 * settings.damp;
    damp2_ = 1.0 - damp1_;
    const double wet = 3.0 * settings.mix;
    wet1_ = wet * (settings.width / 2.0 + 0.5);
    wet2_ = wet * ((1.0 - settings.width) / 2.0);
  }
  // Seconds until the reverberation has fallen by 60 dB (a little generous).
  static double TailSeconds(const Reverb& settings) {
    const double feedback = 0.7 + 0.28 * settings.size;
    return 1.2 * (1617.0 / 44100.0) * std::log(0.001) / std::log(feedback) + 0.05;
  }
  void Process(const float* in, float* out, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
      const double input = (in[2 * i] + in[2 * i + 1]) * 0.015;
      double side[2] = {0.0, 0.0};
      for (int s = 0; s < 2; ++s) {
        for (Comb& c : combs_[s]) {
          const double y = c.line[c.pos];
          c.store = y * damp2_ + c.store * damp1_;
          c.line[c.pos] = input + c.store * feedback_;
          if (++c.pos == c.line.size()) c.pos = 0;
          side[s] += y;
        }
        for (Allpass& a : allpasses_[s]) {
          const double buffered = a.line[a.pos];
          const double y = buffered - side[s];
          a.line[a.pos] = side[s] + buffered * 0.5;
          if (++a.pos == a.line.size()) a.pos = 0;
          side[s] = y;
        }
      }
      out[2 * i] += static_cast<float>(side[0] * wet1_ + side[1] * wet2_);
      out[2 * i + 1] += static_cast<float>(side[1] * wet1_ + side[0] * wet2_);
    }
  }

 private:
  struct Comb {
    std::vector<double> line;
    std::size_t pos = 0;
    double store = 0.0;
  };
  struct Allpass {
    std::vector<double> line;
    std::size_t pos = 0;
  };
  Reverb settings_;
  std::vector<Comb> combs_[2];
  std::vector<Allpass> allpasses_[2];
  double feedback_ = 0.84, damp1_ = 0.2, damp2_ = 0.8, wet1_ = 0.0, wet2_ = 0.0;
};

}  // namespace engine::synth::dsp
