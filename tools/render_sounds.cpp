// Renders the game's sound recipes to WAV files and prints what each one measures, so a sound
// can be judged (and listened to) without starting the game.
//
//   render_sounds [--sounds DIR] [--out DIR] [--analyse] [name ...]
//
// DIR defaults: the shipped assets/sounds and /tmp/zuzod-sounds. Without names every recipe
// is rendered. A loop is also written twice over ("<name>-twice.wav") to hear its seam.
// --analyse adds what the ear would notice first: the loudness as heard over 400 ms (so a
// short click and a long ring compare fairly), clipped samples, where the energy sits in the
// spectrum, and the level over time as a row of characters (one per 20 ms).

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sound/synth/Recipe.h"
#include "platform/sound/synth/Synth.h"
#include "scenes/GameContent.h"

namespace {

namespace fs = std::filesystem;
using engine::synth::RenderedSound;

void Put32(std::ofstream& out, std::uint32_t v) {
  const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
  out.write(b, 4);
}
void Put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
  out.write(b, 2);
}

bool WriteWav(const fs::path& file, const RenderedSound& sound, int repeats) {
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2 * static_cast<std::size_t>(repeats));
  out.write("RIFF", 4);
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 2);
  Put32(out, static_cast<std::uint32_t>(sound.sampleRate));
  Put32(out, static_cast<std::uint32_t>(sound.sampleRate * 4));
  Put16(out, 4);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, dataBytes);
  for (int r = 0; r < repeats; ++r) {
    for (float v : sound.samples) {
      const float c = std::fmax(-1.0f, std::fmin(1.0f, v));
      Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    }
  }
  return static_cast<bool>(out);
}

double Db(double v) { return v > 0.0 ? 20.0 * std::log10(v) : -999.0; }

// Second-order filter for the loudness weighting (RBJ cookbook forms).
struct Weighting {
  double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
  double Process(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
  static Weighting Highpass(double f, double rate) {
    const double w = 2 * std::numbers::pi * f / rate, c = std::cos(w), a = std::sin(w) / (2 * 0.5);
    const double a0 = 1 + a;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - a) / a0};
  }
  static Weighting HighShelf(double f, double gainDb, double rate) {
    const double A = std::pow(10.0, gainDb / 40), w = 2 * std::numbers::pi * f / rate, c = std::cos(w);
    const double alpha = std::sin(w) / 2 * std::sqrt(2.0), s = 2 * std::sqrt(A) * alpha;
    const double a0 = (A + 1) - (A - 1) * c + s;
    return {A * ((A + 1) + (A - 1) * c + s) / a0, -2 * A * ((A - 1) + (A + 1) * c) / a0,
            A * ((A + 1) + (A - 1) * c - s) / a0, 2 * ((A - 1) - (A + 1) * c) / a0, ((A + 1) - (A - 1) * c - s) / a0};
  }
};

void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> wl = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < len / 2; ++k, w *= wl) {
        const auto u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

void Analyse(const RenderedSound& sound) {
  const std::size_t frames = sound.Frames();
  const double rate = sound.sampleRate;
  std::vector<double> mono(frames), weighted(frames);
  std::size_t clipped = 0;
  Weighting hpL = Weighting::Highpass(60, rate), hpR = hpL;
  Weighting shL = Weighting::HighShelf(1500, 4, rate), shR = shL;
  for (std::size_t n = 0; n < frames; ++n) {
    const double l = sound.samples[2 * n], r = sound.samples[2 * n + 1];
    clipped += (std::fabs(l) >= 0.999) + (std::fabs(r) >= 0.999);
    mono[n] = 0.5 * (l + r);
    const double wl = shL.Process(hpL.Process(l)), wr = shR.Process(hpR.Process(r));
    weighted[n] = wl * wl + wr * wr;
  }
  // Loudness as meters show it: the loudest 400 ms (and the loudest 100 ms, nearer to how a
  // short hit is heard), in dB of the weighted signal (broadcast-meter style, not LUFS exactly).
  auto loudestOver = [&](double seconds) {
    const std::size_t win = static_cast<std::size_t>(seconds * rate);
    double sum = 0, loudest = 0;
    for (std::size_t n = 0; n < frames + win; ++n) {
      if (n < frames) sum += weighted[n];
      if (n >= win && n - win < frames) sum -= weighted[n - win];
      loudest = std::max(loudest, sum / static_cast<double>(win));
    }
    return loudest > 0 ? -0.691 + 10 * std::log10(loudest) : -999.0;
  };
  const double momentary = loudestOver(0.4), shortTerm = loudestOver(0.1);

  // Spectrum of the first 1.5 s: share of energy per octave and the centroid.
  std::size_t size = 1;
  while (size < std::min<std::size_t>(frames, static_cast<std::size_t>(1.5 * rate))) size <<= 1;
  std::vector<std::complex<double>> bins(size);
  for (std::size_t n = 0; n < std::min(frames, size); ++n) bins[n] = mono[n];
  Fft(bins);
  const double edges[] = {20, 125, 250, 500, 1000, 2000, 4000, 8000, 22050};
  double bands[8] = {}, total = 0, centroid = 0;
  for (std::size_t k = 1; k < size / 2; ++k) {
    const double f = k * rate / static_cast<double>(size), e = std::norm(bins[k]);
    total += e;
    centroid += f * e;
    for (int b = 0; b < 8; ++b)
      if (f >= edges[b] && f < edges[b + 1]) bands[b] += e;
  }
  std::printf("  loudness %6.1f dB (400 ms) %6.1f dB (100 ms)  clipped %zu  centroid %5.0f Hz\n", momentary, shortTerm,
              clipped, total > 0 ? centroid / total : 0.0);
  std::printf(
      "  energy  <125 %3.0f%%  -250 %3.0f%%  -500 %3.0f%%  -1k %3.0f%%  -2k %3.0f%%  -4k %3.0f%%  -8k %3.0f%%  8k+ "
      "%3.0f%%\n",
      100 * bands[0] / total, 100 * bands[1] / total, 100 * bands[2] / total, 100 * bands[3] / total,
      100 * bands[4] / total, 100 * bands[5] / total, 100 * bands[6] / total, 100 * bands[7] / total);
  // Level over time, 20 ms a character, from -48 dB (' ') to 0 dB ('@').
  const char* ramp = " .:-=+*#%@";
  const std::size_t step = static_cast<std::size_t>(0.02 * rate);
  std::string row;
  for (std::size_t start = 0; start < frames && row.size() < 100; start += step) {
    double e = 0;
    for (std::size_t n = start; n < std::min(frames, start + step); ++n) e += mono[n] * mono[n];
    const double db = Db(std::sqrt(e / step));
    row += ramp[std::clamp(static_cast<int>((db + 48) / 48 * 9.99), 0, 9)];
  }
  std::printf("  level   |%s|\n", row.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  fs::path soundsDir = FindAssetsDirectory() / "sounds";
  fs::path outDir = "/tmp/zuzod-sounds";
  std::vector<std::string> names;
  bool analyse = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--analyse") {
      analyse = true;
    } else if ((arg == "--sounds" || arg == "--out") && i + 1 < argc) {
      (arg == "--sounds" ? soundsDir : outDir) = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::printf("usage: render_sounds [--sounds DIR] [--out DIR] [--analyse] [name ...]\n");
      return 0;
    } else {
      names.push_back(arg);
    }
  }
  if (names.empty()) {
    for (const auto& entry : fs::directory_iterator(soundsDir))
      if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
  }
  fs::create_directories(outDir);

  std::printf("%-12s %7s %7s %7s %8s %8s %8s %8s %10s\n", "sound", "length", "peakdB", "loudRMS", "rmsdB", "dc",
              "start", "end", "seam/step");
  int failures = 0;
  for (const std::string& name : names) {
    try {
      const auto recipe = engine::synth::LoadRecipe(soundsDir / (name + ".json"));
      const RenderedSound sound = engine::synth::Render(recipe);
      const auto stats = engine::synth::Measure(sound);
      std::printf("%-12s %6.3fs %7.2f %7.2f %8.2f %8.1e %8.1e %8.1e %10.2f%s\n", name.c_str(), sound.LengthSeconds(),
                  Db(stats.peak), Db(stats.loudestRms), Db(stats.rms), stats.dc, stats.edgeStart, stats.edgeEnd,
                  stats.typicalStep > 0 ? stats.seam / stats.typicalStep : 0.0, stats.finite ? "" : "  NOT FINITE");
      if (analyse) Analyse(sound);
      if (!WriteWav(outDir / (name + ".wav"), sound, 1))
        throw std::runtime_error("cannot write into " + outDir.string());
      if (sound.loops) WriteWav(outDir / (name + "-twice.wav"), sound, 2);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
