// DEPENDENCIES: nothing beyond the standard library.
// LIMITATIONS: cannot keep anything; it records events in memory for tests and the headless driver.
#pragma once

#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"

namespace engine {

class RecordingAnalytics final : public AnalyticsService {
 public:
  struct Event {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
  };

  // The status the dependency check reports (tests make it fail).
  AnalyticsDependencyStatus status = AnalyticsDependencyStatus::Available;
  bool collecting = false;
  std::vector<Event> events;
  std::vector<std::pair<std::string, std::string>> userProperties;

  void CheckAndFixDependencies(std::function<void(AnalyticsDependencyStatus)> done) override { done(status); }
  void SetCollectionEnabled(bool enabled) override { collecting = enabled; }
  void SetUserProperty(std::string_view name, std::string_view value) override {
    userProperties.emplace_back(name, value);
  }
  void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override {
    events.push_back({std::string(name), {parameters.begin(), parameters.end()}});
    Notify(name, parameters);
  }
};

}  // namespace engine
