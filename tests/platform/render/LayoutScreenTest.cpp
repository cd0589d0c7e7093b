// The layout screen of each display shape: the reference width on a tall phone, the reference
// height on a wide one, and no further than the shapes the art covers.

#include <gtest/gtest.h>

#include "platform/render/LayoutScreen.h"

namespace {

using engine::Vec2;

TEST(LayoutScreen, TakesTheDisplaysShapeWithinTheShapesTheArtCovers) {
  struct Case {
    const char* why;
    Vec2 display;
    Vec2 layout;
  };
  const Case cases[] = {
      {"the reference phone, at any resolution", {540, 960}, {1080, 1920}},
      {"a 9:20 phone keeps the width and gets more height", {1080, 2400}, {1080, 2400}},
      {"a phone's browser viewport rounds to whole pixels", {412, 915}, {1080, 2399}},
      {"the tallest shape the art covers", {900, 2100}, {1080, 2520}},
      {"taller still: the tallest covered layout", {1000, 3000}, {1080, 2520}},
      {"a 3:4 tablet keeps the height and gets more width", {1536, 2048}, {1440, 1920}},
      {"a landscape monitor: the widest covered layout", {1920, 1080}, {1440, 1920}},
      {"no size yet: the reference", {0, 0}, {1080, 1920}},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::LayoutScreenFor(c.display), c.layout) << c.why;
}

}  // namespace
