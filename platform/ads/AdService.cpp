/*
 * Keeps the state of each ad and carries its notifications from an implementation to the game's
 * handlers. A load or showing goes from the ad to the service's BeginLoad or BeginShow; the
 * implementation answers on the ad, which updates its flags, tells the listener at once and queues
 * the handlers' call. Queued calls run on a later frame, driven by a component on a persistent
 * object. Ads and service point at each other with raw pointers, so each side clears the other's
 * on destruction.
 */
#include "platform/ads/AdService.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace engine {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::RewardedInterstitial:
      return "rewardedInterstitial";
  }
  return "?";
}

// ---------------------------------------------------------------- one ad

Ad::Ad(AdService& service, AdFormat format, std::string adUnitId)
    : service_(&service), format_(format), adUnitId_(std::move(adUnitId)) {
  service.ads_.push_back(this);
}

Ad::~Ad() {
  if (service_) std::erase(service_->ads_, this);
}

// loading_ is set before BeginLoad because CompleteLoad and FailLoad ignore an ad that is not
// loading. A second call during a load is dropped, and its request with it.
void Ad::LoadAd(const AdRequest& request) {
  if (destroyed_ || !service_ || loading_) return;
  request_ = request;
  loading_ = true;
  service_->Tell("request", *this);
  service_->BeginLoad(*this);
}

// Clearing loading_ makes a late CompleteLoad or FailLoad do nothing. The flags are set before
// Forget, which may drop the service's references to the ad.
void Ad::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  loaded_ = false;
  loading_ = false;
  if (service_) service_->Forget(*this);
}

bool Ad::Present() {
  if (!service_ || destroyed_ || showing_) return false;
  if (!loaded_) {
    service_->Tell("failedToShow", *this, "not loaded");
    Dispatch([](Ad& ad) { ad.NotifyFailedToShow(AdError{"the ad is not loaded"}); });
    return false;
  }
  // One load pays for one showing: another needs a new LoadAd first.
  loaded_ = false;
  showing_ = true;
  service_->Tell("show", *this);
  service_->BeginShow(*this);
  return true;
}

void Ad::CompleteLoad() {
  if (!loading_) return;
  loading_ = false;
  loaded_ = true;
  if (service_) service_->Tell("loaded", *this);
  Dispatch([](Ad& ad) { ad.OnAdLoaded.Raise(); }, true);
}

void Ad::FailLoad(const AdError& error) {
  if (!loading_) return;
  loading_ = false;
  if (service_) service_->Tell("failed", *this, error.message);
  Dispatch([error](Ad& ad) { ad.OnAdFailedToLoad.Raise(error); }, true);
}

void Ad::ReportOpening() {
  Dispatch([](Ad& ad) { ad.NotifyOpening(); });
}

void Ad::ReportEarnedReward(const Reward& reward) {
  if (service_) service_->Tell("reward", *this);
  Dispatch([reward](Ad& ad) { ad.NotifyEarnedReward(reward); });
}

void Ad::ReportClosed() {
  if (!showing_) return;
  showing_ = false;
  if (service_) service_->Tell("close", *this);
  Dispatch([](Ad& ad) { ad.NotifyClosed(); }, true);
}

void Ad::Dispatch(std::function<void(Ad&)> notify, bool holdUntilTold) {
  if (!service_) return;
  if (holdUntilTold) {
    // The end of a load or of a showing is told even when no one else holds the ad any more.
    service_->RunOnMainThread([self = shared_from_this(), notify = std::move(notify)] { notify(*self); });
    return;
  }
  // Opening, reward and failed-to-show calls do not keep the ad: if its last owner lets go before
  // they run, they are skipped.
  std::weak_ptr<Ad> self = weak_from_this();
  service_->RunOnMainThread([self, notify = std::move(notify)] {
    if (std::shared_ptr<Ad> ad = self.lock()) notify(*ad);
  });
}

void RewardedInterstitialAd::Show(std::function<void(const Reward&)> onReward) {
  onReward_ = std::move(onReward);
  Present();
}

// ---------------------------------------------------------------- the service

AdService* AdService::current_ = nullptr;

// The service's own frame: its time, then the dispatcher. Runs while game time is held too, so
// a showing ad goes on and the game's handlers hear of it.
class AdService::Runner final : public Component {
 public:
  AdService* service = nullptr;
  void OnUpdate() override {
    if (!service) return;
    service->Tick(Time::UnscaledDeltaTime());
    service->RunDispatched();
  }
};

AdService::AdService() {
  GameObject* object = GameObject::Create("AdService");
  DontDestroyOnLoad(object);
  object->AddComponent<Runner>()->service = this;
  object_ = object;
  current_ = this;
}

// Ads still held by the game live on with a null service_: their loads, shows and notifications
// then do nothing.
AdService::~AdService() {
  if (current_ == this) current_ = nullptr;
  for (Ad* ad : ads_) ad->service_ = nullptr;
  ads_.clear();
  if (GameObject* object = object_.Get(); object && Engine::HasCurrent()) DestroyImmediate(object);
}

void AdService::RunOnMainThread(std::function<void()> action) {
  dispatched_.push_back({Engine::HasCurrent() ? Time::FrameCount() : 0, std::move(action)});
}

// Frame stamps never fall along the queue, so checking the front is enough: an action queued in
// frame 7 waits until the count is 8. Without an engine the limit is INT64_MAX, so the loop goes
// on until the queue is empty.
void AdService::RunDispatched() {
  const std::int64_t frame = Engine::HasCurrent() ? Time::FrameCount() : INT64_MAX;
  // Actions handed in while these run wait for the next frame.
  while (!dispatched_.empty() && dispatched_.front().frame < frame) {
    // Taken out of the queue before it runs, because the action may queue others.
    std::function<void()> action = std::move(dispatched_.front().action);
    dispatched_.pop_front();
    action();
  }
}

std::shared_ptr<BannerView> AdService::CreateBanner(std::string adUnitId, AdSize size, AdPosition position) {
  return std::make_shared<BannerView>(*this, std::move(adUnitId), size, position);
}

std::shared_ptr<InterstitialAd> AdService::CreateInterstitial(std::string adUnitId) {
  return std::make_shared<InterstitialAd>(*this, std::move(adUnitId));
}

std::shared_ptr<RewardedAd> AdService::CreateRewarded(std::string adUnitId) {
  return std::make_shared<RewardedAd>(*this, std::move(adUnitId));
}

void AdService::LoadRewardedInterstitial(std::string adUnitId, const AdRequest& request,
                                         RewardedInterstitialLoaded done) {
  // The service holds the ad while it loads; the callback then gets it, or the error.
  auto ad = std::make_shared<RewardedInterstitialAd>(*this, std::move(adUnitId));
  auto callback = std::make_shared<RewardedInterstitialLoaded>(std::move(done));
  // A raw pointer, because a shared one stored in the ad's own event would keep the ad alive for
  // good. Dispatch holds the ad while the handler runs, so shared_from_this works there.
  RewardedInterstitialAd* raw = ad.get();
  ad->OnAdLoaded.Subscribe([raw, callback] {
    if (*callback) (*callback)(std::static_pointer_cast<RewardedInterstitialAd>(raw->shared_from_this()), nullptr);
  });
  ad->OnAdFailedToLoad.Subscribe([callback](const AdError& error) {
    if (*callback) (*callback)(nullptr, &error);
  });
  ad->LoadAd(request);
}

}  // namespace engine
