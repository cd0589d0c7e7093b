// One physics step of a stage in play: the turning target with 16 things attached to it (stuck
// knives, obstacles and coins, as the rim can hold) and a knife in flight moved by position.
// Also the three rays of an aim, and a whole headless frame around the step. Outside the
// sanitizer builds it also counts the heap allocations per step, which should be none.

#include <benchmark/benchmark.h>
#include <cstdlib>

#include "app/Startup.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/AllocationCounter.h"

namespace {

using engine::GameObject;
using engine::RigidbodyType2D;
using engine::Vec2;

// A stage in play, built once per benchmark run.
struct Stage {
  Stage() : physics(eng) {
    engine::SetStderrLogging(false);
    physics.queriesStartInColliders = false;
    target = GameObject::Create("Target");
    target->transform().SetPosition(Vec2{0.0f, 2.0f});
    target->AddComponent<engine::CircleCollider2D>()->SetRadius(1.0f);
    for (int i = 0; i < 16; ++i) {
      const float angle = 360.0f / 16.0f * static_cast<float>(i);
      GameObject* item = GameObject::Create("Item", target);
      item->transform().SetLocalPosition(engine::Rotate({0.0f, -1.4f}, angle));
      item->transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
      item->AddComponent<engine::Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
      switch (i % 3) {
        case 0:  // a stuck knife
          item->SetTag("Finish");
          item->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 1.2f});
          break;
        case 1:  // an obstacle on the rim
          item->SetTag("Finish");
          item->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-0.3f, 0.0f}, {0.0f, 0.3f}, {0.3f, 0.0f}});
          break;
        default: {  // a coin, a trigger the aim does not see
          item->SetLayer(engine::Layers::kIgnoreRaycast);
          auto* box = item->AddComponent<engine::BoxCollider2D>();
          box->SetSize({0.4f, 0.4f});
          box->SetIsTrigger(true);
        }
      }
    }
    knife = GameObject::Create("Knife");
    knife->SetTag("Finish");
    knife->AddComponent<engine::Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* box = knife->AddComponent<engine::BoxCollider2D>();
    box->SetSize({0.2f, 1.2f});
    box->SetIsTrigger(true);
    knife->transform().SetPosition(Vec2{0.0f, -4.0f});
    // Warm up: every shape built, every list at its working size.
    for (int i = 0; i < 2000; ++i) {
      Advance();
      physics.FixedStep(engine::kFixedDeltaTime);
    }
  }
  ~Stage() { engine::SetStderrLogging(true); }

  // What the game does between steps: the target turns, the knife flies up and starts again
  // below when it has passed through the target (so it keeps entering and leaving shapes).
  void Advance() {
    target->transform().Rotate(3.0f);
    Vec3 p = knife->transform().position();
    p.y = p.y > 4.0f ? -4.0f : p.y + 0.3f;
    knife->transform().SetPosition(p);
  }
  using Vec3 = engine::Vec3;

  engine::Engine eng{MakeStandInServices()};
  engine::Physics2D physics;
  GameObject* target = nullptr;
  GameObject* knife = nullptr;
};

void ReportAllocations(benchmark::State& state, long before) {
  if (!bench::CountingAllocations()) return;
  state.counters["allocs/step"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before), benchmark::Counter::kAvgIterations);
}

long Allocations() { return bench::Allocations(); }

// The physics hook alone: sync, Box2D step, write-back, trigger pass and entries.
void BM_PhysicsFixedStep(benchmark::State& state) {
  Stage stage;
  const long before = Allocations();
  for (auto _ : state) {
    stage.Advance();
    stage.physics.FixedStep(engine::kFixedDeltaTime);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_PhysicsFixedStep);

// The three upward rays of an aim from the knife's edges and centre.
void BM_AimRays(benchmark::State& state) {
  Stage stage;
  const Vec2 p{0.0f, -3.0f};
  const long before = Allocations();
  for (auto _ : state) {
    stage.target->transform().Rotate(3.0f);
    for (const float dx : {-0.1f, 0.1f, 0.0f})
      benchmark::DoNotOptimize(engine::Physics2D::Raycast(p + Vec2{dx, 0.0f}, Vec2::Up(), 10.0f));
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_AimRays);

// A whole headless frame that holds one fixed step.
void BM_FrameWithOneStep(benchmark::State& state) {
  Stage stage;
  const long before = Allocations();
  for (auto _ : state) {
    stage.Advance();
    stage.eng.Step(engine::kFixedDeltaTime);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_FrameWithOneStep);

}  // namespace

BENCHMARK_MAIN();
