// DEPENDENCIES: nothing beyond the standard library.
// LIMITATIONS: cannot keep anything; it records events in memory for tests and the headless driver.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"

namespace engine {

// Keeps what the game sent, for tests to read and the headless trace to stream: every event
// up to kKeptEvents, past that the most recent ones (the older half is let go each time the
// record fills), so a long headless run stays within its memory. Both lists are reserved at
// the start, so they never move to bigger blocks as a run goes on.
class RecordingAnalytics final : public AnalyticsService {
 public:
  static constexpr std::size_t kKeptEvents = 256;

  RecordingAnalytics() {
    events.reserve(kKeptEvents);
    userProperties.reserve(kKeptEvents);
  }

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
    if (userProperties.size() == kKeptEvents)
      userProperties.erase(userProperties.begin(), userProperties.begin() + kKeptEvents / 2);
    userProperties.emplace_back(name, value);
  }
  void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override {
    if (events.size() == kKeptEvents) events.erase(events.begin(), events.begin() + kKeptEvents / 2);
    events.push_back({std::string(name), {parameters.begin(), parameters.end()}});
    Notify(name, parameters);
  }
};

}  // namespace engine
