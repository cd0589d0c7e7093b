// Turning rays, probed on the software renderer: light along a ray, dark between rays, fading
// towards the rim, and turning with the object.

#include <SDL.h>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "UiFixture.h"
#include "platform/gui/Sunburst.h"
#include "platform/gui/UiOverlay.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/sdl/SdlRenderDevice.h"

namespace {

class SunburstTest : public ui_test::UiFixture {
 protected:
  SunburstTest() {
    // A fifth of the reference size; a 1000-unit burst centred: radius 100 pixels round (108, 192).
    device = engine::SdlRenderDevice::CreateSoftware(216, 384);
    renderer = std::make_unique<engine::FrameRenderer>(eng(), *device);
    renderer->SetFallbackBackdrop(engine::Color::Black());
    overlay = std::make_unique<engine::UiOverlay>(*renderer);
    object = Element("rays", nullptr, {0.5f, 0.5f}, {0, 0}, {1000, 1000});
    rays = object->AddComponent<engine::Sunburst>();
    rays->rayCount = 4;  // rays straight up, right, down and left
    rays->rayFill = 0.25f;
  }
  ~SunburstTest() override {
    overlay.reset();
    renderer.reset();
  }

  // Brightness (red channel) at `distance` pixels from the centre, `degrees` clockwise from up.
  int Light(float degrees, float distance) {
    const float a = degrees * 3.14159265f / 180.0f;
    const int x = static_cast<int>(std::lround(108.0f + std::sin(a) * distance));
    const int y = static_cast<int>(std::lround(192.0f - std::cos(a) * distance));
    SDL_Surface* s = device->surface();
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    return static_cast<int>((reinterpret_cast<const Uint32*>(row)[x] >> 16) & 0xff);
  }

  std::unique_ptr<engine::SdlRenderDevice> device;
  std::unique_ptr<engine::FrameRenderer> renderer;
  std::unique_ptr<engine::UiOverlay> overlay;
  engine::GameObject* object = nullptr;
  engine::Sunburst* rays = nullptr;
};

TEST_F(SunburstTest, RaysAreLitBetweenThemIsDarkAndTheLightFadesTowardsTheRim) {
  ASSERT_TRUE(device);
  Frames(1);
  for (const float ray : {0.0f, 90.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE(ray);
    EXPECT_GT(Light(ray, 60.0f), 40) << "on the ray";
    EXPECT_GT(Light(ray, 60.0f), Light(ray, 90.0f) + 10) << "fades outwards";
    EXPECT_LT(Light(ray + 45.0f, 60.0f), 5) << "between rays, past the glow";
    EXPECT_LT(Light(ray, 102.0f), 5) << "outside the rim";
  }
}

TEST_F(SunburstTest, TurnsWithItsObjectAndItsAlphaSetsTheStrength) {
  ASSERT_TRUE(device);
  object->transform().SetEulerAngles({0.0f, 0.0f, -45.0f});  // a quarter of the period, clockwise on screen
  Frames(1);
  EXPECT_GT(Light(45.0f, 60.0f), 40);
  EXPECT_LT(Light(0.0f, 60.0f), 5);
  const int full = Light(45.0f, 60.0f);
  rays->color.a = 0.5f;
  Frames(1);
  EXPECT_NEAR(Light(45.0f, 60.0f), full / 2, 6);
  rays->color.a = 0.0f;
  Frames(1);
  EXPECT_EQ(Light(45.0f, 60.0f), 0);
}

TEST_F(SunburstTest, ItsPictureIsFilledOnceWhileItTurnsAndAgainOnlyForAnotherShape) {
  ASSERT_TRUE(device);
  for (int i = 0; i < 8; ++i) {
    object->transform().SetEulerAngles({0.0f, 0.0f, -11.0f * static_cast<float>(i)});
    Frames(1);
  }
  EXPECT_EQ(device->shapePictureCount(), 1u);
  object->transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
  rays->rayCount = 6;
  Frames(1);
  EXPECT_EQ(device->shapePictureCount(), 2u);
  EXPECT_GT(Light(0.0f, 60.0f), 40) << "six rays: one straight up";
  EXPECT_LT(Light(30.0f, 60.0f), 5);
}

}  // namespace
