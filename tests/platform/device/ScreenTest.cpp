/*
 * Checks the rules for safe areas and which one a screen reports. Parsing turns "x,y,width,height"
 * text into a rectangle or throws std::invalid_argument, and given the screen's size it also holds
 * the rectangle against that. Both kinds of screen let an override win over the area they would
 * otherwise report.
 */
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

#include "platform/device/sim/SimulatedScreen.h"
#include "platform/device/system/WindowScreen.h"

namespace engine {
namespace {

TEST(Screen, ASafeAreaMustLieOnTheScreenAndLeaveRoom) {
  EXPECT_EQ(ParseSafeArea("0,80,1080,1840", 1080, 1920), (PixelRect{0, 80, 1080, 1840}));
  EXPECT_EQ(ParseSafeArea("540,960,540,960", 1080, 1920), (PixelRect{540, 960, 540, 960})) << "the smallest";
  // The half rule holds for each side alone: 540 by 960 is exactly half of both and passes, while
  // 959 is one pixel short and fails although the width is full.
  const struct {
    const char* text;
    const char* rule;
  } cases[] = {
      {"2000,3000,10,10", "must lie on the 1080x1920 screen"},
      {"0,0,1081,1920", "must lie on the 1080x1920 screen"},
      {"0,0,1,1", "must cover at least half"},
      {"0,0,1080,959", "must cover at least half"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseSafeArea(c.text, 1080, 1920);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.rule), std::string::npos) << e.what();
    }
  }
}

TEST(Screen, SafeAreaOptionParsing) {
  EXPECT_EQ(ParseSafeArea("0,80,1080,1840"), (PixelRect{0, 80, 1080, 1840}));
  EXPECT_EQ(ParseSafeArea(" 0, 80 ,1080,1840 "), (PixelRect{0, 80, 1080, 1840}));
  // Without a screen size the half rule is not applied, so this tiny area is accepted.
  EXPECT_EQ(ToString(ParseSafeArea("12,0,3,4")), "12,0,3,4");
  struct Case {
    const char* text;
    const char* mentions;
  };
  // The number of fields is checked first: an empty text is one empty field, and semicolons do not
  // split. x and y may be 0, width and height may not. In the last case each number fits an int,
  // but the right edge, 2147483000 + 1000, is past 2147483647.
  const Case cases[] = {
      {"", "found 1 field"},
      {"0,80,1080", "found 3 fields"},
      {"0,80,1080,1840,5", "found 5 fields"},
      {"0;80;1080;1840", "found 1 field"},
      {"0,,1080,1840", "y (field 2) \"\" is not a whole number"},
      {"0,8o,1080,1840", "y (field 2) \"8o\" is not a whole number"},
      {"0,80,1080.5,1840", "width (field 3) \"1080.5\" is not a whole number"},
      {"+0,80,1080,1840", "x (field 1) \"+0\" is not a whole number"},
      {"-1,80,1080,1840", "x (field 1) must be 0 or more"},
      {"0,80,0,1840", "width (field 3) must be more than 0"},
      {"0,80,1080,-5", "height (field 4) must be more than 0"},
      {"0,80,99999999999,1840", "width (field 3) \"99999999999\" is too large"},
      {"2147483000,0,1000,10", "past the largest pixel coordinate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseSafeArea(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("safe area \"" + std::string(c.text) + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
  }
}

TEST(Screen, WindowReportsItsWholeAreaUnlessOverridden) {
  WindowScreen screen;
  EXPECT_EQ(screen.SafeArea(), (PixelRect{0, 0, 0, 0}));  // no window yet
  screen.SetPixelSize(1080, 1920);
  EXPECT_EQ(screen.SafeArea(), (PixelRect{0, 0, 1080, 1920}));
  screen.SetSafeAreaOverride(PixelRect{0, 80, 1080, 1840});
  EXPECT_EQ(screen.SafeArea(), (PixelRect{0, 80, 1080, 1840}));
  // A window made smaller clips the fixed override to what is on screen.
  screen.SetPixelSize(540, 960);
  // The override itself is kept and cut to the window: the width to 540, the height to the 960 -
  // 80 = 880 pixels left below its top edge.
  EXPECT_EQ(screen.SafeArea(), (PixelRect{0, 80, 540, 880}));
  // Dropping the override brings back the whole area at the current size, not at the size it had
  // when the override was set.
  screen.SetSafeAreaOverride(std::nullopt);
  EXPECT_EQ(screen.SafeArea(), (PixelRect{0, 0, 540, 960}));
}

TEST(Screen, SimulatedScreenReportsWhatItIsGiven) {
  SimulatedScreen screen;
  EXPECT_EQ(screen.Width(), 1080);
  EXPECT_EQ(screen.Height(), 1920);
  EXPECT_EQ(screen.SafeArea(), (PixelRect{0, 0, 1080, 1920}));
  screen.SetSize(1080, 2200);
  screen.SetReportedSafeArea(PixelRect{0, 100, 1080, 2000});
  EXPECT_EQ(screen.SafeArea(), (PixelRect{0, 100, 1080, 2000}));
  // The override beats the reported area set above.
  screen.SetSafeAreaOverride(PixelRect{10, 10, 100, 100});
  EXPECT_EQ(screen.SafeArea(), (PixelRect{10, 10, 100, 100}));
  EXPECT_THROW(screen.SetSize(0, 1920), std::invalid_argument);
  // A refused size must not be half applied: the width is still the old one.
  EXPECT_EQ(screen.Width(), 1080);
}

}  // namespace
}  // namespace engine
