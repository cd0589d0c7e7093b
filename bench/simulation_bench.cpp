// Simulated players: how many times faster than real time one player plays on one core, with
// the null render device and recorded sound (the goal is at least 2,000 times). `zuzod
// --simulate` prints the same figure for a whole run at its end.

#include <benchmark/benchmark.h>
#include <vector>

#include "app/SimulatedPlayer.h"
#include "platform/base/Log.h"

namespace {

const SimulationWorld& World() {
  static std::unique_ptr<SimulationWorld> world = [] {
    engine::SetStderrLogging(false);
    return SimulationWorld::Load(FindAssetsDirectory(), {});
  }();
  return *world;
}

// One player of the skill through the first five stages, a new seed each time.
void BM_SimulatedPlayer(benchmark::State& state, const char* skill) {
  const SimulationWorld& world = World();
  PlayerPlan plan;
  plan.skill = world.bot.FindSkill(skill);
  plan.stages = 5;
  double simulated = 0.0;
  Tables tables;
  for (auto _ : state) {
    tables = {};
    SimulatePlayer(world, plan, tables, simulated);
    ++plan.seed;
  }
  // Simulated seconds per second of the benchmark's CPU time: the multiple of real time.
  state.counters["x_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_SimulatedPlayer, casual, "casual")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimulatedPlayer, expert, "expert")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
