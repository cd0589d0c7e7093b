// The game's own frames, headless: a frame of steady play (the target turning, a knife waiting,
// the screens rewritten) with the allocations it makes (expected 0), and the frame in which the
// game scene is loaded again for the next stage (it must fit in a 60 Hz frame with room to spare).

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

#include "app/Startup.h"
#include "core/GameManagerKnife.h"
#include "economy/DailyRewardManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/gui/Button.h"
#include "platform/gui/UiOverlay.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/null/NullRenderDevice.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "platform/sound/AudioSystem.h"
#include "scenes/GameContent.h"
#include "support/AllocationCounter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Game {
  std::unique_ptr<engine::RenderDevice> device;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<GameContent> content;
  std::unique_ptr<engine::AudioSystem> audio;
  std::unique_ptr<engine::Physics2D> physics;
  std::unique_ptr<engine::FrameRenderer> renderer;
  std::unique_ptr<engine::UiOverlay> overlay;

  // Headless (nothing drawn) or drawn by the software renderer into `softwareWidth` pixels.
  explicit Game(int softwareWidth = 0) {
    engine::SetStderrLogging(false);
    engine = std::make_unique<engine::Engine>(MakeStandInServices());
    if (softwareWidth > 0)
      device = engine::SdlRenderDevice::CreateSoftware(softwareWidth, softwareWidth * 16 / 9, {1080.0f, 1920.0f});
    if (!device) device = std::make_unique<engine::NullRenderDevice>(engine::Vec2{1080.0f, 1920.0f});
    engine::Camera::SetScreenSize(device->OutputSize());
    audio = std::make_unique<engine::AudioSystem>(engine::AudioSystemOptions{
        .output = engine::AudioOutput::Recording, .soundsFolder = FindAssetsDirectory() / "sounds"});
    content = GameContent::Load(*device, audio->sounds(), FindAssetsDirectory());
    physics = std::make_unique<engine::Physics2D>();
    renderer = std::make_unique<engine::FrameRenderer>(*engine, *device);
    overlay = std::make_unique<engine::UiOverlay>(*renderer);
    RegisterGameScenes(*content);
    engine->LoadSceneNow(kGameSceneName);
    for (int i = 0; i < 40; ++i) engine->Step(kFrame);
  }
  ~Game() {
    overlay.reset();
    renderer.reset();
    physics.reset();
    audio.reset();
    engine.reset();
  }
  void Play() {
    // A gift collected a moment ago: its countdown is read every frame from then on.
    if (auto* rewards = knifeByTolvrin::DailyRewardManager::Instance()) rewards->ResetNextRewardTime();
    if (engine::Button* play = engine::Button::FindByName("playBtn")) play->Click();
    for (int i = 0; i < 40; ++i) engine->Step(kFrame);
  }
};

void BM_PlayFrame(benchmark::State& state) {
  Game game;
  game.Play();
  long allocations = 0;
  long frames = 0;
  for (auto _ : state) {
    const long before = bench::Allocations();
    bench::WatchAllocations(true);
    game.engine->Step(kFrame);
    bench::WatchAllocations(false);
    allocations += bench::Allocations() - before;
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

// A throw, its flight and its hit (sound, effect, bounce, the next knife sliding in), after
// the stage's first throw has grown the pools.
void BM_ThrowAndHit(benchmark::State& state) {
  Game game;
  long allocations = 0;
  long throws = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.engine->LoadScene(kGameSceneName);
    for (int i = 0; i < 40; ++i) game.engine->Step(kFrame);
    game.Play();
    auto tap = [&] {
      game.engine->input().Queue({engine::InputEvent::Kind::PointerDown, {540.0f, 960.0f}});
      game.engine->input().Queue({engine::InputEvent::Kind::PointerUp, {540.0f, 960.0f}});
    };
    tap();
    for (int i = 0; i < 40; ++i) game.engine->Step(kFrame);
    state.ResumeTiming();
    for (int t = 0; t < 2; ++t) {
      const long before = bench::Allocations();
      tap();
      for (int i = 0; i < 40; ++i) game.engine->Step(kFrame);
      allocations += bench::Allocations() - before;
      ++throws;
    }
  }
  state.counters["allocs/throw"] = static_cast<double>(allocations) / static_cast<double>(throws);
}
BENCHMARK(BM_ThrowAndHit)->Unit(benchmark::kMicrosecond);

// Frames drawn by the software renderer at 540 x 960, as a window without a graphics card
// draws them: the home screen (two turning ray bursts behind the logo) and a stage in play.
void BM_SoftwareFrame(benchmark::State& state) {
  Game game(540);
  if (state.range(0) == 1) game.Play();
  for (auto _ : state) game.engine->Step(kFrame);
  state.SetLabel(state.range(0) == 1 ? "play" : "home");
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SoftwareFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StageChangeFrame(benchmark::State& state) {
  Game game;
  for (auto _ : state) {
    state.PauseTiming();
    game.engine->LoadScene(kGameSceneName);
    state.ResumeTiming();
    game.engine->Step(kFrame);  // the frame that replaces the scene and builds the next stage
    state.PauseTiming();
    for (int i = 0; i < 20; ++i) game.engine->Step(kFrame);  // rim objects placed one per frame
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StageChangeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
