// The analytics event log on disk: what is written while collection is on, appending across
// runs, and a log that cannot be written.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/analytics/file/FileAnalytics.h"
#include "platform/base/Log.h"

namespace {

using engine::AnalyticsParameter;
using engine::FileAnalytics;

// Empties the folder before handing it out. The log appends to a file it finds, so lines left by
// an earlier run of the tests would otherwise be counted.
std::filesystem::path FreshDir(const std::string& name) {
  const auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "file_analytics" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Returns the lines without their line ends; a file that cannot be opened gives an empty list.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FileAnalytics, WritesEventsAndPropertiesOnlyWhileCollectingAndAppendsAcrossRuns) {
  const auto dir = FreshDir("collect");
  // Has one value of each kind, a text, a whole number and a fraction, which the log must write as
  // a quoted text, 2 and 0.5.
  const std::vector<AnalyticsParameter> params = {
      {"level_name", std::string("ImpossibleLevelCompleteEvent 3")}, {"attempts", std::int64_t{2}}, {"score", 0.5}};
  {
    // Collection has not been turned on yet, so the two calls that follow also show that a new log
    // starts with it off.
    FileAnalytics log(dir);
    log.LogEvent("before", params);
    log.SetUserProperty("sign_up_method", "before");
    log.SetCollectionEnabled(true);
    log.LogEvent("level_success", params);
    log.SetUserProperty("sign_up_method", "Google");
    log.SetCollectionEnabled(false);
    log.LogEvent("after", {});
  }
  {
    // The first log is gone by now, and this one opens the same file. It has to turn collection on
    // for itself.
    FileAnalytics again(dir);
    again.SetCollectionEnabled(true);
    again.LogEvent("next_run", {});
  }
  // Parameters are written as a list of pairs, which keeps the order they were given in. Nothing
  // named "before" or "after" may appear.
  EXPECT_EQ(
      Lines(dir / "analytics.jsonl"),
      (std::vector<std::string>{
          R"({"event":"level_success","params":[["level_name","ImpossibleLevelCompleteEvent 3"],["attempts",2],["score",0.5]]})",
          R"({"userProperty":"sign_up_method","value":"Google"})", R"({"event":"next_run","params":[]})"}));
}

TEST(FileAnalytics, AnUnwritableLogIsReportedOnceAndListenersStillHearEvents) {
  const auto dir = FreshDir("unwritable");
  std::filesystem::create_directories(dir / "analytics.jsonl");  // a folder where the file should be
  std::vector<std::string> logs;
  // Keeps the expected warning off the console; the sink below still receives it.
  engine::SetStderrLogging(false);
  const int sink = engine::AddLogSink([&](engine::LogLevel, std::string_view line) { logs.emplace_back(line); });
  int heard = 0;
  {
    FileAnalytics log(dir);
    log.SetListener([&](std::string_view, std::span<const AnalyticsParameter>) { ++heard; });
    log.SetCollectionEnabled(true);
    log.LogEvent("one", {});
    // The second event meets the same unwritable log, which is what shows that the warning is not
    // repeated.
    log.LogEvent("two", {});
  }
  // The sink writes into the local list, so it must be removed before that list goes.
  engine::RemoveLogSink(sink);
  engine::SetStderrLogging(true);
  EXPECT_EQ(heard, 2);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("cannot write the event log"), std::string::npos) << logs[0];
}

}  // namespace
