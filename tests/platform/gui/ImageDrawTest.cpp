// What images put on screen, probed on the software renderer through the frame renderer and
// the UI overlay: radial and horizontal fills, solid covers, canvas-group alpha, draw order.

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>

#include "UiFixture.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Image.h"
#include "platform/gui/UiOverlay.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/sdl/SdlRenderDevice.h"

namespace {

using engine::Image;
using engine::Vec2;

class ImageDrawTest : public ui_test::UiFixture {
 protected:
  ImageDrawTest() {
    // A fifth of the reference size: canvas units are 0.2 pixels.
    device = engine::SdlRenderDevice::CreateSoftware(216, 384);
    renderer = std::make_unique<engine::FrameRenderer>(eng(), *device);
    renderer->SetFallbackBackdrop(engine::Color::Black());
    overlay = std::make_unique<engine::UiOverlay>(*renderer);
    // 500 x 500 units centred: pixels 58..158 across, 142..242 down.
    object = Element("ring", nullptr, {0.5f, 0.5f}, {0, 0}, {500, 500});
    image = object->AddComponent<Image>();
  }
  ~ImageDrawTest() override {
    overlay.reset();
    renderer.reset();
  }

  // Red channel of the pixel at (x, y) after drawing one frame.
  int Red(int x, int y) {
    SDL_Surface* s = device->surface();
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    return static_cast<int>((p >> 16) & 0xff);
  }
  // Whether each quadrant of the image is lit: top-right, top-left, bottom-left, bottom-right.
  std::array<bool, 4> Quadrants() {
    Frames(1);
    return {Red(133, 167) > 128, Red(83, 167) > 128, Red(83, 217) > 128, Red(133, 217) > 128};
  }

  std::unique_ptr<engine::SdlRenderDevice> device;
  std::unique_ptr<engine::FrameRenderer> renderer;
  std::unique_ptr<engine::UiOverlay> overlay;
  engine::GameObject* object = nullptr;
  Image* image = nullptr;
};

TEST_F(ImageDrawTest, RadialFillSweepsFromItsOriginInItsDirection) {
  ASSERT_TRUE(device);
  image->type = Image::Type::Filled;
  image->fillMethod = Image::FillMethod::Radial360;
  struct Case {
    int origin;
    bool clockwise;
    float amount;
    std::array<bool, 4> lit;  // TR, TL, BL, BR
  };
  const Case cases[] = {
      {Image::RadialTop, true, 0.25f, {true, false, false, false}},
      {Image::RadialTop, false, 0.25f, {false, true, false, false}},
      {Image::RadialTop, true, 0.5f, {true, false, false, true}},
      {Image::RadialBottom, true, 0.5f, {false, true, true, false}},
      {Image::RadialRight, true, 0.75f, {false, true, true, true}},
      {Image::RadialTop, true, 1.0f, {true, true, true, true}},
      {Image::RadialTop, true, 0.0f, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->fillAmount = c.amount;
    EXPECT_EQ(Quadrants(), c.lit) << "origin " << c.origin << (c.clockwise ? " clockwise " : " counter ") << c.amount;
  }
  // A slice just past a quarter reaches round the corner into the next quadrant's top edge.
  image->fillOrigin = Image::RadialTop;
  image->fillAmount = 0.3f;
  Frames(1);
  EXPECT_GT(Red(150, 200), 128);  // right of centre, a little below it
  EXPECT_LT(Red(150, 235), 128);
}

TEST_F(ImageDrawTest, HorizontalFillCoversItsShareFromEitherSide) {
  ASSERT_TRUE(device);
  image->type = Image::Type::Filled;
  image->fillMethod = Image::FillMethod::Horizontal;
  image->fillAmount = 0.3f;  // 30 of the 100 pixels
  Frames(1);
  EXPECT_GT(Red(60, 190), 128);
  EXPECT_GT(Red(86, 190), 128);
  EXPECT_LT(Red(90, 190), 128);
  image->fillOrigin = Image::Right;
  Frames(1);
  EXPECT_LT(Red(126, 190), 128);
  EXPECT_GT(Red(130, 190), 128);
  EXPECT_GT(Red(156, 190), 128);
}

TEST_F(ImageDrawTest, GroupAlphaTintsAndLaterChildrenDrawOnTop) {
  ASSERT_TRUE(device);
  image->color = {1, 0, 0, 1};
  engine::GameObject* cover = Element("cover", nullptr, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  auto* coverImage = cover->AddComponent<Image>();  // a full-screen solid rectangle, no sprite
  coverImage->color = {0, 0, 0, 1};
  Frames(1);
  EXPECT_EQ(Red(108, 192), 0) << "the later sibling covers the ring";

  cover->SetActive(false);
  auto* group = object->AddComponent<engine::CanvasGroup>();
  group->alpha = 0.5f;
  Frames(1);
  EXPECT_NEAR(Red(108, 192), 128, 3);
  group->alpha = 0.0f;
  Frames(1);
  EXPECT_EQ(Red(108, 192), 0);
}

}  // namespace
