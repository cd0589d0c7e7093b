/*
 * Runs four ad formats for one scene component. Starting it asks for the rewarded, interstitial
 * and rewarded interstitial ads directly, while the banner follows the service's initialization
 * callback. Callbacks that touch the component carry a Handle and resolve it when they run, so a
 * late one finds no controller and does nothing. Reward routes are kept per run, outside the
 * component, and one is called when a rewarded ad closes with a matching SendRewardsFor. Without a
 * service the request methods return early.
 */
#include "services/AdmobAds.h"

#include <map>

#include "platform/base/Log.h"
#include "platform/engine/RunContext.h"
#include "platform/engine/Time.h"

namespace {

// What each reward's tag pays, kept with the run (a second run in one process sets its own).
struct RewardRoutes {
  std::map<std::string, std::function<void()>, std::less<>> byTag;
};

// Looked up on each call, since a reference kept across runs would point at another run's routes.
std::map<std::string, std::function<void()>, std::less<>>& Routes() {
  return engine::RunContext::Current().Get<RewardRoutes>().byTag;
}

// Null in a run without ads, so callers test the result before using it.
engine::AdService* Sdk() { return engine::AdService::Current(); }

}  // namespace

void AdmobAds::SetRewardRoute(std::string_view tag, std::function<void()> pay) {
  // The last registration for a tag wins, so a screen opened again replaces the call bound to its
  // earlier instance.
  Routes().insert_or_assign(std::string(tag), std::move(pay));
}

void AdmobAds::PayReward(const std::string& tag) {
  auto it = Routes().find(tag);
  // A route may be registered with an empty function; calling that would throw
  // std::bad_function_call, so it counts as no route.
  if (it != Routes().end() && it->second) it->second();
}

bool AdmobAds::RewardedAdLoaded() {
  const AdmobAds* ads = instance();
  return ads && ads->rewardedAd && ads->rewardedAd->IsLoaded();
}

void AdmobAds::OnStart() {
  // Taken before the service check, so instance() also finds the controller in a run without ads.
  instanceSlot() = this;
  engine::AdService* sdk = Sdk();
  if (!sdk) return;  // a run without ads: nothing loads, so no offer is ever made
  sdk->SetPauseOnBackground(true);
  engine::RequestConfiguration configuration;
  configuration.tagForChildDirectedTreatment = engine::ChildDirectedTreatment::Unspecified;
  configuration.testDeviceIds = {"SIMULATOR", units.testDeviceId};
  // Handed over before Initialize and the first loads, so the configuration is in place when they
  // start.
  sdk->SetRequestConfiguration(std::move(configuration));
  engine::Handle<AdmobAds> self = this;
  sdk->Initialize([self](const engine::InitializationStatus& status) {
    if (AdmobAds* ads = self.Get()) ads->HandleInitCompleteAction(status);
  });
  RequestAndLoadRewardedInterstitialAd();
  RequestAndLoadInterstitialAd();
  RequestAndLoadRewardedAd();
}

void AdmobAds::OnDestroy() {
  // A newer controller may have started before this one is destroyed; the comparison keeps its
  // entry in the slot.
  if (instanceSlot() == this) instanceSlot().Reset();
}

void AdmobAds::HandleInitCompleteAction(const engine::InitializationStatus&) {
  engine::AdService* sdk = Sdk();
  if (!sdk) return;
  engine::Handle<AdmobAds> self = this;
  // The handle is resolved again inside the posted call, because the controller may go away
  // between the two callbacks.
  sdk->RunOnMainThread([self] {
    if (AdmobAds* ads = self.Get()) ads->RequestBannerAd();
  });
}

engine::AdRequest AdmobAds::CreateAdRequest() const {
  return engine::AdRequest::Builder().AddKeyword(units.keyword).Build();
}

// Must run before LoadAd, or a notification raised during loading could find no subscriber. The
// error's details are dropped here: listeners learn only that a load failed.
void AdmobAds::ConnectLists(engine::Ad& ad) {
  engine::Handle<AdmobAds> self = this;
  ad.OnAdLoaded.Subscribe([self] {
    if (AdmobAds* ads = self.Get()) ads->OnAdLoadedEvent.Invoke();
  });
  ad.OnAdFailedToLoad.Subscribe([self](const engine::AdError&) {
    if (AdmobAds* ads = self.Get()) ads->OnAdFailedToLoadEvent.Invoke();
  });
  ad.OnAdOpening.Subscribe([self] {
    if (AdmobAds* ads = self.Get()) ads->OnAdOpeningEvent.Invoke();
  });
  ad.OnAdClosed.Subscribe([self] {
    if (AdmobAds* ads = self.Get()) ads->OnAdClosedEvent.Invoke();
  });
}

void AdmobAds::RequestBannerAd() {
  engine::AdService* sdk = Sdk();
  if (!sdk) return;
  const std::string& id = testing ? units.bannerTestId : units.bannerId;
  // Assigning a new pointer only gives up this controller's share, so the old banner is told
  // explicitly to go.
  if (bannerView) bannerView->Destroy();
  bannerView = sdk->CreateBanner(id, engine::kStandardBanner, engine::AdPosition::Bottom);
  ConnectLists(*bannerView);
  bannerView->LoadAd(CreateAdRequest());
}

void AdmobAds::DestroyBannerAd() {
  // The pointer stays set, so a non-null bannerView does not prove that a banner is showing.
  if (bannerView) bannerView->Destroy();
}

void AdmobAds::RequestAndLoadInterstitialAd() {
  engine::AdService* sdk = Sdk();
  if (!sdk) return;
  const std::string& id = testing ? units.interstitialTestId : units.interstitialId;
  if (interstitialAd) interstitialAd->Destroy();
  interstitialAd = sdk->CreateInterstitial(id);
  ConnectLists(*interstitialAd);
  interstitialAd->LoadAd(CreateAdRequest());
}

void AdmobAds::ShowInterstitialAd() {
  // A request made before loading finishes is dropped, not remembered for later.
  if (interstitialAd && interstitialAd->IsLoaded()) interstitialAd->Show();
}

void AdmobAds::DestroyInterstitialAd() {
  if (interstitialAd) interstitialAd->Destroy();
}

void AdmobAds::RequestAndLoadRewardedAd() {
  engine::AdService* sdk = Sdk();
  if (!sdk) return;
  // The previous one is replaced, not destroyed.
  rewardedAd = sdk->CreateRewarded(testing ? units.rewardedTestId : units.rewardedId);
  engine::Handle<AdmobAds> self = this;
  // Subscribes its own handlers instead of calling ConnectLists, so a rewarded ad does not raise
  // the four public events.
  rewardedAd->OnAdLoaded.Subscribe([self] {
    if (AdmobAds* ads = self.Get()) ads->HandleRewardedAdLoaded();
  });
  rewardedAd->OnAdOpening.Subscribe([self] {
    if (AdmobAds* ads = self.Get()) ads->HandleRewardedAdOpening();
  });
  rewardedAd->OnAdFailedToShow.Subscribe([self](const engine::AdError& error) {
    if (AdmobAds* ads = self.Get()) ads->HandleRewardedAdFailedToShow(error);
  });
  rewardedAd->OnUserEarnedReward.Subscribe([self](const engine::Reward& reward) {
    if (AdmobAds* ads = self.Get()) ads->HandleUserEarnedReward(reward);
  });
  rewardedAd->OnAdClosed.Subscribe([self] {
    if (AdmobAds* ads = self.Get()) ads->HandleRewardedAdClosed();
  });
  rewardedAd->LoadAd(engine::AdRequest{});
}

void AdmobAds::ShowRewardedAd() {
  if (rewardedAd) rewardedAd->Show();
}

void AdmobAds::RequestAndLoadRewardedInterstitialAd() {
  engine::AdService* sdk = Sdk();
  if (!sdk) return;
  engine::Handle<AdmobAds> self = this;
  sdk->LoadRewardedInterstitial(
      units.rewardedInterstitialTestId, CreateAdRequest(),
      [self](std::shared_ptr<engine::RewardedInterstitialAd> ad, const engine::AdError* error) {
        engine::AdService* service = Sdk();
        if (!service) return;
        // A failed load leaves rewardedInterstitialAd as it was.
        if (error) {
          service->RunOnMainThread([] {});
          return;
        }
        AdmobAds* ads = self.Get();
        if (!ads) return;
        ads->rewardedInterstitialAd = ad;
        service->RunOnMainThread([] {});
        // Shared by dismissal and failure to present: either way the controller lets go of the ad,
        // so one load serves one showing. It captures the handle and not the ad, which would
        // otherwise own itself through its own subscription.
        auto dismissed = [self] {
          if (engine::AdService* s = Sdk()) s->RunOnMainThread([] {});
          if (AdmobAds* a = self.Get()) a->rewardedInterstitialAd.reset();
        };
        ad->OnAdDidPresentFullScreenContent.Subscribe([] {
          if (engine::AdService* s = Sdk()) s->RunOnMainThread([] {});
        });
        ad->OnAdDidDismissFullScreenContent.Subscribe(dismissed);
        ad->OnAdFailedToPresentFullScreenContent.Subscribe([dismissed](const engine::AdError&) { dismissed(); });
      });
}

void AdmobAds::ShowRewardedInterstitialAd() {
  // Null until the load callback delivers an ad, and again once that ad is dismissed or fails to
  // present.
  if (!rewardedInterstitialAd) return;
  rewardedInterstitialAd->Show([](const engine::Reward&) {
    if (engine::AdService* s = Sdk()) s->RunOnMainThread([] {});
  });
}

void AdmobAds::RewardAfterWatchAd() { engine::Time::SetTimeScale(1.0f); }

engine::Routine AdmobAds::RewardAfterWatchAdLater(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  RewardAfterWatchAd();
}

void AdmobAds::HandleRewardedAdLoaded() { engine::LogDebug("HandleRewardedAdLoaded event received"); }

void AdmobAds::HandleRewardedAdOpening() { engine::LogDebug("HandleRewardedAdOpening event received"); }

void AdmobAds::HandleRewardedAdFailedToShow(const engine::AdError&) {}

// Pays no route; it only sets the time scale back to 1 after a 0.8 second wait. Payment belongs to
// HandleRewardedAdClosed.
void AdmobAds::HandleUserEarnedReward(const engine::Reward&) { StartRoutine(RewardAfterWatchAdLater(0.8f)); }

void AdmobAds::HandleRewardedAdClosed() {
  engine::LogDebug("HandleRewardedAdClosed event received");
  // Restored before the reward is paid, so a route that sets its own time scale has the last word.
  engine::Time::SetTimeScale(1.0f);
  // The tag is cleared before its reward is paid, so one closed ad pays at most once.
  if (SendRewardsFor == kRewardForExtraCapsule) {
    SendRewardsFor.clear();
    PayReward(kRewardForExtraCapsule);
  }
  // A new reward tag needs its own branch here as well as a route: a tag matching neither constant
  // stays pending and pays nothing.
  if (SendRewardsFor == kRewardForReviveLevel) {
    SendRewardsFor.clear();
    PayReward(kRewardForReviveLevel);
  }
}
