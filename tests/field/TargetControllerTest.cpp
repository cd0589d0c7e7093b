// The turning target in the real game scene: its direction flags.

#include <algorithm>
#include <gtest/gtest.h>

#include "field/PlayFieldFixture.h"

namespace {

using engine::Vec2;
using TargetControllerTest = testing_support::PlayFieldTest;

TEST_F(TargetControllerTest, WithNeitherDirectionTheTargetEasesBackToZeroAndStays) {
  StartGame();
  Frames(30);
  SetFlags(false, false);
  // A quarter turn away from 0 leaves a distance large enough to tell easing from a jump after two
  // frames.
  Target()->transform().SetEulerAngles({0.0f, 0.0f, 90.0f});
  ASSERT_TRUE(Press("playBtn"));
  Frames(2);
  EXPECT_GT(Target()->transform().eulerAngles().z, 1.0f) << "eases, does not jump";
  Seconds(6.0f);  // longer than the longest segment (359 degrees at the slowest speed)
  // Measures the distance to 0 across the wrap: 359.7 degrees and 0.3 degrees both give 0.3.
  auto gap = [&] {
    const float z = Target()->transform().eulerAngles().z;
    return std::min(z, 360.0f - z);
  };
  EXPECT_LT(gap(), 0.5f);
  Seconds(4.0f);
  EXPECT_LT(gap(), 0.5f);
}

TEST_F(TargetControllerTest, ASingleDirectionFlagTurnsTheTargetThatWay) {
  for (const bool anticlockwise : {true, false}) {
    SCOPED_TRACE(anticlockwise ? "anticlockwise" : "clockwise");
    StartGame();
    Frames(30);
    SetFlags(!anticlockwise, anticlockwise);
    ASSERT_TRUE(Press("playBtn"));
    // Short enough that the turn stays below half a circle, so the side of 180 shows the
    // direction: 30 degrees anticlockwise reads 30, clockwise reads 330.
    Seconds(0.5f);
    const float z = Target()->transform().eulerAngles().z;
    if (anticlockwise) {
      EXPECT_GT(z, 1.0f);
      EXPECT_LT(z, 180.0f);
    } else {
      EXPECT_GT(z, 180.0f);
      EXPECT_LT(z, 359.0f);
    }
  }
}

}  // namespace
