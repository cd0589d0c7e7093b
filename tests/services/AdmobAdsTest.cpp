// The advertising controller on the scripted service: its start-up order, the ids it picks,
// the reward routing by tag, and what each format may do once per controller life.

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/scripted/ScriptedAdService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "services/AdmobAds.h"
#include "support/EngineFixture.h"

namespace {

using engine::AdFormat;
using engine::ScriptedAdService;

// Fixture for the controller tests. The base fixture owns the engine, so the engine exists before
// the service is created and is still there when the service goes. The tests drive ads by hand:
// they fill, fail, earn or close through the service, then step frames so that the controller can
// react.
class AdmobAdsTest : public testing_support::EngineFixture {
 protected:
  AdmobAdsTest() : service(std::make_unique<ScriptedAdService>()) {
    // Both routes write to one list, so a test reads from it which reward was paid, how often and
    // in what order.
    AdmobAds::SetRewardRoute(AdmobAds::kRewardForReviveLevel, [this] { paid.push_back("revive"); });
    AdmobAds::SetRewardRoute(AdmobAds::kRewardForExtraCapsule, [this] { paid.push_back("capsule"); });
  }
  ~AdmobAdsTest() override {
    // The routes are set on the class, not on a controller, and their lambdas capture this
    // fixture. Left in place, they would point at a destroyed object once the test ends.
    AdmobAds::SetRewardRoute(AdmobAds::kRewardForReviveLevel, nullptr);
    AdmobAds::SetRewardRoute(AdmobAds::kRewardForExtraCapsule, nullptr);
  }

  AdmobAds* Start(bool testing = false) {
    auto* ads = engine::GameObject::Create("AdmobAds")->AddComponent<AdmobAds>();
    // The flag must be set before the first frame, because that frame makes the load requests and
    // their ids depend on it.
    ads->testing = testing;
    Frames(1);
    return ads;
  }
  // Start-up with every load filled, the rewarded ad loaded.
  AdmobAds* StartLoaded() {
    // Filling is switched on before start-up so that the first requests are already covered by it.
    // Initialisation is left incomplete, so tests that start this way see three loads and no
    // banner.
    service->autoFill = true;
    AdmobAds* ads = Start();
    Frames(1);
    return ads;
  }
  // The player watches the rewarded ad to its end (or not) and closes it.
  void Watch(bool toTheEnd) {
    // The reward comes before the close, as in a real showing. With false only the close is sent,
    // which is how a test tells what the close alone causes.
    if (toTheEnd) service->EarnReward();
    service->Close();
    Frames(1);
  }

  std::unique_ptr<ScriptedAdService> service;
  std::vector<std::string> paid;
};

TEST_F(AdmobAdsTest, StartUpRequestsThreeFormatsAndTheBannerOnlyAfterInitialising) {
  AdmobAds* ads = Start();
  EXPECT_EQ(AdmobAds::instance(), ads);
  EXPECT_TRUE(service->PauseOnBackground());
  EXPECT_EQ(service->requestConfiguration().tagForChildDirectedTreatment, engine::ChildDirectedTreatment::Unspecified);
  EXPECT_EQ(service->requestConfiguration().testDeviceIds,
            (std::vector<std::string>{"SIMULATOR", ads->units.testDeviceId}));
  EXPECT_EQ(service->initializeCalls(), 1);
  ASSERT_EQ(service->loads().size(), 3u);
  EXPECT_EQ(service->loads()[0].format, AdFormat::RewardedInterstitial);
  EXPECT_EQ(service->loads()[1].format, AdFormat::Interstitial);
  EXPECT_EQ(service->loads()[2].format, AdFormat::Rewarded);
  // Idle frames alone must not bring the banner: the count stays at three until initialisation
  // completes.
  Frames(5);
  EXPECT_EQ(service->loads().size(), 3u) << "no banner before the service is ready";
  // Two frames are needed from here: after the first there are still three loads, after the second
  // the banner is the fourth.
  service->CompleteInitialization();
  Frames(1);
  EXPECT_EQ(service->loads().size(), 3u) << "the callback hands the banner request to the dispatcher";
  Frames(1);
  ASSERT_EQ(service->loads().size(), 4u);
  EXPECT_EQ(service->loads()[3].format, AdFormat::Banner);
  EXPECT_EQ(service->loads()[3].request.keywords, std::vector<std::string>{ads->units.keyword});
  EXPECT_TRUE(service->loads()[2].request.keywords.empty()) << "the rewarded request carries no keyword";
  EXPECT_EQ(ads->bannerView->size().width, 320);
  EXPECT_EQ(ads->bannerView->size().height, 50);
  EXPECT_EQ(ads->bannerView->position(), engine::AdPosition::Bottom);
}

TEST_F(AdmobAdsTest, TestingPicksTheTestIdsAndTheRewardedInterstitialAlwaysUsesItsTestId) {
  for (const bool testing : {false, true}) {
    SCOPED_TRACE(testing ? "testing" : "production");
    // The new service is built before the assignment destroys the old one, so both exist for a
    // moment. A new one per pass also starts the load list from empty.
    service = std::make_unique<ScriptedAdService>();
    AdmobAds* ads = Start(testing);
    service->CompleteInitialization();
    // Both frames are needed for the banner's id to be the fourth in the list.
    Frames(2);
    const AdUnitSettings& u = ads->units;
    std::vector<std::string> ids;
    for (const auto& load : service->loads()) ids.push_back(load.adUnitId);
    EXPECT_EQ(ids, (std::vector<std::string>{
                       u.rewardedInterstitialTestId, testing ? u.interstitialTestId : u.interstitialId,
                       testing ? u.rewardedTestId : u.rewardedId, testing ? u.bannerTestId : u.bannerId}));
    // Done last in the pass because `u` refers into this controller. The next pass then starts
    // without it.
    engine::DestroyImmediate(&ads->gameObject());
  }
}

TEST_F(AdmobAdsTest, AClosedRewardedAdPaysThePendingTagOnceAndSetsTheTimeScaleToOne) {
  struct Case {
    const char* why;
    std::string tag;
    bool toTheEnd;
    std::vector<std::string> paid;
  };
  const Case cases[] = {
      {"no tag pending: only the time scale", "", true, {}},
      {"the collection's tag pays coins", AdmobAds::kRewardForExtraCapsule, true, {"capsule"}},
      {"the revive tag continues the round", AdmobAds::kRewardForReviveLevel, true, {"revive"}},
      {"closed before the reward was earned still pays", AdmobAds::kRewardForReviveLevel, false, {"revive"}},
      {"an unknown tag pays nothing", "rewardForSomethingElse", true, {}},
  };
  // All cases run on one engine, so each replaces the service, empties the paid list and destroys
  // its controller at the end. The fourth case sends no earned reward and still expects "revive":
  // payment hangs on the close.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    service = std::make_unique<ScriptedAdService>();
    paid.clear();
    AdmobAds* ads = StartLoaded();
    ASSERT_TRUE(AdmobAds::RewardedAdLoaded());
    // Any value other than 1 would do; it makes the reset on closing visible.
    engine::Time::SetTimeScale(0.25f);
    ads->SendRewardsFor = c.tag;
    ads->ShowRewardedAd();
    Watch(c.toTheEnd);
    EXPECT_EQ(paid, c.paid);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Logged("HandleRewardedAdClosed event received"));
    if (c.tag != "rewardForSomethingElse") {
      EXPECT_EQ(ads->SendRewardsFor, "") << "cleared before the reward";
    }
    EXPECT_FALSE(AdmobAds::RewardedAdLoaded()) << "not loaded again after its showing";
    engine::DestroyImmediate(&ads->gameObject());
  }
}

TEST_F(AdmobAdsTest, TheEarnedRewardSetsTheTimeScaleToOne0Point8SecondsLaterAndPaysNothing) {
  AdmobAds* ads = StartLoaded();
  ads->SendRewardsFor = AdmobAds::kRewardForExtraCapsule;
  ads->ShowRewardedAd();
  engine::Time::SetTimeScale(0.5f);
  service->EarnReward();
  Frames(1);
  EXPECT_TRUE(Logged("HandleRewardedAdOpening event received"));
  Seconds(1.5f);  // 0.75 s of game time at half speed
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
  // Another 0.2 s at half speed adds 0.1 s of game time, which takes the total from about 0.76 s
  // to about 0.86 s and so past the 0.8 s delay.
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(paid.empty()) << "the reward is paid when the ad closes";
  EXPECT_EQ(ads->SendRewardsFor, AdmobAds::kRewardForExtraCapsule);
}

TEST_F(AdmobAdsTest, TheInterstitialShowsAtMostOnceAndNothingIsRequestedAgain) {
  AdmobAds* ads = StartLoaded();
  ads->ShowInterstitialAd();
  service->Close();
  // The second call must find nothing to show, and closing the first ad must not have started a
  // new load.
  ads->ShowInterstitialAd();
  Frames(3);
  EXPECT_EQ(service->shows(), std::vector<AdFormat>{AdFormat::Interstitial});
  EXPECT_EQ(service->loads().size(), 3u);
}

TEST_F(AdmobAdsTest, AFailedLoadRaisesTheListsAndLeavesNoRewardedAdLoaded) {
  AdmobAds* ads = Start();
  int loaded = 0, failed = 0;
  ads->OnAdLoadedEvent.AddListener([&] { ++loaded; });
  ads->OnAdFailedToLoadEvent.AddListener([&] { ++failed; });
  service->FillLoads(AdFormat::Interstitial);
  service->FailLoads(AdFormat::Rewarded);
  service->FailLoads(AdFormat::RewardedInterstitial);
  Frames(1);
  // The interstitial is the one format filled here, so it accounts for the single call. The two
  // failures leave the other counter at zero.
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(failed, 0) << "the rewarded ad's failure raises nothing";
  EXPECT_FALSE(AdmobAds::RewardedAdLoaded());
  EXPECT_EQ(ads->rewardedInterstitialAd, nullptr);
  ads->ShowRewardedAd();  // shown whenever the handle exists: it fails to show, silently
  Frames(1);
  EXPECT_TRUE(paid.empty());
}

TEST_F(AdmobAdsTest, ALoadedRewardedInterstitialIsHeldUntilDismissed) {
  AdmobAds* ads = Start();
  service->FillLoads(AdFormat::RewardedInterstitial);
  Frames(1);
  ASSERT_NE(ads->rewardedInterstitialAd, nullptr);
  ads->ShowRewardedInterstitialAd();
  service->EarnReward();
  // The ad is both earned and closed, so the empty paid list shows that even a full viewing pays
  // nothing here.
  service->Close();
  Frames(2);
  EXPECT_EQ(ads->rewardedInterstitialAd, nullptr);
  EXPECT_TRUE(paid.empty()) << "it grants nothing";
}

TEST_F(AdmobAdsTest, ANewControllerTakesOverAndTheOldOnesAdsTellItNothing) {
  AdmobAds* first = Start();
  engine::DestroyImmediate(&first->gameObject());
  AdmobAds* second = Start();
  EXPECT_EQ(AdmobAds::instance(), second);
  // With no format given, this answers the requests of both lives, three from each. Those of the
  // destroyed controller must do no harm, and the second one must end up with its rewarded ad.
  service->FillLoads();
  Frames(1);
  EXPECT_EQ(service->loads().size(), 6u) << "each controller life requests its own";
  EXPECT_TRUE(AdmobAds::RewardedAdLoaded());
}

}  // namespace
