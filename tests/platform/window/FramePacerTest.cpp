// The frame limiter's schedule, driven with made-up frame times (no clock is read).

#include <gtest/gtest.h>
#include <vector>

#include "platform/window/FramePacer.h"

namespace {

using engine::FramePacer;

// Runs frames that take `work` seconds each through the pacer and returns when each began.
std::vector<double> FrameStarts(FramePacer& pacer, const std::vector<double>& work) {
  std::vector<double> starts;
  double now = 100.0;
  for (double w : work) {
    starts.push_back(now);
    now += w;
    now += pacer.WaitAfterFrame(now);
  }
  return starts;
}

TEST(FramePacer, FastFramesBeginOnePeriodApart) {
  FramePacer pacer;
  pacer.SetTargetFrameRate(60);
  const auto starts = FrameStarts(pacer, std::vector<double>(10, 0.004));
  // The first frame's start is unknown to the pacer, so the schedule begins with the second.
  for (std::size_t i = 2; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 1.0 / 60.0, 1e-9) << i;
}

TEST(FramePacer, SlightlyLateFrameIsMadeUpAndAStallStartsAgain) {
  FramePacer pacer;
  pacer.SetTargetFrameRate(50);  // 20 ms
  // Frame 2 runs 5 ms over its period: the next frame starts at once and the one after is back
  // on the old schedule, so the average rate holds.
  auto starts = FrameStarts(pacer, {0.002, 0.002, 0.025, 0.002, 0.002, 0.002});
  EXPECT_NEAR(starts[3] - starts[2], 0.025, 1e-9);
  EXPECT_NEAR(starts[4] - starts[1], 3 * 0.020, 1e-9);
  EXPECT_NEAR(starts[5] - starts[4], 0.020, 1e-9);

  // A half-second stall is not caught up with a burst of unpaced frames.
  pacer.Reset();
  starts = FrameStarts(pacer, {0.002, 0.002, 0.5, 0.002, 0.002, 0.002});
  for (std::size_t i = 4; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 0.020, 1e-9) << i;
}

TEST(FramePacer, NoRateMeansNoWaitAndANewRateStartsANewSchedule) {
  FramePacer pacer;
  EXPECT_EQ(pacer.WaitAfterFrame(1.0), 0.0);
  pacer.SetTargetFrameRate(-5);
  EXPECT_EQ(pacer.targetFrameRate(), 0);
  EXPECT_EQ(pacer.WaitAfterFrame(2.0), 0.0);

  pacer.SetTargetFrameRate(10);
  EXPECT_EQ(pacer.WaitAfterFrame(3.0), 0.0);
  EXPECT_NEAR(pacer.WaitAfterFrame(3.01), 0.09, 1e-9);
  pacer.SetTargetFrameRate(20);  // the old deadline no longer counts
  EXPECT_EQ(pacer.WaitAfterFrame(3.2), 0.0);
  EXPECT_NEAR(pacer.WaitAfterFrame(3.21), 0.04, 1e-9);
}

}  // namespace
