// The access page: each row applies at once and is kept; a key row takes the next key, gives
// the key it takes from another action the one it leaves, and Escape keeps what was bound;
// reduced motion stills the home screen's rays.

#include <gtest/gtest.h>

#include "app/AccessStore.h"
#include "platform/engine/Access.h"
#include "platform/engine/Services.h"
#include "support/GameFixture.h"
#include "ui/AccessPage.h"
#include "ui/UIManagerKnife.h"

namespace {

using engine::Access;
using engine::InputDevice;

class AccessPageTest : public testing_support::GameFixture {
 protected:
  void OpenPage() {
    ReachHome();
    ASSERT_TRUE(Press("SettingBtn"));
    Frames(1);
    ASSERT_TRUE(Press("AccessBtn"));
    Frames(1);
  }
  void Key(const char* name, InputDevice device = InputDevice::Keyboard) {
    eng().input().QueueKey(device, name);
    Frames(2);
  }
  const engine::InputBindings& Bound() { return eng().input().bindings; }
  AccessPage& Page() { return *AccessPage::Instance(); }
};

TEST_F(AccessPageTest, AKeyRowTakesTheNextKeyAndNoKeyDoesTwoThings) {
  KeepAccessInPreferences();
  OpenPage();
  ASSERT_TRUE(Press("ThrowKeyBtn"));
  Frames(1);
  EXPECT_EQ(Page().keyValues[0]->text(), "...");
  Key("return");  // a fixed key is not taken: still listening
  EXPECT_TRUE(Page().Listening());
  Key("x");
  EXPECT_FALSE(Page().Listening());
  EXPECT_EQ(Bound().keys[0], "x");
  EXPECT_EQ(Page().keyValues[0]->text(), "X");
  EXPECT_EQ(engine::PlayerPrefs::GetString("access.throwKey"), "x");  // kept at once

  // Pause takes x: throwing gets the key pause left.
  ASSERT_TRUE(Press("PauseKeyBtn"));
  Frames(1);
  Key("x");
  EXPECT_EQ(Bound().keys[1], "x");
  EXPECT_EQ(Bound().keys[0], "pause");

  // Escape stops listening and keeps the binding; so does a controller's Back for a button row.
  ASSERT_TRUE(Press("BackKeyBtn"));
  Frames(1);
  Key("escape");
  EXPECT_FALSE(Page().Listening());
  EXPECT_EQ(Bound().keys[2], "escape");
  ASSERT_TRUE(Press("ThrowPadBtn"));
  Frames(1);
  Key("y", InputDevice::Keyboard);  // a key is no answer to a button row
  EXPECT_TRUE(Page().Listening());
  Key("back", InputDevice::Controller);
  EXPECT_FALSE(Page().Listening());
  EXPECT_EQ(Bound().buttons[0], "a");

  ASSERT_TRUE(Press("DefaultKeysBtn"));
  Frames(1);
  EXPECT_EQ(Bound(), engine::InputBindings{});
}

TEST_F(AccessPageTest, AMovedThrowKeyThrowsInTheRoundAndTheOldOneDoesNot) {
  OpenPage();
  ASSERT_TRUE(Press("ThrowKeyBtn"));
  Frames(1);
  Key("k");
  ASSERT_TRUE(Press("AccessBackBtn"));
  ASSERT_TRUE(Press("BackBtn"));
  for (NormalStateConfig& config : Game()->listNormalStateConfig) config.clockVise = config.antiClockVise = false;
  ASSERT_TRUE(Press("playBtn"));
  Seconds(1.0f);
  const int before = Game()->knifeCount;
  Key("space");
  Seconds(0.5f);
  EXPECT_EQ(Game()->knifeCount, before);
  Key("k");
  Seconds(0.5f);
  EXPECT_EQ(Game()->knifeCount, before - 1);
}

TEST_F(AccessPageTest, TheSettingRowsCycleAndApplyAtOnce) {
  OpenPage();
  const struct {
    const char* button;
    const char* shown;
  } presses[] = {
      {"TextSizeBtn", "LARGE"},  {"TextSizeBtn", "LARGER"},  {"TextSizeBtn", "NORMAL"},
      {"ReduceMotionBtn", "ON"}, {"ReduceMotionBtn", "OFF"}, {"ReduceMotionBtn", "AUTO: OFF"},
      {"HighContrastBtn", "ON"}, {"HighContrastBtn", "OFF"},
  };
  for (const auto& p : presses) {
    ASSERT_TRUE(Press(p.button)) << p.button;
    Frames(1);
    const AccessPage& page = Page();
    const engine::Text* value = std::string(p.button) == "TextSizeBtn"       ? page.textSizeValue.Get()
                                : std::string(p.button) == "ReduceMotionBtn" ? page.motionValue.Get()
                                                                             : page.contrastValue.Get();
    EXPECT_EQ(value->text(), p.shown) << p.button;
  }
  ASSERT_TRUE(Press("TextSizeBtn"));
  EXPECT_FLOAT_EQ(Access::TextScale(), 1.15f);
  ASSERT_TRUE(Press("HighContrastBtn"));
  EXPECT_TRUE(Access::HighContrast());
}

TEST_F(AccessPageTest, ReducedMotionStillsTheRaysAndAsDeviceFollowsTheDevice) {
  ReachHome();
  engine::Transform& rays = UIManagerKnife::Instance()->raysObject->transform();
  const auto turn = [&] {
    const float before = rays.eulerAngles().z;
    Frames(10);
    return rays.eulerAngles().z - before;
  };
  EXPECT_NE(turn(), 0.0f);
  Access::SetDeviceAsksReducedMotion(true);  // "as the device asks", the default
  EXPECT_EQ(turn(), 0.0f);
  engine::AccessSettings full = Access::Settings();
  full.motion = engine::MotionChoice::Full;
  Access::Change(full);
  EXPECT_NE(turn(), 0.0f);
}

}  // namespace
