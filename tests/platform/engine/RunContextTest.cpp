// A run's own state: made on first use, one entry a type, gone with its engine, so the next run
// in the same process starts from nothing.

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/RunContext.h"
#include "platform/engine/StandInServices.h"

namespace {

// Checks that a RunContext holds one lazily made object per type and that this state ends with the
// engine owning it. The counters are plain entries told apart by type alone, while Noted entries
// log their destruction through gDestroyed. The engine tests reach the context through
// RunContext::Current, which needs a live engine.
struct Counter {
  int value = 0;
};
struct OtherCounter {
  int value = 0;
};

// Writes its name into a shared log when destroyed.
std::vector<std::string>* gDestroyed = nullptr;
template <int N>
struct Noted {
  // gDestroyed is not checked for null, so it must point to a log that outlives the context.
  ~Noted() { gDestroyed->push_back("entry " + std::to_string(N)); }
};

TEST(RunContext, EachTypeHasOneEntryMadeOnFirstUse) {
  engine::RunContext context;
  EXPECT_EQ(context.Get<Counter>().value, 0);
  context.Get<Counter>().value = 3;
  context.Get<OtherCounter>().value = 5;
  EXPECT_EQ(context.Get<Counter>().value, 3);
  EXPECT_EQ(context.Get<OtherCounter>().value, 5);
  EXPECT_EQ(&context.Get<Counter>(), &context.Get<Counter>());
}

TEST(RunContext, EntriesGoInTheReverseOrderOfTheirMaking) {
  std::vector<std::string> destroyed;
  gDestroyed = &destroyed;
  {
    engine::RunContext context;
    // Made in the order 2, 1, 3, so that destruction sorted by number cannot pass for reverse
    // order of making.
    context.Get<Noted<2>>();
    context.Get<Noted<1>>();
    context.Get<Noted<3>>();
  }
  EXPECT_EQ(destroyed, (std::vector<std::string>{"entry 3", "entry 1", "entry 2"}));
  gDestroyed = nullptr;
}

TEST(RunContext, ASecondEngineNeverSeesTheFirstRunsState) {
  int raised = 0;
  {
    engine::Engine first(engine::MakeStandInServices());
    engine::RunContext::Current().Get<Counter>().value = 7;
    engine::RunContext::Current().Get<engine::Event<int>>().Subscribe([&](int) { ++raised; });
  }
  // The first engine must be gone before this one is built, hence the inner scope.
  engine::Engine second(engine::MakeStandInServices());
  EXPECT_EQ(engine::RunContext::Current().Get<Counter>().value, 0);
  engine::RunContext::Current().Get<engine::Event<int>>().Raise(1);
  EXPECT_EQ(raised, 0) << "a handler of the first run was called in the second";
}

TEST(RunContext, WithoutAnEngineThereIsNoCurrentContext) {
  EXPECT_THROW(engine::RunContext::Current(), std::logic_error);
}

}  // namespace
