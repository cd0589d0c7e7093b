// Static events and the shared random generator.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Random.h"

namespace {

TEST(Event, RaisesInSubscriptionOrderWithTheHandlersOfThatMoment) {
  engine::Event<int> event;
  event.Raise(1);  // no subscribers: nothing happens, nothing fails
  std::vector<std::string> calls;
  // Declared ahead of the first handler, which captures it by reference. The second Subscribe
  // fills it in before any raise runs that handler.
  engine::Event<int>::Token second = 0;
  event.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    // Added during a raise: not called by this raise.
    if (v == 1) event.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    // Removed during a raise: still called by this raise.
    if (v == 1) event.Unsubscribe(second);
  });
  second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
  event.Raise(1);
  event.Raise(2);
  // Raise(1) calls the two handlers present when it began. By Raise(2) the second is gone and the
  // late one has joined, and v is no longer 1, so nothing more is added.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "first 2", "late 2"}));
}

TEST(Event, ScopedConnectionEndsWithItsOwner) {
  engine::Event<> event;
  int n = 0;
  {
    engine::ScopedConnection<> connection(event, [&] { ++n; });
    event.Raise();
  }
  // The connection has left its scope, so this raise must leave n at 1.
  event.Raise();
  EXPECT_EQ(n, 1);
  EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(Random, IntegerRangeExcludesUpperBoundAndFloatRangeIncludesBoth) {
  engine::Random::InitState(12345);
  // With three possible values, 10000 draws that miss 3 or 5 would point to a wrong range rather
  // than to chance.
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 10000; ++i) {
    const int v = engine::Random::Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawLow |= v == 3;
    sawHigh |= v == 5;
    const float f = engine::Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // Equal bounds leave no integer below the upper one; the call must still return the bound
  // instead of failing.
  EXPECT_EQ(engine::Random::Range(7, 7), 7);
  EXPECT_EQ(engine::Random::Range(2.5f, 2.5f), 2.5f);
  // A range of one value: the single value, every time.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(engine::Random::Range(4, 5), 4);
}

TEST(Random, ReseedingRepeatsTheSequence) {
  std::vector<int> first, second;
  engine::Random::InitState(42);
  for (int i = 0; i < 20; ++i) first.push_back(engine::Random::Range(0, 1000));
  // Seeding again must drop the position reached by the first twenty draws.
  engine::Random::InitState(42);
  for (int i = 0; i < 20; ++i) second.push_back(engine::Random::Range(0, 1000));
  EXPECT_EQ(first, second);
  engine::Random::InitState(43);
  EXPECT_NE(engine::Random::Range(0, 1 << 30), (engine::Random::InitState(42), engine::Random::Range(0, 1 << 30)));
}

}  // namespace
