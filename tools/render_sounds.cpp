// Renders the game's sound recipes to WAV files and prints what each one measures, so a sound
// can be judged (and listened to) without starting the game.
//
//   render_sounds [--sounds DIR] [--out DIR] [name ...]
//
// DIR defaults: the shipped assets/sounds and /tmp/zuzod-sounds. Without names every recipe
// is rendered. A loop is also written twice over ("<name>-twice.wav") to hear its seam.

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/synth/Recipe.h"
#include "platform/audio/synth/Synth.h"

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

}  // namespace

int main(int argc, char** argv) {
  fs::path soundsDir = fs::path(ZUZOD_ASSETS_DIR) / "sounds";
  fs::path outDir = "/tmp/zuzod-sounds";
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--sounds" || arg == "--out") && i + 1 < argc) {
      (arg == "--sounds" ? soundsDir : outDir) = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::printf("usage: render_sounds [--sounds DIR] [--out DIR] [name ...]\n");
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
      if (!WriteWav(outDir / (name + ".wav"), sound, 1)) throw std::runtime_error("cannot write into " + outDir.string());
      if (sound.loops) WriteWav(outDir / (name + "-twice.wav"), sound, 2);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
