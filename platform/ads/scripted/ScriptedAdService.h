#pragma once
// DEPENDENCIES: none beyond the ad service's own frame (a running Engine).
// LIMITATIONS: nothing is drawn and nothing happens by itself: loads, showings and rewards
// complete when the test says so (or at once, with autoFill).
//
// The advertising service for tests: it records what was asked of it (the SDK-wide settings,
// every load with its format, ad unit id and request, every showing) and completes loads and
// showings on command. Notifications still go through the dispatcher, as with every service.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdService.h"

namespace engine {

class ScriptedAdService final : public AdService {
 public:
  struct Load {
    AdFormat format;
    std::string adUnitId;
    AdRequest request;
  };

  // When set, every load is answered as it is asked: filled (true) or failed (false).
  std::optional<bool> autoFill;

  void Initialize(std::function<void(const InitializationStatus&)> done) override;
  // Tells the initialisation callback (held until now).
  void CompleteInitialization();
  int initializeCalls() const { return initializeCalls_; }

  const std::vector<Load>& loads() const { return loads_; }
  const std::vector<AdFormat>& shows() const { return shows_; }
  // Ads whose load waits for an answer.
  std::size_t PendingLoads() const { return pending_.size(); }
  // Answers every waiting load of `format` (all formats when not given).
  void FillLoads(std::optional<AdFormat> format = std::nullopt);
  void FailLoads(std::optional<AdFormat> format = std::nullopt, const std::string& reason = "no fill");

  // The ad now showing, or null; what the player does with it.
  Ad* Showing() const { return showing_.get(); }
  void EarnReward();
  void Close();

 protected:
  void BeginLoad(Ad& ad) override;
  void BeginShow(Ad& ad) override;
  void Forget(Ad& ad) override;

 private:
  void Answer(std::optional<AdFormat> format, bool fill, const std::string& reason);

  std::function<void(const InitializationStatus&)> initDone_;
  int initializeCalls_ = 0;
  std::vector<Load> loads_;
  std::vector<AdFormat> shows_;
  std::vector<std::shared_ptr<Ad>> pending_;
  std::shared_ptr<Ad> showing_;
};

}  // namespace engine
