// The revive offer through the real game scene on the scripted advertising service: the
// countdown on a fixed frame time, the video that continues the round, declining, hiding the
// screen, a late confirmation, and the no-internet pop-up.

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/scripted/ScriptedAdService.h"
#include "platform/device/sim/SimulatedNetwork.h"
#include "platform/engine/Services.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "platform/sound/AudioSource.h"
#include "services/AdmobAds.h"
#include "support/GameFixture.h"
#include "ui/UIManagerKnife.h"

namespace {

using engine::AdFormat;

// An exact binary fraction, so the countdown's arithmetic is exact too.
constexpr float kStep = 0.125f;

class ReviveOfferTest : public testing_support::GameFixture {
 protected:
  ReviveOfferTest() : ads(std::make_unique<engine::ScriptedAdService>()) { ads->autoFill = true; }

  // Plays the first stage and throws a knife straight into the first one: the round is lost
  // once the knife has fallen off the screen.
  void LoseARound() {
    ReachHome();
    for (NormalStateConfig& config : Game()->listNormalStateConfig) config.clockVise = config.antiClockVise = false;
    ASSERT_TRUE(Press("playBtn"));
    Frames(20);
    Tap();
    Seconds(0.6f);
    Tap();
    for (int i = 0; i < 400 && Game()->GameState() == GameState::Playing; ++i) Frames(1);
  }
  // From the phase Revive to the first frame of the offer.
  void ReachOffer() {
    LoseARound();
    ASSERT_EQ(Game()->GameState(), GameState::Revive);
    for (int i = 0; i < 60 && !Ui()->reviveUI->activeSelf(); ++i) Frames(1);
    ASSERT_TRUE(Ui()->reviveUI->activeSelf());
  }
  UIManagerKnife* Ui() { return UIManagerKnife::Instance(); }
  std::string Number() { return Ui()->txtTimer->text(); }
  bool Ticking() { return Ui()->countDownAudio->isPlaying(); }

  std::unique_ptr<engine::ScriptedAdService> ads;
};

TEST_F(ReviveOfferTest, TheOfferComesHalfASecondAfterTheLossAndCountsDownFiveSeconds) {
  LoseARound();
  ASSERT_EQ(Game()->GameState(), GameState::Revive);
  Frames(3, kStep);
  EXPECT_FALSE(Ui()->reviveUI->activeSelf());
  Frames(1, kStep);  // 0.5 s after the phase began
  ASSERT_TRUE(Ui()->reviveUI->activeSelf());
  EXPECT_EQ(Number(), "5") << "the countdown starts in the same frame";
  EXPECT_FLOAT_EQ(Ui()->reviveCoverImg->fillAmount, 4.875f / 5.0f) << "a nearly full ring";
  EXPECT_TRUE(Ticking());

  // Seconds left after each further step of 1/8 s and the number they read: halves go to the
  // even neighbour, so 4.5 reads 4 and the last half second reads 0.
  struct Case {
    int steps;
    float left;
    const char* number;
  };
  const Case cases[] = {{2, 4.625f, "5"}, {3, 4.5f, "4"},    {11, 3.5f, "4"}, {12, 3.375f, "3"}, {19, 2.5f, "2"},
                        {27, 1.5f, "2"},  {34, 0.625f, "1"}, {35, 0.5f, "0"}, {38, 0.125f, "0"}, {39, 0.0f, "0"}};
  int done = 0;
  for (const Case& c : cases) {
    Frames(c.steps - done, kStep);
    done = c.steps;
    SCOPED_TRACE(c.left);
    EXPECT_EQ(Number(), c.number);
    EXPECT_FLOAT_EQ(Ui()->reviveCoverImg->fillAmount, c.left / 5.0f);
    EXPECT_EQ(Game()->GameState(), GameState::Revive);
  }
  Frames(1, kStep);  // at 0 or below: the round is over
  EXPECT_EQ(Game()->GameState(), GameState::GameOver);
  EXPECT_FALSE(Ticking());
  EXPECT_TRUE(Ui()->reviveUI->activeSelf()) << "the countdown does not hide the screen";
}

TEST_F(ReviveOfferTest, WatchingTheVideoContinuesTheRoundWithTheKnifeGivenBackOnce) {
  ReachOffer();
  const int knives = Game()->knifeCount;
  ASSERT_TRUE(Press("ReviveBtn"));
  EXPECT_EQ(AdmobAds::instance()->SendRewardsFor, AdmobAds::kRewardForReviveLevel);
  ASSERT_EQ(ads->shows(), std::vector<AdFormat>{AdFormat::Rewarded});
  ads->EarnReward();
  Seconds(1.0f);
  EXPECT_EQ(Game()->GameState(), GameState::Revive) << "the offer waits for the video to close";
  ads->Close();
  Frames(2);
  EXPECT_EQ(Game()->GameState(), GameState::Playing);
  EXPECT_EQ(Game()->knifeCount, knives + 1);
  EXPECT_FALSE(Ui()->reviveUI->activeSelf());
  EXPECT_FALSE(Ticking());
  EXPECT_EQ(AdmobAds::instance()->SendRewardsFor, "");
  Seconds(6.0f);
  EXPECT_EQ(Game()->GameState(), GameState::Playing) << "the stopped countdown ends nothing";

  // The next lost round: the one rewarded ad of this controller's life has been shown.
  EXPECT_FALSE(AdmobAds::RewardedAdLoaded());
  Tap();
  for (int i = 0; i < 400 && Game()->GameState() == GameState::Playing; ++i) Frames(1);
  EXPECT_NE(Game()->GameState(), GameState::Revive);
}

TEST_F(ReviveOfferTest, HidingTheScreenEndsTheCountdownWithoutAGameOver) {
  ReachOffer();
  Ui()->reviveUI->SetActive(false);
  Seconds(6.0f);
  EXPECT_EQ(Game()->GameState(), GameState::Revive);
  EXPECT_TRUE(Ticking()) << "the tick is left alone";
}

TEST_F(ReviveOfferTest, AConfirmationAfterTheRoundEndedStillContinuesIt) {
  ReachOffer();
  ASSERT_TRUE(Press("ReviveBtn"));
  Seconds(0.1f);
  ASSERT_TRUE(Press("SkipBtn"));
  Frames(2);
  ASSERT_EQ(Game()->GameState(), GameState::GameOver);
  ads->Close();
  Frames(2);
  EXPECT_EQ(Game()->GameState(), GameState::Playing);
}

struct DeclineCase {
  const char* name;
  const char* button;
  bool interstitialLoaded;
  std::vector<AdFormat> shown;
};

class DecliningTheOffer : public ReviveOfferTest, public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(DecliningTheOffer, EndsTheRoundAndOnlyNoThanksShowsALoadedInterstitial) {
  const DeclineCase& c = GetParam();
  ReachOffer();
  if (!c.interstitialLoaded) AdmobAds::instance()->interstitialAd->Destroy();
  ASSERT_TRUE(Press(c.button));
  Frames(2);
  EXPECT_EQ(Game()->GameState(), GameState::GameOver);
  EXPECT_FALSE(Ui()->reviveUI->activeSelf());
  EXPECT_EQ(ads->shows(), c.shown);
  EXPECT_EQ(AdmobAds::instance()->SendRewardsFor, "");
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, DecliningTheOffer,
    ::testing::Values(DeclineCase{"NoThanksWithAnAdLoaded", "NoThanksBtn", true, {AdFormat::Interstitial}},
                      DeclineCase{"NoThanksWithNoAdLoaded", "NoThanksBtn", false, {}},
                      DeclineCase{"SkipWithAnAdLoaded", "SkipBtn", true, {}}),
    [](const auto& decline) { return std::string(decline.param.name); });

TEST_F(ReviveOfferTest, WithoutANetworkTheReviveButtonOpensThePopUpAndWritesNoTag) {
  ReachOffer();
  eng().devices().simulated.network->SetReachability(engine::NetworkReachability::NotReachable);
  ASSERT_TRUE(Press("ReviveBtn"));
  Frames(1);
  EXPECT_TRUE(Ui()->NoInternetPanel->activeSelf());
  EXPECT_EQ(AdmobAds::instance()->SendRewardsFor, "");
  EXPECT_TRUE(ads->shows().empty());
  ASSERT_TRUE(Press("CloseNoInternetPopUp"));
  Seconds(0.3f);
  EXPECT_FALSE(Ui()->NoInternetPanel->activeSelf()) << "its closing tween hides it";
  Seconds(5.0f);
  EXPECT_EQ(Game()->GameState(), GameState::GameOver) << "the countdown kept running";
}

TEST_F(ReviveOfferTest, WithoutALoadedVideoALostRoundGoesStraightToGameOver) {
  ads->autoFill = false;
  LoseARound();
  EXPECT_EQ(Game()->GameState(), GameState::GameOver);
}

}  // namespace
