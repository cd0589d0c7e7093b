// DEPENDENCIES: the C++ standard library and nlohmann-json; writes one JSON line per event.
// LIMITATIONS: cannot send anything anywhere; it is a local log that a player or developer can read.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/analytics/Analytics.h"

namespace engine {

// Appends every event and user property to `analytics.jsonl` in the given directory, e.g.
// {"event":"level_success","params":[["level_name","ImpossibleLevelCompleteEvent 3"],...]}.
// Nothing is written while collection is off. A log that cannot be opened or written is
// reported once in the debug log; the game carries on.
class FileAnalytics final : public AnalyticsService {
 public:
  explicit FileAnalytics(const std::filesystem::path& directory);

  void CheckAndFixDependencies(std::function<void(AnalyticsDependencyStatus)> done) override;
  void SetCollectionEnabled(bool enabled) override { collecting_ = enabled; }
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;

  const std::filesystem::path& path() const { return path_; }

 private:
  void Write(const std::string& line);

  std::filesystem::path path_;
  std::ofstream out_;
  bool collecting_ = false;
  bool reportedFailure_ = false;
};

}  // namespace engine
