// Fitting a panel to the device's safe area.

#include <gtest/gtest.h>

#include "platform/device/DeviceServices.h"
#include "platform/device/sim/SimulatedScreen.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"
#include "ui/SafeArea.h"

namespace {

class SafeAreaTest : public testing_support::EngineFixture {
 protected:
  engine::SimulatedScreen& screen() { return *eng().devices().simulated.screen; }
  // The object is inactive while the component is added and given its panel, so SafeArea is first
  // enabled with Panel already set. The panel is handed back through the reference.
  SafeArea* Fit(engine::RectTransform*& panel) {
    engine::GameObject* object = engine::GameObject::Create("Panel");
    panel = object->AddComponent<engine::RectTransform>();
    panel->Stretch();
    object->SetActive(false);
    auto* fit = object->AddComponent<SafeArea>();
    fit->Panel = panel;
    object->SetActive(true);
    return fit;
  }
};

// The expected anchors are the area's edges over the screen height: 100 / 2200 = 0.04545 and (100
// + 2000) / 2200 = 0.95455. The width is fully covered, hence 0 and 1.
TEST_F(SafeAreaTest, AnchorsCoverTheSafeArea) {
  screen().SetSize(1080, 2200);
  screen().SetReportedSafeArea(engine::PixelRect{0, 100, 1080, 2000});
  engine::RectTransform* panel = nullptr;
  Fit(panel);
  EXPECT_FLOAT_EQ(panel->anchorMin.x, 0.0f);
  EXPECT_NEAR(panel->anchorMin.y, 0.0454545f, 1e-6f);
  EXPECT_FLOAT_EQ(panel->anchorMax.x, 1.0f);
  EXPECT_NEAR(panel->anchorMax.y, 0.9545454f, 1e-6f);
}

TEST_F(SafeAreaTest, AScreenWithoutCutOutsGivesTheWholeScreen) {
  engine::RectTransform* panel = nullptr;
  Fit(panel);
  EXPECT_EQ(panel->anchorMin, (engine::Vec2{0.0f, 0.0f}));
  EXPECT_EQ(panel->anchorMax, (engine::Vec2{1.0f, 1.0f}));
}

TEST_F(SafeAreaTest, EnablingAgainWithTheSameAreaChangesNothing) {
  screen().SetReportedSafeArea(engine::PixelRect{0, 0, 1080, 1840});
  engine::RectTransform* panel = nullptr;
  SafeArea* fit = Fit(panel);
  // This value fits no safe area used here, so it shows whether enabling the component wrote the
  // anchors again.
  panel->anchorMax = {0.5f, 0.5f};  // moved by something else since
  fit->gameObject().SetActive(false);
  fit->gameObject().SetActive(true);
  EXPECT_EQ(panel->anchorMax, (engine::Vec2{0.5f, 0.5f}));
  // A different area has to be applied on the next enabling: 1800 of 1920 pixels gives 0.9375 and
  // replaces the 0.5.
  screen().SetReportedSafeArea(engine::PixelRect{0, 0, 1080, 1800});  // a rotation, say
  fit->gameObject().SetActive(false);
  fit->gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(panel->anchorMax.y, 1800.0f / 1920.0f);
}

}  // namespace
