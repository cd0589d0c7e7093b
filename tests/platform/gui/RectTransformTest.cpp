// Where elements land on screen: anchors, pivot and offsets, the canvas scale at different
// output sizes, safe-area anchors, and the turn and scale of an element about its pivot.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/gui/RectTransform.h"

namespace {

using engine::RectF;
using engine::Vec2;

void ExpectRect(const RectF& got, const RectF& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.w, want.w, 0.01f) << what;
  EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

TEST(RectTransform, RectInParentFollowsAnchorsPivotAndOffsets) {
  const RectF parent{0, 0, 1000, 2000};  // bottom-left corner and size, y up
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    RectF want;
  };
  const Case cases[] = {
      {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {400, 950, 200, 100}},
      {"moved from the anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -40}, {200, 100}, {430, 910, 200, 100}},
      {"top-left anchor, top-left pivot", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {100, 50}, {20, 1930, 100, 50}},
      {"bottom-right pivot", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 50}, {900, 0, 100, 50}},
      {"stretched: offsets are margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {20, 30, 960, 1940}},
      {"stretched across, pinned to the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 200}, {0, 1790, 1000, 200}},
      {"uneven margins through the pivot", {0, 0}, {1, 1}, {0, 0}, {10, 20}, {-30, -50}, {10, 20, 970, 1950}},
  };
  for (const Case& c : cases) {
    engine::RectTransform rt;
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    ExpectRect(rt.RectIn(parent), c.want, c.what);
  }
}

TEST(RectTransform, SettingOneOffsetKeepsTheOtherCorner) {
  engine::RectTransform rt;
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.3f, 0.8f};
  rt.sizeDelta = {-100, -100};
  const Vec2 max = rt.offsetMax();
  rt.SetOffsetMin({10, 250});
  EXPECT_NEAR(rt.offsetMin().x, 10, 1e-4f);
  EXPECT_NEAR(rt.offsetMin().y, 250, 1e-4f);
  EXPECT_NEAR(rt.offsetMax().x, max.x, 1e-4f);
  EXPECT_NEAR(rt.offsetMax().y, max.y, 1e-4f);
}

TEST(RectTransform, SafeAreaAnchors) {
  // 1080 x 2000 free of a 1080 x 2200 screen, 100 px kept at the bottom (origin bottom left).
  const auto a = engine::RectTransform::AnchorsForScreenArea({0, 100, 1080, 2000}, {1080, 2200});
  EXPECT_FLOAT_EQ(a.min.x, 0.0f);
  EXPECT_NEAR(a.min.y, 0.0454545f, 1e-6f);
  EXPECT_FLOAT_EQ(a.max.x, 1.0f);
  EXPECT_NEAR(a.max.y, 0.9545454f, 1e-6f);
}

using CanvasLayout = ui_test::UiFixture;

TEST_F(CanvasLayout, ScalesFromTheReferenceAndCoversTheOutput) {
  engine::GameObject* box = Element("box", nullptr, {0.5f, 0.5f}, {0, 0}, {540, 960});
  engine::GameObject* corner = Element("corner", nullptr, {1, 1}, {-50, -50}, {100, 100});
  struct Case {
    Vec2 output;
    float scale;
    RectF canvasRect, box, corner;  // box and corner in output pixels, origin top left
  };
  const Case cases[] = {
      {{1080, 1920}, 1.0f, {0, 0, 1080, 1920}, {270, 480, 540, 960}, {980, 0, 100, 100}},
      {{540, 960}, 0.5f, {0, 0, 1080, 1920}, {135, 240, 270, 480}, {490, 0, 50, 50}},
      // A taller phone: the width decides, the canvas gets taller.
      {{1080, 2400}, 1.0f, {0, 0, 1080, 2400}, {270, 720, 540, 960}, {980, 0, 100, 100}},
      // A wide window: the height decides, the canvas gets wider.
      {{1920, 1080}, 0.5625f, {0, 0, 3413.33f, 1920}, {808.125f, 270, 303.75f, 540}, {1863.75f, 0, 56.25f, 56.25f}},
  };
  for (const Case& c : cases) {
    canvas->Layout(c.output);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
    ExpectRect(canvas->rect(), c.canvasRect, "canvas");
    ExpectRect(Rt(box).ScreenBounds(), c.box, "box");
    ExpectRect(Rt(corner).ScreenBounds(), c.corner, "corner");
  }
}

TEST_F(CanvasLayout, SafeAreaPanelFollowsItsAnchors) {
  engine::GameObject* panel = Element("SafeArea", nullptr, {0, 0}, {0, 0}, {0, 0});
  const auto a = engine::RectTransform::AnchorsForScreenArea({0, 100, 1080, 2000}, {1080, 2200});
  Rt(panel).SetAnchors(a.min, a.max);
  engine::GameObject* top = Element("topBar", panel, {0.5f, 1}, {0, -50}, {1080, 100});
  canvas->Layout({1080, 2200});
  ExpectRect(Rt(panel).ScreenBounds(), {0, 100, 1080, 2000}, "panel");
  ExpectRect(Rt(top).ScreenBounds(), {0, 100, 1080, 100}, "bar under the top inset");
}

TEST_F(CanvasLayout, ScaleAndTurnApplyAboutThePivotAndNest) {
  engine::GameObject* rays = Element("rays", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 200});
  Rt(rays).pivot = {0, 0};                            // bottom-left corner at the canvas centre
  rays->transform().SetLocalEulerAngles({0, 0, 90});  // a quarter turn counter-clockwise
  canvas->Layout({1080, 1920});
  // Turned about its bottom-left corner (540, 960 on screen): it now reaches up and to the left.
  ExpectRect(Rt(rays).ScreenBounds(), {340, 560, 200, 400}, "turned");

  rays->transform().SetLocalEulerAngles({});
  rays->transform().SetLocalScale({0.5f, 0.5f, 1});
  engine::GameObject* child = Element("child", rays, {1, 1}, {0, 0}, {100, 100});
  canvas->Layout({1080, 1920});
  ExpectRect(Rt(rays).ScreenBounds(), {540, 860, 200, 100}, "half size about the pivot");
  // The child sits on its parent's top-right corner and is halved with it.
  ExpectRect(Rt(child).ScreenBounds(), {715, 835, 50, 50}, "child of the scaled parent");

  rays->transform().SetLocalScale({0, 0, 1});  // shrunk to nothing: a point at the pivot
  canvas->Layout({1080, 1920});
  ExpectRect(Rt(rays).ScreenBounds(), {540, 960, 0, 0}, "scale 0");
}

}  // namespace
