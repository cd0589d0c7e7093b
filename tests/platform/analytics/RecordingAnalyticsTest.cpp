// The in-memory analytics of tests and the headless run over a long run: the most recent events
// within a bound, every one still told to the listener.

#include <gtest/gtest.h>
#include <string>

#include "platform/analytics/recording/RecordingAnalytics.h"

namespace {

TEST(RecordingAnalytics, ManyEventsKeepTheMostRecentWithinTheBoundAndTellEveryOne) {
  engine::RecordingAnalytics analytics;
  int heard = 0;
  analytics.SetListener([&](std::string_view, std::span<const engine::AnalyticsParameter>) { ++heard; });
  const int sent = 2 * static_cast<int>(engine::RecordingAnalytics::kKeptEvents) + 3;
  for (int i = 0; i < sent; ++i) {
    analytics.LogEvent("level_start_" + std::to_string(i), {});
    analytics.SetUserProperty("stage", std::to_string(i));
    ASSERT_LE(analytics.events.size(), engine::RecordingAnalytics::kKeptEvents);
    ASSERT_LE(analytics.userProperties.size(), engine::RecordingAnalytics::kKeptEvents);
  }
  EXPECT_EQ(heard, sent);
  EXPECT_EQ(analytics.events.back().name, "level_start_" + std::to_string(sent - 1));
  EXPECT_EQ(analytics.userProperties.back().second, std::to_string(sent - 1));
  // In the storage reserved at the start: the lists never moved to bigger blocks.
  EXPECT_EQ(analytics.events.capacity(), engine::RecordingAnalytics::kKeptEvents);
  EXPECT_EQ(analytics.userProperties.capacity(), engine::RecordingAnalytics::kKeptEvents);
}

}  // namespace
