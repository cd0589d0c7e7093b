// The keyboard focus: who is in charge, how the focus moves, what Submit and Cancel press and
// take, and when the ring shows.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/gui/Button.h"
#include "platform/gui/FocusScope.h"
#include "platform/gui/Image.h"
#include "platform/gui/UiFixture.h"

namespace {

using engine::Button;
using engine::FocusScope;
using engine::InputAction;
using engine::Vec2;

// Drives the keyboard focus with queued input events and reads the outcome from FocusScope's
// static queries and from a log of pressed button names. An event does nothing until a frame runs,
// so the tests queue first, run one frame and then check. The derived fixture builds a plus-shaped
// screen with its own scope, and one test lays a second scope over it to see the focus handed over
// and back.
class FocusScopeTest : public ui_test::UiFixture {
 protected:
  // A button that writes its name into `clicks`.
  Button* MakeButton(const std::string& name, engine::GameObject* parent, Vec2 pos) {
    engine::GameObject* o = Element(name, parent, {0.5f, 0.5f}, pos, {200.0f, 120.0f});
    o->AddComponent<engine::Image>();
    auto* b = o->AddComponent<Button>();
    // The name is captured by copy, because the listener runs long after this call's argument is
    // gone.
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  void Act(InputAction action) {
    eng().input().Queue({engine::InputEvent::Kind::Action, {}, action, engine::InputDevice::Keyboard});
    // Exactly one frame, so that per-frame answers such as GetActionDown still describe this
    // action when the caller checks them.
    Frames(1);
  }
  std::string Focus() const {
    const Button* b = FocusScope::Focused();
    // An empty string stands for no focus, so a failed expectation prints names instead of reading
    // through null.
    return b ? b->gameObject().name() : "";
  }

  std::vector<std::string> clicks;
};

// A screen laid out as a plus: Top over Middle over Bottom, Left and Right beside Middle.
class PlusScreen : public FocusScopeTest {
 protected:
  PlusScreen() {
    screen = Element("Screen", nullptr, {0.5f, 0.5f}, {}, {1080.0f, 1920.0f});
    // The order of these five calls is the tree order that Next and Previous follow, so reordering
    // them changes the expected walk.
    top = MakeButton("Top", screen, {0.0f, 400.0f});
    left = MakeButton("Left", screen, {-350.0f, 0.0f});
    middle = MakeButton("Middle", screen, {0.0f, 0.0f});
    right = MakeButton("Right", screen, {350.0f, 0.0f});
    bottom = MakeButton("Bottom", screen, {0.0f, -400.0f});
    scope = screen->AddComponent<FocusScope>();
    // Middle is third in tree order, so starting there shows that this setting decides and not the
    // order of creation.
    scope->firstFocus = middle;
    Frames(1);
  }
  engine::GameObject* screen;
  Button *top, *left, *middle, *right, *bottom;
  FocusScope* scope;
};

TEST_F(PlusScreen, TheFocusStartsOnTheFirstFocusAndMovesTheWayOfEachKey) {
  EXPECT_EQ(Focus(), "Middle");
  Act(InputAction::Right);  // the first move only shows the ring
  EXPECT_TRUE(FocusScope::RingVisible());
  EXPECT_EQ(Focus(), "Middle");
  struct Case {
    InputAction move;
    const char* to;
  };
  // One continuous walk: each row starts where the one before ended. Down from Left reaches Bottom
  // although that button lies 350 units to the side, and Next from Bottom wraps round to Top.
  const Case walk[] = {
      {InputAction::Up, "Top"},
      {InputAction::Up, "Top"},  // nothing further up: it stays
      {InputAction::Down, "Middle"},
      {InputAction::Right, "Right"},
      {InputAction::Left, "Middle"},
      {InputAction::Left, "Left"},
      {InputAction::Down, "Bottom"},
      // Tab walks the tree order round: Top, Left, Middle, Right, Bottom.
      {InputAction::Next, "Top"},
      {InputAction::Next, "Left"},
      {InputAction::Previous, "Top"},
      {InputAction::Previous, "Bottom"},
  };
  for (const Case& c : walk) {
    Act(c.move);
    EXPECT_EQ(Focus(), c.to);
  }
  EXPECT_TRUE(clicks.empty()) << "moving presses nothing";
}

TEST_F(PlusScreen, SubmitPressesTheFocusedButtonAndTheGameNeverSeesIt) {
  eng().input().Queue({engine::InputEvent::Kind::Action, {}, InputAction::Submit, engine::InputDevice::Keyboard});
  // Bottom is 400 units below the centre, and screen y runs downwards: 960 + 400 = 1360. Both
  // events arrive in the same frame, so pointer and focus compete.
  eng().input().Queue({engine::InputEvent::Kind::PointerMove, {540.0f, 1360.0f}});  // over Bottom
  Frames(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Middle"})) << "the focused one, not the one under the pointer";
  EXPECT_FALSE(engine::Input::GetActionDown(InputAction::Submit)) << "taken before any component runs";
  middle->interactable = false;
  // A single Submit does both steps in one frame: the focus leaves Middle for Top, and Top is
  // pressed.
  Act(InputAction::Submit);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Middle", "Top"})) << "an unclickable one loses the focus";
}

TEST_F(PlusScreen, CancelPressesTheScopesCancelButtonOrIsLeftToTheGame) {
  eng().input().Queue({engine::InputEvent::Kind::Back, {}});
  Frames(1);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(engine::Input::GetBackPressed()) << "no cancel button: the game has it";
  scope->cancel = bottom;
  eng().input().Queue({engine::InputEvent::Kind::Back, {}});
  Frames(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Bottom"}));
  EXPECT_FALSE(engine::Input::GetBackPressed()) << "taken";
}

TEST_F(PlusScreen, APopUpTakesTheFocusAndGivesItBackWhereItWas) {
  // The first Up only brings up the ring; the second one moves from Middle to Top.
  Act(InputAction::Up);
  Act(InputAction::Up);
  ASSERT_EQ(Focus(), "Top");
  // The pop-up is a child of the screen, so its buttons lie in the outer scope's tree too. The
  // last check of this test depends on that.
  engine::GameObject* popUp = Element("PopUp", screen, {0.5f, 0.5f}, {}, {800.0f, 600.0f});
  MakeButton("Yes", popUp, {-200.0f, 0.0f});
  Button* no = MakeButton("No", popUp, {200.0f, 0.0f});
  auto* popUpScope = popUp->AddComponent<FocusScope>();
  // Yes comes first in the tree, so a focus on No proves that firstFocus was used.
  popUpScope->firstFocus = no;
  popUpScope->cancel = no;
  Frames(1);
  EXPECT_EQ(FocusScope::Current(), popUpScope);
  EXPECT_EQ(Focus(), "No");
  Act(InputAction::Next);
  EXPECT_EQ(Focus(), "Yes") << "only the pop-up's buttons";
  Act(InputAction::Next);
  EXPECT_EQ(Focus(), "No");
  // No frame runs before the next two checks: the outer scope must be in charge again at once,
  // with its old focus kept.
  popUp->SetActive(false);
  EXPECT_EQ(FocusScope::Current(), scope);
  EXPECT_EQ(Focus(), "Top");
  Act(InputAction::Next);
  EXPECT_EQ(Focus(), "Left") << "the screen's own buttons only, the pop-up's are not among them";
}

TEST_F(PlusScreen, TheRingShowsAfterKeysAndHidesAtAPress) {
  EXPECT_FALSE(FocusScope::RingVisible());
  Act(InputAction::Down);
  EXPECT_TRUE(FocusScope::RingVisible());
  // A corner of the screen with no button under it, so the press hides the ring and the click log
  // stays empty.
  Tap({20.0f, 20.0f});
  EXPECT_FALSE(FocusScope::RingVisible());
  screen->SetActive(false);
  EXPECT_EQ(FocusScope::Current(), nullptr);
  Act(InputAction::Submit);
  EXPECT_TRUE(engine::Input::GetActionDown(InputAction::Submit)) << "no screen takes keys: the game has them";
  EXPECT_TRUE(clicks.empty());
}

}  // namespace
