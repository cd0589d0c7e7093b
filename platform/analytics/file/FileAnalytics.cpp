/*
 * Turns events and user properties into JSON objects and appends them, one per line, through
 * Write. Collection starts switched off, so nothing reaches the disk until
 * SetCollectionEnabled(true).
 */
#include "platform/analytics/file/FileAnalytics.h"

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"

namespace engine {
namespace {

nlohmann::json ToJson(const AnalyticsValue& value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

}  // namespace

FileAnalytics::FileAnalytics(const std::filesystem::path& directory) : path_(directory / "analytics.jsonl") {}

void FileAnalytics::CheckAndFixDependencies(std::function<void(AnalyticsDependencyStatus)> done) {
  // A local log needs nothing else; it is available whenever its folder can be written.
  done(AnalyticsDependencyStatus::Available);
}

void FileAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  if (!collecting_) return;
  nlohmann::json line = {{"userProperty", name}, {"value", value}};
  Write(line.dump());
}

void FileAnalytics::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
  // The listener is told before the collection check, so it hears events even while nothing is
  // written.
  Notify(name, parameters);
  if (!collecting_) return;
  nlohmann::json params = nlohmann::json::array();
  // A list rather than an object, which keeps the order given and any repeated name: level 3
  // becomes ["level",3].
  for (const auto& p : parameters) params.push_back({p.name, ToJson(p.value)});
  nlohmann::json line = {{"event", name}, {"params", params}};
  Write(line.dump());
}

void FileAnalytics::Write(const std::string& line) {
  // Opened at the first write, and tried again at each later one while opening fails; the warning
  // below is still given once.
  if (!out_.is_open()) out_.open(path_, std::ios::app);
  if (out_.is_open()) {
    out_ << line << '\n';
    // Flushed per line so that events already logged survive a crash of the game.
    out_.flush();
  }
  if (!out_ && !reportedFailure_) {
    reportedFailure_ = true;
    LogWarning("analytics: cannot write the event log " + path_.string() + "; events are not kept");
  }
}

}  // namespace engine
