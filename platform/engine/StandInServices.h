#pragma once
// The services of a run without the machine: an in-memory preference store, simulated devices
// whose tick count starts at `seed`, and analytics that keep the events in memory. A headless run
// of the program, the tests, the benchmarks and the tools build their engines with these.

#include <cstdint>

#include "platform/engine/EngineServices.h"

namespace engine {

EngineServices MakeStandInServices(std::uint64_t seed = 0);

}  // namespace engine
