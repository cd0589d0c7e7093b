// The game with only a keyboard or a controller: each screen's first focus, what Escape closes
// first, and keys that act wherever the pointer rests.

#include <gtest/gtest.h>
#include <string>

#include "platform/gui/Button.h"
#include "platform/gui/FocusScope.h"
#include "platform/gui/RectTransform.h"
#include "support/GameFixture.h"
#include "ui/PauseMenu.h"
#include "ui/UIManagerKnife.h"

namespace {

using engine::InputAction;

// Drives the whole game by queued input and checks where the focus sits, what is open and what a
// key does. The helpers queue an event and then run frames, in which the game reacts to it; the
// tests then read the focused button's name, the visibility of panels and the state of the round.
// Two helpers start a round or lose one by keys alone, both from the home screen. Several tests
// are one long walk, in which a step relies on the screen the step before it left.
class KeyboardTest : public testing_support::GameFixture {
 protected:
  // One frame is enough for a direct effect; some callers pass 15 or 20, where a pop-up closes or
  // a round starts, and check only after that time.
  void Act(InputAction action, int frames = 1) {
    eng().input().Queue({engine::InputEvent::Kind::Action, {}, action, engine::InputDevice::Keyboard});
    Frames(frames);
  }
  // With nothing focused the result is "(none)", so a failed comparison still prints what was
  // found and no null button is read.
  std::string Focus() {
    const engine::Button* b = engine::FocusScope::Focused();
    return b ? b->gameObject().name() : "(none)";
  }
  // An empty handle counts as not shown, and the object behind it is then not asked.
  bool Shown(const engine::Handle<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
  UIManagerKnife& Ui() { return *UIManagerKnife::Instance(); }
  // Moves the pointer to the middle of the button's bounds without pressing. A button of that name
  // must exist, and the frame run here lets the move arrive before the next key.
  void RestPointerOn(const char* button) {
    const engine::RectF r =
        engine::Button::FindByName(button)->gameObject().GetComponent<engine::RectTransform>()->ScreenBounds();
    eng().input().Queue({engine::InputEvent::Kind::PointerMove, {r.x + r.w / 2, r.y + r.h / 2}});
    Frames(1);
  }
  // Into a round by Enter on the home screen's first focus.
  void PlayByKeys() {
    ReachHome();
    Act(InputAction::Submit, 20);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next step.
    ASSERT_EQ(Game()->GameState(), GameState::Playing);
  }
  // Two knives into one spot of a target held still: the round is lost.
  void LoseByKeys() {
    ReachHome();
    // Done on the home screen, before Submit starts the round, so the target does not turn between
    // the two throws.
    for (NormalStateConfig& config : Game()->listNormalStateConfig) config.clockVise = config.antiClockVise = false;
    Act(InputAction::Submit, 20);
    Act(InputAction::Submit);
    // Time for the first knife to reach the wood before the second one follows it.
    Seconds(0.6f);
    Act(InputAction::Submit);
    Seconds(3.6f);
    ASSERT_EQ(Game()->GameState(), GameState::GameOver);
  }
};

// The rows share one running game, so each starts with ReachHome, directly or through a helper,
// whatever screen the row before left. No arrow key is sent before the focus is read: opening the
// screen has to set it.
TEST_F(KeyboardTest, EachScreenComesUpWithItsFirstFocus) {
  enum class Screen { Home, Settings, FreeCoins, Exit, GameOver, Pause };
  struct Case {
    const char* name;
    Screen screen;
    const char* focus;
  };
  const Case cases[] = {
      {"home: play", Screen::Home, "playBtn"},
      {"settings: the music switch", Screen::Settings, "ToggleMusic"},
      {"free coins: close", Screen::FreeCoins, "FreeCoinFirstTimeClose"},
      {"the exit question: no", Screen::Exit, "Exit_No"},
      {"pause: resume", Screen::Pause, "ResumeBtn"},
      // Last: a lost round makes the next load play at once.
      {"game over: restart", Screen::GameOver, "restartBtn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    switch (c.screen) {
      case Screen::Home:
        ReachHome();
        break;
      case Screen::Settings:
        ReachHome();
        ASSERT_TRUE(Press("SettingBtn"));
        Frames(1);
        break;
      case Screen::FreeCoins:
        ReachHome();
        ASSERT_TRUE(Press("FreeCoinFirstTime"));
        Frames(1);
        break;
      case Screen::Exit:
        ReachHome();
        Act(InputAction::Cancel);
        break;
      case Screen::GameOver:
        LoseByKeys();
        break;
      case Screen::Pause:
        PlayByKeys();
        Act(InputAction::Cancel);
        break;
    }
    EXPECT_EQ(Focus(), c.focus);
  }
}

TEST_F(KeyboardTest, EscapeClosesTheTopmostThingFirst) {
  // Each case: what is open, then one Escape, then what is open.
  ReachHome();
  ASSERT_TRUE(Press("SettingBtn"));
  Frames(1);
  Act(InputAction::Cancel);
  EXPECT_FALSE(Shown(Ui().settingpage)) << "the settings page closes";
  EXPECT_FALSE(Shown(Ui().exitPopUp)) << "and the same Escape asks nothing";

  ASSERT_TRUE(Press("FreeCoinFirstTime"));
  Frames(1);
  // Fifteen frames leave the pop-up time to close before it is checked.
  Act(InputAction::Cancel, 15);
  EXPECT_FALSE(Shown(Ui().FreeCoinPanel)) << "a pop-up closes as its close button would";
  EXPECT_FALSE(Shown(Ui().exitPopUp));

  Act(InputAction::Cancel);
  EXPECT_TRUE(Shown(Ui().exitPopUp)) << "on the bare home screen Escape asks whether to leave";
  Act(InputAction::Cancel, 15);
  EXPECT_FALSE(Shown(Ui().exitPopUp)) << "a second Escape closes the question";
  EXPECT_FALSE(eng().QuitRequested());
  EXPECT_FALSE(Game()->disableTouch) << "as No would";

  // Play still starts a round after the question was dismissed, and the round is what the pause
  // steps below need.
  ASSERT_TRUE(Press("playBtn"));
  Frames(20);
  ASSERT_EQ(Game()->GameState(), GameState::Playing);
  Act(InputAction::Cancel);
  EXPECT_TRUE(PauseMenu::Instance()->IsPaused()) << "in a round Escape pauses";
  Act(InputAction::Cancel);
  EXPECT_FALSE(PauseMenu::Instance()->IsPaused()) << "and closes the pause again";
}

// Closing a page or a pop-up gives the focus back to the control that opened it, however it was
// opened; back from the collection it is on the knives button.
TEST_F(KeyboardTest, ClosingAScreenGivesTheFocusBackToWhatOpenedIt) {
  ReachHome();
  Act(InputAction::Right);  // shows the ring on the play button
  // At most 12 steps: if the button is never reached, the walk ends and the checks after Submit
  // fail instead of the loop running for good.
  for (int i = 0; i < 12 && Focus() != "SettingBtn"; ++i) Act(InputAction::Next);
  Act(InputAction::Submit);
  ASSERT_TRUE(Shown(Ui().settingpage));
  for (int i = 0; i < 12 && Focus() != "RateBtn"; ++i) Act(InputAction::Next);
  // Opens a pop-up on top of a page, so the two Cancels below must unwind the focus in reverse:
  // from Star5 to RateBtn, then to SettingBtn.
  Act(InputAction::Submit);
  EXPECT_EQ(Focus(), "Star5") << "the rating pop-up's first focus";
  Act(InputAction::Cancel);
  EXPECT_EQ(Focus(), "RateBtn");
  Act(InputAction::Cancel);
  EXPECT_FALSE(Shown(Ui().settingpage));
  EXPECT_EQ(Focus(), "SettingBtn");

  ASSERT_TRUE(Press("FreeCoinFirstTime"));  // a click opens it
  Frames(1);
  Act(InputAction::Cancel, 15);
  EXPECT_EQ(Focus(), "FreeCoinFirstTime");

  ASSERT_TRUE(Press("CharacterBtn"));
  // Waits for the scene by name, since the change takes more than the key press itself, and gives
  // up after 120 frames.
  for (int i = 0; i < 120 && eng().ActiveScene().name() != kCharacterSceneName; ++i) Frames(1);
  Act(InputAction::Cancel);
  for (int i = 0; i < 120 && eng().ActiveScene().name() != kGameSceneName; ++i) Frames(1);
  // Lets the newly loaded scene settle before its focus is read. Unlike the pages above, this
  // focus has to carry over from one scene to another and back.
  Frames(30);
  EXPECT_EQ(Focus(), "CharacterBtn");
}

TEST_F(KeyboardTest, KeysNeverPressTheButtonUnderThePointer) {
  ReachHome();
  RestPointerOn("SettingBtn");
  // The pointer rests on settings while the focus is on play, so this one key shows which of the
  // two Submit follows.
  Act(InputAction::Submit, 20);
  EXPECT_FALSE(Shown(Ui().settingpage)) << "the settings button under the pointer was not pressed";
  ASSERT_EQ(Game()->GameState(), GameState::Playing) << "the focused play button was";
  // Read once the round is running, so the difference below counts just the one throw.
  const int knives = Game()->knifeCount;
  RestPointerOn("PauseBtn");
  Act(InputAction::Submit);
  EXPECT_EQ(Game()->knifeCount, knives - 1) << "Space throws wherever the pointer is";
  EXPECT_FALSE(PauseMenu::Instance()->IsPaused()) << "and does not press the pause control under it";
}

TEST_F(KeyboardTest, TheHintSpeaksOfTheWayThePlayerLastPlayed) {
  ReachHome();
  EXPECT_EQ(Ui().hintTxt->text(), UIManagerKnife::kDesktopHint);
  // The same kinds of event return at the end of the test with another device, so the hint has to
  // follow the device and not the kind of event.
  eng().input().Queue({engine::InputEvent::Kind::PointerDown, {40.0f, 40.0f}, {}, engine::InputDevice::Touch});
  eng().input().Queue({engine::InputEvent::Kind::PointerUp, {40.0f, 40.0f}, {}, engine::InputDevice::Touch});
  Frames(3);
  EXPECT_EQ(Ui().hintTxt->text(), UIManagerKnife::kTouchHint);
  // Right only moves the focus; Submit would start a round and leave the home screen with its
  // hint.
  Act(InputAction::Right);
  EXPECT_EQ(Ui().hintTxt->text(), UIManagerKnife::kKeyboardHint);
  eng().input().Queue({engine::InputEvent::Kind::Action, {}, InputAction::Right, engine::InputDevice::Controller});
  Frames(1);
  EXPECT_EQ(Ui().hintTxt->text(), UIManagerKnife::kControllerHint);
  // No device is named here, so the events carry the default one, which has to bring the desktop
  // hint back.
  eng().input().Queue({engine::InputEvent::Kind::PointerDown, {40.0f, 40.0f}});
  eng().input().Queue({engine::InputEvent::Kind::PointerUp, {40.0f, 40.0f}});
  Frames(3);
  EXPECT_EQ(Ui().hintTxt->text(), UIManagerKnife::kDesktopHint);
}

}  // namespace
