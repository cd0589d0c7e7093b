// The software device laying out a larger screen on its own pixels: drawing, clipping and
// letterboxing all land in the same real pixels.

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

// Pictures composited with pixman land as SDL's own drawing puts them: turned, scaled,
// mirrored, tinted, added, clipped and as text. Each case is drawn on two software devices,
// one through SDL and one composited, and every composited pixel must match SDL's at the same
// place or a pixel beside it (the two sample a turned edge a little differently, and SDL's
// turn of a mirrored picture lands a pixel off), but for a few edge pixels.
TEST(SdlRenderDevice, CompositedPicturesLandWhereSdlDrawsThem) {
  using engine::BlendMode;
  using engine::Color;
  using engine::RectF;
  using engine::SdlRenderDevice;
  using engine::Texture;
  using engine::Vec2;
  const std::string marker = std::filesystem::absolute(render_test::DataDir() / "marker.svg").string();
  const RectF whole{0.0f, 0.0f, 1.0f, 1.0f};
  const Color white{1.0f, 1.0f, 1.0f, 1.0f};
  struct Case {
    const char* what;
    std::function<void(SdlRenderDevice&)> draw;
    int size = 240;  // of the square surface
  };
  auto picture = [&](SdlRenderDevice& d) {
    const Texture* t = d.LoadSvg(marker, 2.0f);  // 128 x 64
    EXPECT_NE(t, nullptr);
    return t;
  };
  const Case cases[] = {
      {"as it is, on whole pixels",
       [&](SdlRenderDevice& d) { d.DrawTexture(*picture(d), whole, {40, 60, 128, 64}, 0, {0, 0}, white); }},
      {"scaled, between pixels",
       [&](SdlRenderDevice& d) { d.DrawTexture(*picture(d), whole, {20.5f, 30.25f, 192, 96}, 0, {0, 0}, white); }},
      {"a part of it",
       [&](SdlRenderDevice& d) {
         d.DrawTexture(*picture(d), {0.5f, 0.0f, 0.5f, 1.0f}, {60, 60, 64, 64}, 0, {0, 0}, white);
       }},
      {"turned about its middle",
       [&](SdlRenderDevice& d) { d.DrawTexture(*picture(d), whole, {56, 88, 128, 64}, 30, {64, 32}, white); }},
      {"turned a quarter about its corner",
       [&](SdlRenderDevice& d) { d.DrawTexture(*picture(d), whole, {120, 40, 128, 64}, 90, {0, 0}, white); }},
      {"mirrored left to right",
       [&](SdlRenderDevice& d) { d.DrawTexture(*picture(d), {1, 0, -1, 1}, {40, 60, 128, 64}, 0, {0, 0}, white); }},
      {"mirrored top to bottom and turned",
       [&](SdlRenderDevice& d) { d.DrawTexture(*picture(d), {0, 1, 1, -1}, {56, 88, 128, 64}, 200, {64, 32}, white); }},
      {"half see-through",
       [&](SdlRenderDevice& d) {
         d.DrawTexture(*picture(d), whole, {40, 60, 128, 64}, 0, {0, 0}, {1.0f, 1.0f, 1.0f, 0.5f});
       }},
      {"tinted a colour, see-through and turned",
       [&](SdlRenderDevice& d) {
         d.DrawTexture(*picture(d), whole, {56, 88, 128, 64}, -40, {64, 32}, {0.2f, 0.8f, 0.4f, 0.7f});
       }},
      {"tinted one colour, then another",
       [&](SdlRenderDevice& d) {
         d.DrawTexture(*picture(d), whole, {40, 60, 128, 64}, 0, {0, 0}, {1.0f, 0.0f, 0.0f, 1.0f});
         d.Clear(Color{0.1f, 0.1f, 0.3f, 1.0f});
         d.DrawTexture(*picture(d), whole, {40, 60, 128, 64}, 0, {0, 0}, {0.0f, 0.3f, 1.0f, 1.0f});
       }},
      {"added",
       [&](SdlRenderDevice& d) {
         d.DrawTexture(*picture(d), whole, {40, 60, 128, 64}, 15, {64, 32}, {1.0f, 0.5f, 0.5f, 0.8f},
                       BlendMode::Additive);
       }},
      {"clipped, and on top of a rectangle drawn before it",
       [&](SdlRenderDevice& d) {
         d.FillRect({0, 0, 240, 240}, Color{0.0f, 0.6f, 0.0f, 1.0f});
         const RectF clip{70, 70, 60, 60};
         d.SetClip(&clip);
         d.DrawTexture(*picture(d), whole, {56, 88, 128, 64}, 30, {64, 32}, white);
         d.SetClip(nullptr);
       }},
      {"a text in a colour",
       [&](SdlRenderDevice& d) {
         const Texture* t = d.TextTexture("Ab 12", 40);
         if (!t) GTEST_SKIP() << "no font to draw with";
         d.DrawTexture(*t, whole, {30, 50, float(t->width()), float(t->height())}, 0, {0, 0},
                       {1.0f, 0.82f, 0.28f, 0.9f});
         d.DrawTexture(*t, whole, {30, 120, float(t->width()) * 1.5f, float(t->height()) * 1.5f}, 20, {0, 0},
                       {1.0f, 1.0f, 1.0f, 1.0f});
       }},
      {"large, so drawn in bands of rows at once",
       [&](SdlRenderDevice& d) { d.DrawTexture(*picture(d), whole, {20, 200, 680, 340}, 25, {340, 170}, white); },
       720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = c.size;
    auto plain = SdlRenderDevice::CreateSoftware(n, n);
    auto composited = SdlRenderDevice::CreateSoftware(n, n);
    ASSERT_TRUE(plain && composited);
    if (!composited->SetCompositing(true)) GTEST_SKIP() << "built without pixman";
    for (SdlRenderDevice* d : {plain.get(), composited.get()}) {
      d->Clear(Color{0.1f, 0.1f, 0.3f, 1.0f});
      c.draw(*d);
      d->Present();
    }
    SDL_Surface* a = plain->surface();
    SDL_Surface* b = composited->surface();
    const render_test::Rgb back = render_test::PixelAt(a, n - 1, n - 1);
    int drawnA = 0, drawnB = 0, apart = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const render_test::Rgb p = render_test::PixelAt(a, x, y), q = render_test::PixelAt(b, x, y);
        drawnA += !ColourNear(p, back, 8);
        drawnB += !ColourNear(q, back, 8);
        bool near = ColourNear(p, q, 40);
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1 && !near; ++dx)
            near = ColourNear(render_test::PixelAt(a, std::clamp(x + dx, 0, n - 1), std::clamp(y + dy, 0, n - 1)), q, 40);
        apart += !near;
      }
    EXPECT_GT(drawnA, 200) << "the case draws something";
    EXPECT_NEAR(drawnB, drawnA, drawnA / 10 + 8) << "as much is drawn";
    EXPECT_LE(apart, drawnA / 25 + 8) << "pixels apart: " << apart << " of " << drawnA << " drawn";
    render_test::SavePictureIfFailed(b);
  }
}

}  // namespace
