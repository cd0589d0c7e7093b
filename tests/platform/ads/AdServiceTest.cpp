// The advertising service's shared part through its scripted implementation: the dispatcher,
// the loaded flag, showings, the listener, and ads that outlive their service.

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/ads/scripted/ScriptedAdService.h"
#include "support/EngineFixture.h"

namespace {

using engine::AdFormat;
using engine::ScriptedAdService;

class AdServiceTest : public testing_support::EngineFixture {
 protected:
  AdServiceTest() : ads(std::make_unique<ScriptedAdService>()) {
    // Records each event with its format and drops the two remaining strings, so a test can
    // compare the whole sequence as text.
    ads->SetListener([this](std::string_view event, AdFormat format, std::string_view, std::string_view) {
      heard.push_back(std::string(event) + " " + engine::AdFormatName(format));
    });
  }
  std::unique_ptr<ScriptedAdService> ads;
  std::vector<std::string> heard;
};

// Loading has two effects at different times: the flag changes as soon as the load is filled,
// while the handler waits for the dispatcher in a later frame.
TEST_F(AdServiceTest, NotificationsReachTheirHandlersInAFollowingFrame) {
  auto rewarded = ads->CreateRewarded("unit");
  int loaded = 0;
  rewarded->OnAdLoaded.Subscribe([&] { ++loaded; });
  rewarded->LoadAd({});
  ads->FillLoads();
  EXPECT_TRUE(rewarded->IsLoaded()) << "loaded from the notification's moment";
  // Running the dispatcher by hand within the same frame must not deliver the notification early.
  ads->RunDispatched();
  EXPECT_EQ(loaded, 0) << "not in the frame it happened";
  Frames(1);
  EXPECT_EQ(loaded, 1);
  Frames(3);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(engine::AdService::Current(), ads.get());
}

// Two records are compared: told holds what the ad's handlers received, heard what the service's
// listener was given. Calls that should do nothing must leave no entry in either.
TEST_F(AdServiceTest, AShowingTakesTheLoadedFlagAndAnAdNotLoadedFailsToShow) {
  auto rewarded = ads->CreateRewarded("unit");
  std::vector<std::string> told;
  rewarded->OnAdOpening.Subscribe([&] { told.push_back("opening"); });
  rewarded->OnAdFailedToShow.Subscribe([&](const engine::AdError&) { told.push_back("failedToShow"); });
  rewarded->OnUserEarnedReward.Subscribe([&](const engine::Reward&) { told.push_back("reward"); });
  rewarded->OnAdClosed.Subscribe([&] { told.push_back("closed"); });
  rewarded->Show();  // before any load
  rewarded->LoadAd({});
  ads->FillLoads();
  rewarded->Show();
  EXPECT_FALSE(rewarded->IsLoaded());
  rewarded->Show();  // already showing: nothing
  ads->EarnReward();
  ads->Close();
  // The showing has already ended, so this adds no second closed entry.
  ads->Close();
  Frames(1);
  EXPECT_EQ(told, (std::vector<std::string>{"failedToShow", "opening", "reward", "closed"}));
  // Only the Show call made with a loaded ad counts; the one before loading and the one during the
  // showing do not.
  EXPECT_EQ(ads->shows().size(), 1u);
  EXPECT_EQ(heard, (std::vector<std::string>{"failedToShow rewarded", "request rewarded", "loaded rewarded",
                                             "show rewarded", "reward rewarded", "close rewarded"}));
}

TEST_F(AdServiceTest, ADroppedAdIsStillToldHowItsLoadEndedAndAnAdOutlivesItsService) {
  bool failed = false;
  {
    // The local reference ends with this block while the load is still unanswered, yet the handler
    // must run when the failure arrives.
    auto interstitial = ads->CreateInterstitial("unit");
    interstitial->OnAdFailedToLoad.Subscribe([&](const engine::AdError& e) { failed = e.message == "no fill"; });
    interstitial->LoadAd({});
  }
  ads->FailLoads();
  Frames(1);
  EXPECT_TRUE(failed);

  auto banner = ads->CreateBanner("unit", engine::kStandardBanner, engine::AdPosition::Bottom);
  ads.reset();
  EXPECT_EQ(engine::AdService::Current(), nullptr);
  banner->LoadAd({});  // the service is gone: nothing happens
  banner->Destroy();
  EXPECT_FALSE(banner->IsLoaded());
}

TEST_F(AdServiceTest, ARewardedInterstitialLoadAnswersWithTheAdOrTheError) {
  std::vector<std::string> answers;
  // The error is read only when there is no ad, so a failed load has to come with a non-null
  // error.
  auto answer = [&](std::shared_ptr<engine::RewardedInterstitialAd> ad, const engine::AdError* error) {
    answers.push_back(ad ? "ad " + ad->adUnitId() : "error " + error->message);
  };
  ads->LoadRewardedInterstitial("first", {}, answer);
  // Settles the first load before the second is requested, so the failure below applies to the
  // second alone. One frame then delivers both answers in order.
  ads->FillLoads();
  ads->LoadRewardedInterstitial("second", {}, answer);
  ads->FailLoads(std::nullopt, "offline");
  Frames(1);
  EXPECT_EQ(answers, (std::vector<std::string>{"ad first", "error offline"}));
}

}  // namespace
