#pragma once
// The advertising controller: starts the advertising service, requests one ad of each of the
// four formats per life, shows them when the revive offer or the knife collection asks, and
// turns a closed rewarded ad into the reward its pending tag names. One lives in each scene
// that shows ads (the game scene, the collection); every other class reaches the one that
// started last through instance().

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/AdService.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RunContext.h"
#include "platform/gui/Button.h"

// The ad unit ids and request details, as a scene editor would hold them.
struct AdUnitSettings {
  std::string bannerId = "zuzod-house-banner";
  std::string bannerTestId = "zuzod-test-banner";
  std::string interstitialId = "zuzod-house-interstitial";
  std::string interstitialTestId = "zuzod-test-interstitial";
  std::string rewardedId = "zuzod-house-rewarded";
  std::string rewardedTestId = "zuzod-test-rewarded";
  std::string rewardedInterstitialTestId = "zuzod-test-rewarded-interstitial";
  std::string keyword = "game";
  std::string testDeviceId = "zuzod-desk";
};

class AdmobAds : public engine::Component {
 public:
  static constexpr const char* kRewardForReviveLevel = "rewardForReviveLevel";
  static constexpr const char* kRewardForExtraCapsule = "rewardForExtraCapsule";

  // The controller that started last (set before its first frame, not at creation).
  static AdmobAds* instance() { return instanceSlot().Get(); }

  // Who pays a reward tag: the screen that asks for the video registers the call into its
  // current instance (the revive offer, the knife collection), so this controller needs neither
  // screen to exist. A tag without a route pays nothing.
  static void SetRewardRoute(std::string_view tag, std::function<void()> pay);

  // --- scene settings ---
  bool testing = false;
  AdUnitSettings units;
  // Raised by the banner's and the interstitial's notifications.
  engine::UiEvent OnAdLoadedEvent;
  engine::UiEvent OnAdFailedToLoadEvent;
  engine::UiEvent OnAdOpeningEvent;
  engine::UiEvent OnAdClosedEvent;

  // What the next closed rewarded ad pays for; empty when nothing is pending.
  std::string SendRewardsFor;
  std::shared_ptr<engine::BannerView> bannerView;
  std::shared_ptr<engine::InterstitialAd> interstitialAd;
  std::shared_ptr<engine::RewardedAd> rewardedAd;
  std::shared_ptr<engine::RewardedInterstitialAd> rewardedInterstitialAd;

  engine::AdRequest CreateAdRequest() const;
  void RequestBannerAd();
  void DestroyBannerAd();
  void RequestAndLoadInterstitialAd();
  void ShowInterstitialAd();
  void DestroyInterstitialAd();
  void RequestAndLoadRewardedAd();
  void ShowRewardedAd();
  void RequestAndLoadRewardedInterstitialAd();
  void ShowRewardedInterstitialAd();
  void RewardAfterWatchAd();

  void HandleInitCompleteAction(const engine::InitializationStatus& initstatus);
  void HandleRewardedAdLoaded();
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const engine::AdError& error);
  void HandleUserEarnedReward(const engine::Reward& reward);
  void HandleRewardedAdClosed();

  // Whether the controller that started last holds a rewarded ad that reports itself loaded.
  static bool RewardedAdLoaded();

  void OnStart() override;
  void OnDestroy() override;

 private:
  // This run's instance (engine::RunContext): a second run in one process never sees it.
  static engine::Handle<AdmobAds>& instanceSlot() {
    return engine::RunContext::Current().Get<engine::Handle<AdmobAds>>();
  }
  engine::Routine RewardAfterWatchAdLater(float seconds);
  // Connects the four notifications every banner and interstitial raise the same lists for.
  void ConnectLists(engine::Ad& ad);
  static void PayReward(const std::string& tag);
};
