// One rendered frame of a busy play field on the software SDL device: a backdrop, a turning
// target with knives stuck in it, coins and stage dots (about 60 sprites) and a particle burst,
// stepped through the engine as a frame is (update, then the frame renderer drawing it all).
// The window draws the same calls through an accelerated renderer, so this is the slow floor.
//
// Run: build/release/bench/render_bench  (the art is found as the game finds it, or in $ZUZOD_ASSETS)

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

#include "app/Startup.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "scenes/GameContent.h"

namespace {

using namespace engine;

struct Field {
  Engine engine{MakeStandInServices()};
  std::unique_ptr<SdlRenderDevice> device;
  SpriteLibrary art;
  std::unique_ptr<FrameRenderer> renderer;
  ParticleSystem* burst = nullptr;
  GameObject* target = nullptr;
  int sprites = 0;

  // `pixels` wide and 16:9 tall, laid out against the 1080 x 1920 screen as the window is.
  explicit Field(int width) {
    SetStderrLogging(false);
    device = SdlRenderDevice::CreateSoftware(width, width * 16 / 9, {1080.0f, 1920.0f});
    art.Load(*device, (FindAssetsDirectory() / "art" / "manifest.json").string());
    renderer = std::make_unique<FrameRenderer>(engine, *device);
    Random::InitState(3);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.0f, 0.0f, -10.0f});
    cam->AddComponent<Camera>();

    Add("backdrop", {0.0f, 0.0f}, 0.0f, -10);
    target = &Add("target_log", {0.0f, 1.6f}, 0.0f, 1)->gameObject();
    const char* knives[] = {"knife_dagger", "knife_kunai",   "knife_ember", "knife_crystal",
                            "knife_golden", "knife_cleaver", "knife_tanto", "knife_serrated"};
    for (int i = 0; i < 40; ++i) {
      const float angle = static_cast<float>(i) * 9.0f;
      const Vec2 at = Rotate({0.0f, -1.55f}, angle) + Vec2{0.0f, 1.6f};
      Add(knives[i % 8], at, angle, 0)->transform().SetParent(&target->transform());
    }
    for (int i = 0; i < 6; ++i)
      Add("coin", Rotate({0.0f, 1.7f}, 60.0f * static_cast<float>(i)) + Vec2{0.0f, 1.6f}, 0.0f, 2);
    for (int i = 0; i < 5; ++i) Add("dot_inactive", {-0.8f + 0.4f * static_cast<float>(i), 4.2f}, 0.0f, 3);
    for (int i = 0; i < 8; ++i) Add("icon_knife_counter", {-2.4f, -4.4f + 0.35f * static_cast<float>(i)}, 0, 3);
    Add("knife_kitchen", {0.0f, -3.2f}, 0.0f, 2);

    GameObject* o = GameObject::Create("burst");
    o->transform().SetPosition({0.0f, 0.1f, 0.0f});
    burst = o->AddComponent<ParticleSystem>();
    burst->sprite = &art.Require("particle_spark");
    burst->blend = BlendMode::Additive;
    burst->loop = true;
    burst->duration = 0.5f;
    burst->bursts = {{0.0f, 24}};
    burst->gravity = {0.0f, -6.0f};
    burst->Play();
  }

  SpriteRenderer* Add(const char* name, Vec2 at, float angle, int order) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition({at.x, at.y, 0.0f});
    o->transform().SetEulerAngles({0.0f, 0.0f, angle});
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = &art.Require(name);
    r->sortingOrder = order;
    ++sprites;
    return r;
  }
};

void BM_SoftwareFrame(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  for (int i = 0; i < 30; ++i) field.engine.Step(1.0f / 60.0f);  // textures resident, the burst in flight
  for (auto _ : state) {
    field.target->transform().Rotate(1.5f);
    field.engine.Step(1.0f / 60.0f);
  }
  state.counters["sprites"] = field.sprites;
  state.counters["particles"] = static_cast<double>(field.burst->particleCount());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The default window's drawable size, and a 1080-wide phone.
BENCHMARK(BM_SoftwareFrame)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
