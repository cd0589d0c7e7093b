// The software device laying out a larger screen on its own pixels: drawing, clipping and
// letterboxing all land in the same real pixels.

#include <gtest/gtest.h>
#include <string>

#include "RenderTestSupport.h"
#include "platform/render/sdl/SdlRenderDevice.h"

namespace {

using render_test::ColourNear;
using render_test::PixelAt;

// A 1080 x 1920 layout on 216 x 384 pixels: a fifth.
TEST(SdlRenderDevice, AClipInLayoutUnitsCutsTheSameRealPixelsAsTheDrawing) {
  auto device = engine::SdlRenderDevice::CreateSoftware(216, 384, {1080.0f, 1920.0f});
  ASSERT_TRUE(device);
  EXPECT_FLOAT_EQ(device->PixelScale(), 0.2f);
  device->Clear(engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
  const engine::RectF clip{500.0f, 1000.0f, 300.0f, 400.0f};  // pixels 100..160 across, 200..280 down
  device->SetClip(&clip);
  device->FillRect({0.0f, 0.0f, 1080.0f, 1920.0f}, engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
  device->SetClip(nullptr);
  SDL_Surface* s = device->surface();
  EXPECT_TRUE(ColourNear(PixelAt(s, 130, 240), {255, 0, 0}, 2)) << "inside the clip";
  EXPECT_TRUE(ColourNear(PixelAt(s, 101, 201), {255, 0, 0}, 2));
  EXPECT_TRUE(ColourNear(PixelAt(s, 98, 240), {0, 0, 0}, 2)) << "left of it";
  EXPECT_TRUE(ColourNear(PixelAt(s, 130, 198), {0, 0, 0}, 2)) << "above it";
  EXPECT_TRUE(ColourNear(PixelAt(s, 162, 240), {0, 0, 0}, 2)) << "right of it";
  EXPECT_TRUE(ColourNear(PixelAt(s, 130, 282), {0, 0, 0}, 2)) << "below it";
}

// A surface of another shape shows a fixed layout letterboxed in the middle, as a window with a
// fixed logical size does.
TEST(SdlRenderDevice, AWiderSurfaceLetterboxesTheLayoutInTheMiddle) {
  auto device = engine::SdlRenderDevice::CreateSoftware(400, 384, {1080.0f, 1920.0f});
  ASSERT_TRUE(device);
  device->Clear(engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
  device->FillRect({0.0f, 0.0f, 1080.0f, 1920.0f}, engine::Color{0.0f, 1.0f, 0.0f, 1.0f});
  SDL_Surface* s = device->surface();
  // 216 pixels wide, centred: 92..308.
  EXPECT_TRUE(ColourNear(PixelAt(s, 90, 190), {0, 0, 0}, 2));
  EXPECT_TRUE(ColourNear(PixelAt(s, 94, 190), {0, 255, 0}, 2));
  EXPECT_TRUE(ColourNear(PixelAt(s, 306, 190), {0, 255, 0}, 2));
  EXPECT_TRUE(ColourNear(PixelAt(s, 310, 190), {0, 0, 0}, 2));
}

// A device that follows its output's shape fills a tall phone's pixels with the taller layout,
// and on a display wider than the art covers keeps whatever is drawn out of the bars beside the
// widest layout: they stay the clear colour.
TEST(SdlRenderDevice, FollowingItsShapeItFillsThePixelsAndKeepsDrawingOutOfTheBars) {
  struct Case {
    const char* why;
    int w, h;
    engine::Vec2 layout;
    int pictureLeft;  // real pixels of bar left of the picture
  };
  const Case cases[] = {
      {"a 9:20 phone", 216, 480, {1080.0f, 2400.0f}, 0},
      {"a 3:4 tablet", 288, 384, {1440.0f, 1920.0f}, 0},
      {"a landscape display: the widest layout in the middle", 400, 384, {1440.0f, 1920.0f}, 56},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto device = engine::SdlRenderDevice::CreateSoftware(c.w, c.h, {1080.0f, 1920.0f});
    ASSERT_TRUE(device);
    device->FollowOutputShape();
    EXPECT_EQ(device->OutputSize(), c.layout);
    EXPECT_FLOAT_EQ(device->PixelScale(), 0.2f);
    device->Clear(engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    // Drawn past the layout's edges, as the backdrop drawn for the widest shape is.
    device->FillRect({-400.0f, -400.0f, c.layout.x + 800.0f, c.layout.y + 800.0f},
                     engine::Color{0.0f, 1.0f, 0.0f, 1.0f});
    SDL_Surface* s = device->surface();
    EXPECT_TRUE(ColourNear(PixelAt(s, c.pictureLeft, 0), {0, 255, 0}, 2)) << "the picture's top left";
    EXPECT_TRUE(ColourNear(PixelAt(s, c.w - 1 - c.pictureLeft, c.h - 1), {0, 255, 0}, 2)) << "its bottom right";
    if (c.pictureLeft > 0) {
      EXPECT_TRUE(ColourNear(PixelAt(s, c.pictureLeft - 2, c.h / 2), {0, 0, 0}, 2)) << "the left bar";
      EXPECT_TRUE(ColourNear(PixelAt(s, c.w + 1 - c.pictureLeft, c.h / 2), {0, 0, 0}, 2)) << "the right bar";
    }
    render_test::SavePictureIfFailed(s);
  }
}

// Few but large texts (a long line at a large size) are bounded by their pixels' bytes too:
// once they go undrawn long enough, their pixels are let go.
TEST(SdlRenderDevice, IdleTextLosesItsPixelsOnceTheyHoldTooManyBytes) {
  using engine::SdlRenderDevice;
  auto device = SdlRenderDevice::CreateSoftware(540, 960, {1080.0f, 1920.0f});
  ASSERT_TRUE(device);
  device->Clear(engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
  int made = 0;
  while (device->residentTextBytes() <= SdlRenderDevice::kTextResidentBytes && made < 200) {
    ASSERT_NE(device->TextTexture("A long line of large text, number " + std::to_string(made++), 160), nullptr);
  }
  ASSERT_GT(device->residentTextBytes(), SdlRenderDevice::kTextResidentBytes) << "no font to draw with";
  ASSERT_LT(device->residentTextCount(), SdlRenderDevice::kTextResidentLimit) << "the count alone would evict";
  const engine::Texture* kept = device->TextTexture("Still shown", 160);
  for (std::uint64_t frame = 0; frame <= SdlRenderDevice::kTextIdleFrames + 60; ++frame) {
    device->Clear(engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(device->TextTexture("Still shown", 160), kept);
  }
  EXPECT_LE(device->residentTextBytes(), SdlRenderDevice::kTextResidentBytes);
  EXPECT_EQ(device->residentTextCount(), 1u) << "only the text still drawn keeps its pixels";
}

}  // namespace
