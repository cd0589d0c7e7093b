// The house-ad service: its delays, when loads fail, the banner strip, and the full-screen
// cards that hold game time until they are closed.

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/house/HouseAdService.h"
#include "platform/device/sim/SimulatedNetwork.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "support/EngineFixture.h"

namespace {

using engine::AdFormat;
using engine::HouseAdService;
using engine::HouseAdSettings;

// Every test builds its service with Make, moves time with the fixture's Seconds and Frames, and
// reads the outcome from the ad objects, from the service, or from the event lines collected in
// heard.
class HouseAdServiceTest : public testing_support::EngineFixture {
 protected:
  // Replaces the service of an earlier call but leaves heard as it is, so a test that compares two
  // services must empty the list between them.
  void Make(HouseAdSettings settings = {}) {
    ads = std::make_unique<HouseAdService>(std::move(settings));
    ads->SetListener([this](std::string_view event, AdFormat format, std::string_view, std::string_view detail) {
      // Built in steps: GCC 12 misreports an overlap in the one-line join.
      std::string line(event);
      // A line reads "event format", with the detail added after a space when there is one:
      // "loaded banner" has none, "failed banner no fill" carries "no fill". Tests compare whole
      // lines, so the spacing matters.
      line += ' ';
      line += engine::AdFormatName(format);
      if (!detail.empty()) {
        line += ' ';
        line += detail;
      }
      heard.push_back(std::move(line));
    });
  }
  void Offline() { eng().devices().simulated.network->SetReachability(engine::NetworkReachability::NotReachable); }
  // Waits 0.6 s because a load takes 0.5 s. It does not check that the load was filled, so it
  // counts on the settings and the network of the moment to fill it.
  std::shared_ptr<engine::RewardedAd> LoadedRewarded() {
    auto ad = ads->CreateRewarded("unit");
    ad->LoadAd({});
    Seconds(0.6f);
    return ad;
  }
  // Null when no close control is on screen, which the interstitial test uses as a result in
  // itself.
  engine::Button* Close() { return engine::Button::FindByName("adCloseBtn"); }
  // Follows the lookups without null checks, so call it only while a card with a progress text is
  // up.
  std::string ProgressText() {
    engine::GameObject* root = eng().PersistentScene().Find("AdService");
    return root->FindDescendant("adProgressText")->GetComponent<engine::Text>()->text();
  }

  std::unique_ptr<HouseAdService> ads;
  std::vector<std::string> heard;
};

TEST_F(HouseAdServiceTest, LoadsEndAfterTheirDelayAndFailOfflineOrByTheFillDraw) {
  struct Case {
    const char* why;
    float fill;
    std::optional<bool> forced;
    bool online;
    // Holds one answer per load, in the order in which the loads were started.
    std::vector<bool> expected;  // four loads in a row
  };
  const Case cases[] = {
      {"fill 1 fills every load", 1.0f, std::nullopt, true, {true, true, true, true}},
      {"fill 0 fills none", 0.0f, std::nullopt, true, {false, false, false, false}},
      {"forced on beats fill 0", 0.0f, true, true, {true, true, true, true}},
      {"forced off beats fill 1", 1.0f, false, true, {false, false, false, false}},
      {"no network fails even a forced fill", 1.0f, true, false, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    HouseAdSettings settings;
    settings.fill = c.fill;
    Make(settings);
    ads->SetFillOverride(c.forced);
    // Set for each case because the simulated network belongs to the fixture and outlives the
    // service: a case would otherwise start with the reachability of the one before it.
    eng().devices().simulated.network->SetReachability(c.online
                                                           ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                           : engine::NetworkReachability::NotReachable);
    // All four loads start at the same moment and wait side by side, so they end within the same
    // short window and not one after another.
    std::vector<std::shared_ptr<engine::InterstitialAd>> loads;
    for (int i = 0; i < 4; ++i) {
      loads.push_back(ads->CreateInterstitial("unit"));
      loads.back()->LoadAd({});
    }
    // The two waits put the delay between 0.45 s and 0.55 s: nothing may be loaded at the first
    // check, and every outcome must be settled at the second.
    Seconds(0.45f);
    for (const auto& ad : loads) EXPECT_FALSE(ad->IsLoaded()) << "still loading before 0.5 s";
    Seconds(0.1f);
    std::vector<bool> filled;
    for (const auto& ad : loads) filled.push_back(ad->IsLoaded());
    EXPECT_EQ(filled, c.expected);
    // The service goes first while loads still holds its ads, so the ad objects here outlive the
    // service that made them.
    ads.reset();
  }
}

TEST_F(HouseAdServiceTest, AHalfFillDrawsTheSameLoadsEveryRun) {
  // Builds a fresh service, starts twelve loads and returns what the listener heard. Two runs are
  // equal only if each new service begins its draws from the same point.
  auto run = [&] {
    HouseAdSettings settings;
    settings.fill = 0.5f;
    Make(settings);
    std::vector<std::shared_ptr<engine::BannerView>> loads;
    for (int i = 0; i < 12; ++i) {
      loads.push_back(ads->CreateBanner("unit", engine::kStandardBanner, engine::AdPosition::Bottom));
      loads.back()->LoadAd({});
    }
    Seconds(0.6f);
    ads.reset();
    std::vector<std::string> told = heard;
    // Without this the second run would also return the lines of the first, and the comparison
    // would fail.
    heard.clear();
    return told;
  };
  const std::vector<std::string> first = run();
  EXPECT_EQ(first, run());
  // Both outcomes must occur among the twelve loads; otherwise a service that filled all or none
  // would pass the comparison too.
  EXPECT_NE(std::count(first.begin(), first.end(), "loaded banner"), 0);
  EXPECT_NE(std::count(first.begin(), first.end(), "failed banner no fill"), 0);
}

TEST_F(HouseAdServiceTest, InitialisingCompletesAfterItsDelayThroughTheDispatcher) {
  Make();
  int ready = 0;
  // Counts the calls instead of setting a flag, so a second completion would show as 2. The checks
  // at 0.28 s and 0.33 s enclose the delay.
  ads->Initialize([&](const engine::InitializationStatus& status) { ready += status.ready ? 1 : 0; });
  Seconds(0.28f);
  EXPECT_EQ(ready, 0);
  Seconds(0.05f);
  EXPECT_EQ(ready, 1);
}

TEST_F(HouseAdServiceTest, ALoadedBannerShowsUntilDestroyedAndTheNewestReplacesTheOld) {
  Make();
  auto first = ads->CreateBanner("a", engine::kStandardBanner, engine::AdPosition::Bottom);
  first->LoadAd({});
  // No call to show the banner follows: the strip appears when the load ends.
  EXPECT_FALSE(ads->BannerShown());
  Seconds(0.6f);
  EXPECT_TRUE(ads->BannerShown());
  first.reset();  // its owner went; the strip stays, as a banner never destroyed does
  EXPECT_TRUE(ads->BannerShown());
  auto second = ads->CreateBanner("b", engine::kStandardBanner, engine::AdPosition::Bottom);
  second->LoadAd({});
  Seconds(0.6f);
  second->Destroy();
  EXPECT_FALSE(ads->BannerShown()) << "the older one was let go when the newer loaded";
  EXPECT_FALSE(engine::Button::FindByName("adCloseBtn")) << "a banner has no close control";
}

TEST_F(HouseAdServiceTest, ARewardedCardHoldsGameTimeAndPaysItsRewardAfterFiveSeconds) {
  Make();
  auto ad = LoadedRewarded();
  int rewards = 0, closes = 0;
  ad->OnUserEarnedReward.Subscribe([&](const engine::Reward&) { ++rewards; });
  ad->OnAdClosed.Subscribe([&] { ++closes; });
  ad->Show();
  Frames(1);
  EXPECT_TRUE(engine::Time::GameTimeHeld());
  // Taken once the hold is on, so the later check can ask for exact equality instead of a
  // tolerance.
  const double gameTime = eng().time();
  ASSERT_NE(Close(), nullptr) << "a rewarded card can be closed from the start";
  EXPECT_EQ(ProgressText(), "REWARD IN 5");
  // About 2.9 s of the five are left here and the text says 3, so the countdown rounds up. That is
  // also why it still says 5 one frame after the card opens.
  Seconds(2.1f);
  EXPECT_EQ(ProgressText(), "REWARD IN 3");
  // Brings the total to 5.05 s and one frame, just past the moment of the reward.
  Seconds(2.95f);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(ProgressText(), "REWARD EARNED");
  EXPECT_EQ(eng().time(), gameTime) << "no game time passed behind the card";
  EXPECT_TRUE(Close()->Click());
  // Gives the close time to take effect and the game clock a chance to move, as the checks below
  // want both the hold released and a later time.
  Frames(2);
  EXPECT_FALSE(engine::Time::GameTimeHeld());
  EXPECT_GT(eng().time(), gameTime);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(ads->ShowingAd(), nullptr);
  EXPECT_FALSE(ad->IsLoaded()) << "a shown ad is not loaded again by itself";
}

TEST_F(HouseAdServiceTest, ClosingARewardedCardEarlyEarnsNothing) {
  Make();
  auto ad = LoadedRewarded();
  ad->Show();
  Seconds(3.0f);
  ASSERT_TRUE(Close()->Click());
  // Together with the first 3 s this makes 6 s, past the five-second mark, so a reward timer that
  // kept running after the close would be caught.
  Seconds(3.0f);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "reward rewarded"), 0);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "close rewarded"), 1);
}

TEST_F(HouseAdServiceTest, AnInterstitialsCloseControlAppearsAfterTwoSeconds) {
  Make();
  auto ad = ads->CreateInterstitial("unit");
  ad->LoadAd({});
  Seconds(0.6f);
  ad->Show();
  // The checks at 1.9 s and 2.05 s enclose the two-second wait.
  Seconds(1.9f);
  EXPECT_EQ(Close(), nullptr);
  // The direct call is refused as well, so the wait cannot be passed by going round the button.
  EXPECT_FALSE(ads->PressClose());
  Seconds(0.15f);
  ASSERT_NE(Close(), nullptr);
  EXPECT_TRUE(Close()->Click());
  // Checked straight after the click with no frame between. It fails only if the hold and the
  // showing ad are both still there, so either one may linger for the moment.
  EXPECT_FALSE(engine::Time::GameTimeHeld() && ads->ShowingAd());
}

}  // namespace
