/*
 * Records what is asked of the service and parks each load and showing until the test decides how
 * it ends. With autoFill set, BeginLoad answers on the spot; otherwise the ad waits in pending_
 * until FillLoads or FailLoads sends it through Answer. BeginShow puts the ad in showing_, where
 * EarnReward and Close act on it.
 */
#include "platform/ads/scripted/ScriptedAdService.h"

#include <algorithm>

namespace engine {

void ScriptedAdService::Initialize(std::function<void(const InitializationStatus&)> done) {
  ++initializeCalls_;
  initDone_ = std::move(done);
}

void ScriptedAdService::CompleteInitialization() {
  // Does nothing before Initialize or on a second call, because the callback is cleared once it is
  // taken.
  if (!initDone_) return;
  auto done = std::move(initDone_);
  initDone_ = nullptr;
  RunOnMainThread([done = std::move(done)] { done(InitializationStatus{}); });
}

void ScriptedAdService::BeginLoad(Ad& ad) {
  loads_.push_back({ad.format(), ad.adUnitId(), ad.request()});
  if (autoFill) {
    if (*autoFill)
      ad.CompleteLoad();
    else
      ad.FailLoad(AdError{"no fill"});
    return;
  }
  pending_.push_back(ad.shared_from_this());
}

void ScriptedAdService::Answer(std::optional<AdFormat> format, bool fill, const std::string& reason) {
  // Matching ads leave pending_ before the first is answered, so a load begun or forgotten during
  // the answers cannot disturb the loop.
  std::vector<std::shared_ptr<Ad>> answered;
  std::erase_if(pending_, [&](const std::shared_ptr<Ad>& ad) {
    if (format && ad->format() != *format) return false;
    answered.push_back(ad);
    return true;
  });
  for (const auto& ad : answered) {
    if (fill)
      ad->CompleteLoad();
    else
      ad->FailLoad(AdError{reason});
  }
}

void ScriptedAdService::FillLoads(std::optional<AdFormat> format) { Answer(format, true, {}); }

void ScriptedAdService::FailLoads(std::optional<AdFormat> format, const std::string& reason) {
  Answer(format, false, reason);
}

void ScriptedAdService::BeginShow(Ad& ad) {
  shows_.push_back(ad.format());
  showing_ = ad.shared_from_this();
  ad.ReportOpening();
}

void ScriptedAdService::EarnReward() {
  if (showing_) showing_->ReportEarnedReward(Reward{});
}

void ScriptedAdService::Close() {
  if (!showing_) return;
  // Emptied before the report, so Showing() is already null when the ad hears it was closed; the
  // local pointer keeps the ad alive meanwhile.
  std::shared_ptr<Ad> ad = std::move(showing_);
  ad->ReportClosed();
}

void ScriptedAdService::Forget(Ad& ad) {
  std::erase_if(pending_, [&](const std::shared_ptr<Ad>& p) { return p.get() == &ad; });
}

}  // namespace engine
