// The recording rumble of tests and the headless driver: the shakes in order, and only the
// latest ones once a long run has shaken more than it keeps.

#include <gtest/gtest.h>

#include "platform/device/sim/RecordingRumble.h"

namespace {

using engine::RecordingRumble;

TEST(RecordingRumble, KeepsTheLatestShakesInOrderAndCountsEvery) {
  struct Case {
    const char* name;
    std::size_t plays;
  };
  const Case cases[] = {{"fewer than it keeps", 3},
                        {"exactly as many", RecordingRumble::kKept},
                        {"a long run's worth", RecordingRumble::kKept * 4 + 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingRumble rumble;
    for (std::size_t i = 0; i < c.plays; ++i) rumble.Play(0.5f, static_cast<int>(i));
    const auto& shakes = rumble.Shakes();
    ASSERT_EQ(shakes.size(), std::min(c.plays, RecordingRumble::kKept));
    EXPECT_EQ(rumble.Count(), c.plays);
    // The newest last, the ones before it in the order they came.
    EXPECT_EQ(shakes.back().milliseconds, static_cast<int>(c.plays - 1));
    for (std::size_t i = 1; i < shakes.size(); ++i) EXPECT_EQ(shakes[i].milliseconds, shakes[i - 1].milliseconds + 1);
    EXPECT_EQ(shakes.capacity(), RecordingRumble::kKept) << "kept in the storage reserved at the start";
  }
}

}  // namespace
