// Static events: the order of handlers and scoped connections.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace {

TEST(Event, RaisesInSubscriptionOrderWithTheHandlersOfThatMoment) {
  engine::Event<int> event;
  event.Raise(1);  // no subscribers: nothing happens, nothing fails
  std::vector<std::string> calls;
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
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "first 2", "late 2"}));
}

TEST(Event, ScopedConnectionEndsWithItsOwner) {
  engine::Event<> event;
  int n = 0;
  {
    engine::ScopedConnection<> connection(event, [&] { ++n; });
    event.Raise();
  }
  event.Raise();
  EXPECT_EQ(n, 1);
  EXPECT_EQ(event.SubscriberCount(), 0u);
}

}  // namespace
