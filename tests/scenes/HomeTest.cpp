// The home screen and the program around the round: the splash, the daily gift, the way home,
// the exit question and the safe area.

#include <gtest/gtest.h>

#include "core/StateManager.h"
#include "economy/CoinManager.h"
#include "economy/DailyRewardManager.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/sim/SimulatedClock.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Services.h"
#include "platform/gui/RectTransform.h"
#include "support/GameFixture.h"
#include "ui/UIManagerKnife.h"

namespace {

using knifeByTolvrin::CoinManager;
using knifeByTolvrin::DailyRewardManager;
using testing_support::GameFixture;

// Drives the running game by frames, seconds and named button presses, then reads the screens, the
// wallet and the game state. Most tests start from ReachHome, while the splash test loads its own
// scene. Ui and Coins look their instance up on each call, so a check made after a scene reload
// does not use a pointer taken before it.
class HomeTest : public GameFixture {
 protected:
  UIManagerKnife& Ui() { return *UIManagerKnife::Instance(); }
  int Coins() { return CoinManager::Instance()->currentCoins; }
};

TEST_F(HomeTest, TheSplashOpensTheGameSceneAfterFourSeconds) {
  eng().LoadSceneNow(kSplashSceneIndex);
  Frames(1);
  // With the frame above this makes about 3.92 s, just short of four; the next 0.2 s passes the
  // mark.
  Seconds(3.9f);
  EXPECT_EQ(eng().ActiveScene().name(), kSplashSceneName);
  Seconds(0.2f);
  EXPECT_EQ(eng().ActiveScene().name(), kGameSceneName);
}

TEST_F(HomeTest, TheGiftAddsOneCoinPerFrameThenTheHomeScreenReloads) {
  ReachHome();
  EXPECT_EQ(Ui().dailyRewardText->text(), "Grap\nGift");
  EXPECT_TRUE(Ui().dailyRewardBtn->interactable);
  // Equal bounds leave one possible amount, so the gift is exactly 5.
  DailyRewardManager::Instance()->minRewardValue = DailyRewardManager::Instance()->maxRewardValue = 5;
  const int before = Coins();
  ASSERT_TRUE(Press("dailyRewardBtn"));
  // The amount stands over the coins while the screens are away.
  EXPECT_EQ(Ui().giftAmountTxt->text(), "+5");
  EXPECT_TRUE(Ui().giftAmountTxt->gameObject().activeInHierarchy());
  std::vector<int> perFrame;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    perFrame.push_back(Coins() - before);
  }
  // The first coin comes 0.5 s after the press (the 30th frame of 1/60 s), then one per frame.
  std::vector<int> expected(40, 5);
  // Index 28 is the 29th frame and still 0; index 29 gives 1 and index 33 gives 5. From index 34
  // on, the 5 the vector was filled with stands.
  for (int i = 0; i < 34; ++i) expected[i] = i < 29 ? 0 : i - 28;
  EXPECT_EQ(perFrame, expected);
  EXPECT_FALSE(Ui().dailyRewardBtn->interactable);
  EXPECT_EQ(Ui().dailyRewardText->text(), "Wait for\n1:59:59");
  Seconds(4.0f);  // 3 s with the screens hidden, then a reload after 1 s
  Frames(30);
  EXPECT_EQ(Game()->GameState(), GameState::Prepare);
  EXPECT_TRUE(Ui().HomeScreenUI->activeSelf());
  EXPECT_EQ(Coins(), before + 5);
  // The stored balance must match the live one, or the coins would be lost at the next start.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(CoinManager::PPK_COINS), before + 5);
}

TEST_F(HomeTest, HomeWithAndWithoutAReload) {
  ReachHome();
  Ui().gameOverUI->SetActive(true);
  Ui().HomeScreenUI->SetActive(false);
  Ui().HomeBtn();
  EXPECT_TRUE(Ui().HomeScreenUI->activeSelf());
  EXPECT_FALSE(Ui().gameOverUI->activeSelf());
  // A handle, not a plain pointer: it can be asked after the reload whether its object still
  // exists.
  const engine::Handle<GameManagerKnife> before = Game();
  Ui().BackTo_HomePage();
  // The checks at 0.4 s and 0.6 s bracket the delay before the reload.
  Seconds(0.4f);
  EXPECT_TRUE(before.Get());
  Seconds(0.2f);
  Frames(30);
  EXPECT_FALSE(before.Get()) << "the scene was loaded again";
  EXPECT_FALSE(GameManagerKnife::IsRestart());
  EXPECT_TRUE(Ui().HomeScreenUI->activeSelf());
}

TEST_F(HomeTest, TheBackKeyAsksBeforeLeavingAndNoGoesBackToPlay) {
  ReachHome();
  eng().input().Queue({engine::InputEvent::Kind::Back, {}});
  Frames(1);
  EXPECT_TRUE(Ui().exitPopUp->activeSelf());
  EXPECT_TRUE(Game()->disableTouch);
  ASSERT_TRUE(Press("Exit_No"));
  EXPECT_FALSE(Game()->disableTouch);
  // Touch is back at once after No, but the pop-up gets half a second to close.
  Seconds(0.5f);
  EXPECT_FALSE(Ui().exitPopUp->activeSelf());
  eng().input().Queue({engine::InputEvent::Kind::Back, {}});
  Frames(1);
  ASSERT_TRUE(Press("Exit_Yes"));
  EXPECT_TRUE(eng().QuitRequested());
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_isFistTimeFrameRate", -1), 0);
}

TEST_F(HomeTest, PanelsKeepToTheSafeArea) {
  // Set before the home screen is reached, so the panels are fitted with it in place. The view is
  // 1920 high and 1920 - 1840 = 80. The rectangle starts at y 0 and the bottom anchor stays 0, so
  // only the top anchor drops, to about 0.958.
  eng().devices().screen->SetSafeAreaOverride(engine::PixelRect{0, 0, 1080, 1840});  // an 80 px notch on top
  ReachHome();
  auto* rect = Ui().HomeScreenUI->GetComponent<engine::RectTransform>();
  EXPECT_EQ(rect->anchorMin, (engine::Vec2{0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(rect->anchorMax.x, 1.0f);
  EXPECT_FLOAT_EQ(rect->anchorMax.y, 1840.0f / 1920.0f);
}

}  // namespace
