// What sound costs: rendering recipes at start-up (one effect, the music loop, the whole
// library with and without the cache of rendered sounds) and a one-shot play on a source.

#include <benchmark/benchmark.h>
#include <filesystem>

#include "app/Startup.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/sound/AudioSource.h"
#include "platform/sound/AudioSystem.h"
#include "platform/sound/null/NullAudioBackend.h"
#include "platform/sound/synth/Recipe.h"
#include "platform/sound/synth/SoundLibrary.h"
#include "platform/sound/synth/Synth.h"
#include "scenes/GameContent.h"

namespace {

namespace fs = std::filesystem;
const fs::path kSounds = FindAssetsDirectory() / "sounds";

void BM_SynthesiseEffect(benchmark::State& state, const char* name) {
  const auto recipe = engine::synth::LoadRecipe(kSounds / (std::string(name) + ".json"));
  for (auto _ : state) benchmark::DoNotOptimize(engine::synth::Render(recipe));
}
BENCHMARK_CAPTURE(BM_SynthesiseEffect, hitTarget, "hitTarget")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseEffect, bossExplode, "bossExplode")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseEffect, background, "background")->Unit(benchmark::kMillisecond)->Iterations(3);

// Start-up: every shipped sound, rendered in parallel, or read back from the cache.
void BM_LoadLibrary(benchmark::State& state) {
  const bool cached = state.range(0) != 0;
  const fs::path cache = fs::temp_directory_path() / "zuzod-audio-bench-cache";
  fs::remove_all(cache);
  if (cached) engine::synth::SoundLibrary::Load(kSounds, cache);
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::synth::SoundLibrary::Load(kSounds, cached ? cache : fs::path()));
  fs::remove_all(cache);
}
BENCHMARK(BM_LoadLibrary)->ArgName("cached")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The sound manager's path: one source, one-shots that end as the frames go by.
void BM_PlayOneShot(benchmark::State& state) {
  engine::SetStderrLogging(false);
  engine::Engine engine{MakeStandInServices()};
  engine::AudioSystem audio({.output = engine::AudioOutput::Recording, .soundsFolder = {}});
  auto* source = engine::GameObject::Create("SoundManager")->AddComponent<engine::AudioSource>();
  const auto clip = std::make_shared<const engine::AudioClip>("hitCoin", 44100, 2, std::vector<std::int16_t>(2 * 4410));
  for (auto _ : state) {
    source->PlayOneShot(clip, 0.5f);
    audio.Update(0.05);  // each play ends after two calls, so the source holds at most two
    audio.recording()->ClearPlays();
  }
  engine::SetStderrLogging(true);
}
BENCHMARK(BM_PlayOneShot);

}  // namespace

BENCHMARK_MAIN();
