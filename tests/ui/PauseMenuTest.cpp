// The pause of a round: what opens it, that nothing of the round moves while it is up (the
// knife in flight, the turning target, the routines' waits), that it resumes exactly, and
// where its buttons lead.

#include <gtest/gtest.h>

#include "field/PlayFieldFixture.h"
#include "platform/engine/Scene.h"
#include "ui/PauseMenu.h"
#include "ui/UIManagerKnife.h"

namespace {

using engine::InputAction;

// Drives the pause through queued input and button presses in the play scene. Menu() dereferences
// the current instance without a test, so call it only once a scene with a PauseMenu is up.
class PauseMenuTest : public testing_support::PlayFieldTest {
 protected:
  PauseMenu& Menu() { return *PauseMenu::Instance(); }
  // Queues the action and runs one frame, so that checks made right after the call see its effect.
  void Act(InputAction action, engine::InputDevice device = engine::InputDevice::Keyboard) {
    eng().input().Queue({engine::InputEvent::Kind::Action, {}, action, device});
    Frames(1);
  }
  // The page is tested for null first; it counts as shown only if its parents are active as well.
  bool Shown() { return Menu().pausePage && Menu().pausePage->activeInHierarchy(); }
};

// Each case reaches play anew, pauses in its own way, waits and resumes. The second switch undoes
// the first with the matching control.
TEST_F(PauseMenuTest, EachWayOfPausingHoldsTheRoundUntilResumed) {
  enum class Way { Escape, Start, Corner, FocusLoss };
  struct Case {
    const char* name;
    Way way;
  };
  const Case cases[] = {
      {"Escape, then Escape again", Way::Escape},
      {"the controller's Start, then Start", Way::Start},
      {"the corner control, then Resume", Way::Corner},
      {"the window losing focus and getting it back, then Enter on Resume", Way::FocusLoss},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReachPlay();
    switch (c.way) {
      case Way::Escape:
        Act(InputAction::Cancel);
        break;
      case Way::Start:
        Act(InputAction::Pause, engine::InputDevice::Controller);
        break;
      case Way::Corner:
        ASSERT_TRUE(Press("PauseBtn"));
        Frames(1);
        break;
      case Way::FocusLoss:
        // Here the engine itself is paused and released again. The menu has to be up after the
        // release, so the round does not run on as soon as the window is back.
        eng().SetPaused(true);
        Frames(3);
        eng().SetPaused(false);
        Frames(1);
        break;
    }
    EXPECT_TRUE(Menu().IsPaused());
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(eng().GameTimeHeld());
    // A long stretch of frames shows that the pause does not end on its own.
    Frames(120);
    EXPECT_TRUE(Menu().IsPaused()) << "it stays until the player resumes";
    switch (c.way) {
      case Way::Escape:
        Act(InputAction::Cancel);
        break;
      case Way::Start:
        Act(InputAction::Pause, engine::InputDevice::Controller);
        break;
      case Way::Corner:
        ASSERT_TRUE(Press("ResumeBtn"));
        Frames(1);
        break;
      case Way::FocusLoss:
        Act(InputAction::Submit);
        break;
    }
    EXPECT_FALSE(Menu().IsPaused());
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(eng().GameTimeHeld());
    EXPECT_EQ(Game()->GameState(), GameState::Playing);
  }
}

// Takes positions before, during and after the pause. The first sample only proves that the knife
// was in flight, since a knife at rest would pass the waiting checks for the wrong reason.
TEST_F(PauseMenuTest, NothingOfTheRoundMovesWhilePausedAndItGoesOnExactly) {
  ReachPlay(false);  // the target turns
  Tap();
  Frames(3);  // the knife is on its way
  const engine::Vec3 knife = Knife()->transform().position();
  // Read after the throw, so the knife in flight is already counted and any further throw would
  // change the number.
  const int knives = Game()->knifeCount;
  Act(InputAction::Cancel);
  // Sampled after Act and not before it, because the frame Act runs may still move the knife.
  const engine::Vec3 knifeAtPause = Knife()->transform().position();
  const float angleAtPause = Target()->transform().eulerAngles().z;
  Frames(300);
  Tap();  // a tap on the pause overlay throws nothing
  Frames(2);
  Act(InputAction::Submit);  // Resume has the focus: this resumes, it throws nothing
  EXPECT_FALSE(Menu().IsPaused());
  // The comparison is exact on purpose: a single frame of movement during the 300 frames, the tap
  // or the resuming frame would show.
  EXPECT_EQ(Knife()->transform().position(), knifeAtPause) << "the knife in flight waited";
  EXPECT_EQ(Target()->transform().eulerAngles().z, angleAtPause) << "the target waited";
  EXPECT_EQ(Game()->knifeCount, knives) << "nothing was thrown";
  EXPECT_NE(knifeAtPause, knife) << "it had moved before the pause";
  Frames(2);
  EXPECT_NE(Knife()->transform().position(), knifeAtPause) << "and goes on after it";
}

// Tries both the pause action and a loss of focus on the home screen; neither may open the menu or
// leave game time held.
TEST_F(PauseMenuTest, NoPauseOutsideARound) {
  ReachHome();
  Act(InputAction::Pause);
  eng().SetPaused(true);
  Frames(1);
  eng().SetPaused(false);
  Frames(1);
  EXPECT_FALSE(Menu().IsPaused());
  EXPECT_FALSE(eng().GameTimeHeld());
}

// A hold on game time that outlived the scene would freeze the home screen, so it is checked right
// after the press, before the wait for the new scene.
TEST_F(PauseMenuTest, HomeLeavesThePausedRoundForTheHomeScreenAtOnce) {
  ReachPlay();
  Act(InputAction::Cancel);
  ASSERT_TRUE(Press("PauseHomeBtn"));
  Frames(1);
  EXPECT_FALSE(eng().GameTimeHeld()) << "the paused scene went, and its hold with it";
  Frames(30);
  // The scene has changed, so the game object is looked up again and must exist before its state
  // is read.
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(Game()->GameState(), GameState::Prepare);
  EXPECT_TRUE(UIManagerKnife::Instance()->HomeScreenUI->activeInHierarchy()) << "home, not the next round";
}

}  // namespace
