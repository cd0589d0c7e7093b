// The safe area of a letterboxed picture: insets on the bars leave it whole, insets over it cut
// it in logical pixels (origin bottom left), rounded inwards.

#include <gtest/gtest.h>

#include "platform/window/Letterbox.h"

namespace {

using engine::EdgeInsets;
using engine::PixelRect;
using engine::Vec2;

TEST(Letterbox, InsetsCutThePictureOnlyWhereTheyCoverIt) {
  const Vec2 phone{1080.0f, 1920.0f};
  struct Case {
    const char* name;
    Vec2 window;
    EdgeInsets insets;
    PixelRect expected;
  };
  const Case cases[] = {
      {"no insets: the whole picture", {412.0f, 915.0f}, {}, {0, 0, 1080, 1920}},
      // 412 x 915 shows the picture 412 x 732.4 with bars of 91.3 above and below.
      {"a status bar on the top bar", {412.0f, 915.0f}, {24.0, 0.0, 0.0, 0.0}, {0, 0, 1080, 1920}},
      {"a home bar reaching into the picture", {412.0f, 915.0f}, {0.0, 0.0, 101.3, 0.0}, {0, 27, 1080, 1893}},
      // The window has the picture's shape at a third of its size: 1 window unit is 3 pixels.
      {"a notch over the picture's top", {360.0f, 640.0f}, {40.0, 0.0, 0.0, 0.0}, {0, 0, 1080, 1800}},
      {"rounded corners left and right", {360.0f, 640.0f}, {0.0, 10.0, 0.0, 10.0}, {30, 0, 1020, 1920}},
      {"a fraction rounds inwards", {360.0f, 640.0f}, {10.5, 0.0, 0.0, 0.0}, {0, 0, 1080, 1888}},
      // A wide window: bars left and right, the picture 506.25 wide in the middle of 1000.
      {"a side inset on the side bar", {1000.0f, 900.0f}, {0.0, 0.0, 0.0, 200.0}, {0, 0, 1080, 1920}},
      {"a side inset over the picture", {1000.0f, 900.0f}, {0.0, 0.0, 0.0, 300.0}, {114, 0, 966, 1920}},
      {"insets that leave nothing: the whole picture", {360.0f, 640.0f}, {400.0, 0.0, 400.0, 0.0}, {0, 0, 1080, 1920}},
      {"negative insets read as none", {360.0f, 640.0f}, {-5.0, -5.0, -5.0, -5.0}, {0, 0, 1080, 1920}},
      {"a window without area: the whole picture", {0.0f, 0.0f}, {40.0, 0.0, 0.0, 0.0}, {0, 0, 1080, 1920}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::LetterboxSafeArea(c.window, c.insets, phone), c.expected) << c.name;
  }
}

}  // namespace
