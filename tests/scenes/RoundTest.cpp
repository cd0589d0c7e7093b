// Rounds through the real game scene: start-up, home screen, play, throws, a finished stage,
// a lost round and the game-over screen.

#include <gtest/gtest.h>

#include "core/StateManager.h"
#include "economy/CoinManager.h"
#include "field/TargetController.h"
#include "platform/engine/Services.h"
#include "support/GameFixture.h"
#include "ui/UIManagerKnife.h"

namespace {

using engine::PlayerPrefs;
using knifeByTolvrin::StateManager;
using testing_support::GameFixture;

class RoundTest : public GameFixture {
 protected:
  // Holds the target still at 0 degrees: with neither turning direction allowed it eases to 0.
  void HoldTargetStill() {
    for (NormalStateConfig& config : Game()->listNormalStateConfig) config.clockVise = config.antiClockVise = false;
  }

  // Throws the waiting knife and lets it land.
  void Throw() {
    Tap();
    Seconds(0.6f);
  }

  int Stage() const { return StateManager::Instance()->CurrentState(); }
};

TEST_F(RoundTest, FirstStartLoadsTwiceThenWaitsOnTheHomeScreen) {
  ReachHome();
  EXPECT_FALSE(GameManagerKnife::IsRestart());
  EXPECT_EQ(PlayerPrefs::GetInt("_isFistTimeFrameRate"), 1);
  EXPECT_EQ(Stage(), 1);
  EXPECT_EQ(Game()->knifeCount, 4);  // the first stage is gentle: four knives
  EXPECT_TRUE(UIManagerKnife::Instance()->HomeScreenUI->activeSelf());
  EXPECT_FALSE(UIManagerKnife::Instance()->gameplayUI->activeSelf());
  // Taps on the home screen throw nothing.
  Tap();
  Frames(10);
  EXPECT_EQ(Game()->knifeCount, 4);
}

TEST_F(RoundTest, WinningTheFirstStageLoadsTheNextOnThePlayScreen) {
  ReachHome();
  ASSERT_TRUE(Press("playBtn"));
  Frames(20);
  EXPECT_EQ(Game()->GameState(), GameState::Playing);
  EXPECT_TRUE(UIManagerKnife::Instance()->gameplayUI->activeSelf());
  for (int i = 0; i < 4 && Game()->GameState() == GameState::Playing; ++i) Throw();
  ASSERT_EQ(Game()->GameState(), GameState::FinishState) << "a knife failed on an empty target";
  Seconds(3.5f);  // the cover fades in after 1.5 s for 1 s, then the scene loads again
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(Stage(), 2);
  EXPECT_TRUE(GameManagerKnife::IsRestart());
  Frames(30);
  EXPECT_EQ(Game()->GameState(), GameState::Playing);
  EXPECT_TRUE(Logged("CurrentState2"));
}

TEST_F(RoundTest, AKnifeIntoAStuckKnifeLosesTheRound) {
  ReachHome();
  HoldTargetStill();
  ASSERT_TRUE(Press("playBtn"));
  Frames(20);
  Throw();
  ASSERT_EQ(Game()->GameState(), GameState::Playing);
  EXPECT_EQ(Game()->knifeCount, 3);
  Tap();  // straight into the first knife
  Frames(3);
  EXPECT_TRUE(Game()->disableTouch);
  Seconds(3.0f);  // it falls off the screen, then the round is over
  EXPECT_EQ(Game()->GameState(), GameState::GameOver);
  EXPECT_TRUE(GameManagerKnife::IsRestart());
  EXPECT_EQ(Stage(), 0);
  Seconds(0.6f);
  UIManagerKnife* ui = UIManagerKnife::Instance();
  EXPECT_TRUE(ui->gameOverUI->activeSelf());
  EXPECT_EQ(ui->highestStateTxt->text(), "1");
  EXPECT_EQ(PlayerPrefs::GetInt("GerFreeCoin"), 1);
  // Restart: the scene loads again and play resumes at the saved stage.
  ASSERT_TRUE(Press("restartBtn"));
  Seconds(0.5f);
  Frames(30);
  EXPECT_EQ(Game()->GameState(), GameState::Playing);
  EXPECT_EQ(Stage(), 1);
}

}  // namespace
