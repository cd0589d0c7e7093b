#pragma once
// The advertising service as the game reaches it: SDK-wide switches, initialisation with a
// completion callback, a main-thread dispatcher, ad requests with keywords, and ads of four
// formats (banner, interstitial, rewarded, rewarded interstitial), each created, loaded, asked
// whether it is loaded, shown and destroyed, with their notifications.
//
// Every notification reaches its handlers through the dispatcher, in the update phase of a
// frame after the one in which it happened, on the main thread; handlers may do anything a
// component may. An ad reports itself loaded from its loaded notification's moment until it is
// shown. Implementations: ads/house (house ads drawn over the game, no network traffic: the
// program and the driver) and ads/scripted (loads and shows complete when a test says so).
// app/ makes one; the game reaches it through AdService::Current().

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace engine {

enum class AdFormat : std::uint8_t { Banner, Interstitial, Rewarded, RewardedInterstitial };
const char* AdFormatName(AdFormat format);  // "banner", "interstitial", "rewarded", "rewardedInterstitial"

// An opaque request: the keywords it carries.
struct AdRequest {
  std::vector<std::string> keywords;
  class Builder;
};

class AdRequest::Builder {
 public:
  Builder& AddKeyword(std::string keyword) {
    request_.keywords.push_back(std::move(keyword));
    return *this;
  }
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

enum class ChildDirectedTreatment : std::uint8_t { Unspecified, False, True };

// Applies to every request made after it is set.
struct RequestConfiguration {
  ChildDirectedTreatment tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
  std::vector<std::string> testDeviceIds;
};

struct InitializationStatus {
  bool ready = true;
};

struct AdError {
  std::string message;
};

struct Reward {
  std::string type = "coins";
  double amount = 1.0;
};

struct AdSize {
  int width = 320;
  int height = 50;
};
inline constexpr AdSize kStandardBanner{320, 50};
enum class AdPosition : std::uint8_t { Bottom, Top };

class AdService;

// One ad of any format. Created by the service, owned through shared pointers by whoever asked
// for it. An implementation keeps its own reference while a load or a showing is under way, and
// the end of either is told even if no one else holds the ad by then.
class Ad : public std::enable_shared_from_this<Ad> {
 public:
  Ad(AdService& service, AdFormat format, std::string adUnitId);
  virtual ~Ad();
  Ad(const Ad&) = delete;
  Ad& operator=(const Ad&) = delete;

  AdFormat format() const { return format_; }
  const std::string& adUnitId() const { return adUnitId_; }
  const AdRequest& request() const { return request_; }

  // Starts loading; the loaded or failed-to-load notification follows.
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded_; }
  // Removes the ad: a banner leaves the screen; later loads and shows do nothing.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }
  bool IsShowing() const { return showing_; }

  Event<> OnAdLoaded;
  Event<const AdError&> OnAdFailedToLoad;
  Event<> OnAdOpening;
  Event<> OnAdClosed;

  // --- the implementation's side: what happened, told to the handlers through the dispatcher ---
  void CompleteLoad();
  void FailLoad(const AdError& error);
  void ReportOpening();
  void ReportEarnedReward(const Reward& reward);
  void ReportClosed();

 protected:
  // Shows a loaded ad; an ad that is not loaded fails to show. Returns whether it showed.
  bool Present();
  virtual void NotifyOpening() { OnAdOpening.Raise(); }
  virtual void NotifyEarnedReward(const Reward&) {}
  virtual void NotifyClosed() { OnAdClosed.Raise(); }
  virtual void NotifyFailedToShow(const AdError&) {}

 private:
  friend class AdService;
  // Runs `notify` through the dispatcher: while the ad still exists, or (holdUntilTold) keeping
  // it until then.
  void Dispatch(std::function<void(Ad&)> notify, bool holdUntilTold = false);

  AdService* service_;
  AdFormat format_;
  std::string adUnitId_;
  AdRequest request_;
  bool loading_ = false;
  bool loaded_ = false;
  bool showing_ = false;
  bool destroyed_ = false;
};

class BannerView final : public Ad {
 public:
  BannerView(AdService& service, std::string adUnitId, AdSize size, AdPosition position)
      : Ad(service, AdFormat::Banner, std::move(adUnitId)), size_(size), position_(position) {}
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

 private:
  AdSize size_;
  AdPosition position_;
};

class InterstitialAd final : public Ad {
 public:
  InterstitialAd(AdService& service, std::string adUnitId) : Ad(service, AdFormat::Interstitial, std::move(adUnitId)) {}
  void Show() { Present(); }
};

class RewardedAd final : public Ad {
 public:
  RewardedAd(AdService& service, std::string adUnitId) : Ad(service, AdFormat::Rewarded, std::move(adUnitId)) {}
  void Show() { Present(); }

  Event<const AdError&> OnAdFailedToShow;
  Event<const Reward&> OnUserEarnedReward;

 protected:
  void NotifyEarnedReward(const Reward& reward) override { OnUserEarnedReward.Raise(reward); }
  void NotifyFailedToShow(const AdError& error) override { OnAdFailedToShow.Raise(error); }
};

class RewardedInterstitialAd final : public Ad {
 public:
  RewardedInterstitialAd(AdService& service, std::string adUnitId)
      : Ad(service, AdFormat::RewardedInterstitial, std::move(adUnitId)) {}
  // Shows the ad; `onReward` is called (through the dispatcher) when the reward is earned.
  void Show(std::function<void(const Reward&)> onReward);

  Event<> OnAdDidPresentFullScreenContent;
  Event<> OnAdDidDismissFullScreenContent;
  Event<const AdError&> OnAdFailedToPresentFullScreenContent;

 protected:
  void NotifyOpening() override { OnAdDidPresentFullScreenContent.Raise(); }
  void NotifyEarnedReward(const Reward& reward) override {
    if (onReward_) onReward_(reward);
  }
  void NotifyClosed() override { OnAdDidDismissFullScreenContent.Raise(); }
  void NotifyFailedToShow(const AdError& error) override { OnAdFailedToPresentFullScreenContent.Raise(error); }

 private:
  std::function<void(const Reward&)> onReward_;
};

class AdService {
 public:
  // Needs a running Engine: the service keeps a persistent object whose updates run the
  // dispatcher and the service's own time.
  AdService();
  virtual ~AdService();
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  // The service the program made, or null.
  static AdService* Current() { return current_; }

  // --- SDK-wide ---
  void SetPauseOnBackground(bool pause) { pauseOnBackground_ = pause; }
  bool PauseOnBackground() const { return pauseOnBackground_; }
  void SetRequestConfiguration(RequestConfiguration configuration) { configuration_ = std::move(configuration); }
  const RequestConfiguration& requestConfiguration() const { return configuration_; }
  // Initialises; `done` runs through the dispatcher once the service is ready.
  virtual void Initialize(std::function<void(const InitializationStatus&)> done) = 0;

  // The main-thread dispatcher: runs `action` in the update phase of a following frame.
  void RunOnMainThread(std::function<void()> action);
  // Runs the actions handed in before this frame (the service's object does it every frame;
  // a test without frames may call it).
  void RunDispatched();
  std::size_t PendingDispatches() const { return dispatched_.size(); }

  // --- the four formats ---
  std::shared_ptr<BannerView> CreateBanner(std::string adUnitId, AdSize size, AdPosition position);
  std::shared_ptr<InterstitialAd> CreateInterstitial(std::string adUnitId);
  std::shared_ptr<RewardedAd> CreateRewarded(std::string adUnitId);
  // Loads a rewarded interstitial; `done` gets the loaded ad, or null and the error.
  using RewardedInterstitialLoaded = std::function<void(std::shared_ptr<RewardedInterstitialAd>, const AdError*)>;
  void LoadRewardedInterstitial(std::string adUnitId, const AdRequest& request, RewardedInterstitialLoaded done);

  // Told of every request, load, failure, showing, earned reward and close as it happens (the
  // driver's trace listens): event is "request", "loaded", "failed", "show", "failedToShow",
  // "reward" or "close"; detail names a failure's reason.
  using Listener =
      std::function<void(std::string_view event, AdFormat format, std::string_view adUnitId, std::string_view detail)>;
  void SetListener(Listener listener) { listener_ = std::move(listener); }

 protected:
  // A load was asked for: complete it later with ad.CompleteLoad() or ad.FailLoad().
  virtual void BeginLoad(Ad& ad) = 0;
  // A loaded ad is to be shown (it no longer reports itself loaded): report opening, earned
  // reward and closed as the showing goes on.
  virtual void BeginShow(Ad& ad) = 0;
  // The ad was destroyed, or its last owner let it go.
  virtual void Forget(Ad& ad) { (void)ad; }
  // Once a frame, with the real frame time, before the dispatcher runs.
  virtual void Tick(float seconds) { (void)seconds; }

  void Tell(std::string_view event, const Ad& ad, std::string_view detail = {}) const {
    if (listener_) listener_(event, ad.format(), ad.adUnitId(), detail);
  }
  GameObject* serviceObject() const { return object_.Get(); }

 private:
  friend class Ad;
  class Runner;
  struct Dispatched {
    std::int64_t frame;
    std::function<void()> action;
  };

  static AdService* current_;
  bool pauseOnBackground_ = false;
  RequestConfiguration configuration_;
  std::deque<Dispatched> dispatched_;
  std::vector<Ad*> ads_;  // every live ad, so they can be cut loose when the service goes
  Listener listener_;
  Handle<GameObject> object_;
};

}  // namespace engine
