// The headless run: the repeatability of its trace, errors of a script and of a settings file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Script.h"
#include "app/Program.h"
#include "platform/base/Log.h"

namespace {

std::filesystem::path TempDir() {
  const auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "headless";
  std::filesystem::create_directories(dir);
  return dir;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class HeadlessRun : public ::testing::Test {
 protected:
  int Run(const std::string& script, const std::string& name) {
    const auto dir = TempDir();
    const auto scriptFile = dir / (name + ".txt");
    std::ofstream(scriptFile) << script;
    Options options;
    options.headless = true;
    options.script = scriptFile.string();
    options.trace = (dir / (name + ".jsonl")).string();
    options.seed = 7;
    return RunProgram(options);
  }
  std::string Trace(const std::string& name) { return Read(TempDir() / (name + ".jsonl")); }
};

TEST_F(HeadlessRun, TheSameScriptGivesTheSameTraceAndPlaysARound) {
  const std::string script =
      "seconds 4.2\nframes 30\ndump\npress playBtn\nframes 20\ntap\nseconds 0.6\ntap\nseconds 0.6\ndump\n";
  ASSERT_EQ(Run(script, "a"), 0);
  ASSERT_EQ(Run(script, "b"), 0);
  const std::string trace = Trace("a");
  EXPECT_EQ(trace, Trace("b"));
  for (const char* record : {
           R"({"frame":0,"kind":"scene","name":"splash","index":0})",
           R"("kind":"scene","name":"knifegame","index":1})",
           R"("kind":"phase","value":"Playing"})",
           R"("kind":"log","text":"CurrentState1"})",
           R"("kind":"pref","key":"HIGHESTSTATE","value":1})",
           R"("kind":"sound","name":"button","volume":1.0})",
           R"("kind":"sound","name":"hitTarget","volume":1.0})",
           R"("currentState":1,"highestState":1,"coins":0,"knifeCount":2,"isBoss":false)",
           R"("stateTxt":"Stage 1")",
           R"("playBtn":{"active":true,"clickable":true})",
       })
    EXPECT_NE(trace.find(record), std::string::npos) << record;
}

TEST_F(HeadlessRun, APressOnAMissingButtonIsAnErrorLineAndTheRunGoesOn) {
  EXPECT_EQ(Run("frames 2\npress NoSuchButton\nframes 1\ndump\n", "missing"), 0);
  const std::string trace = Trace("missing");
  EXPECT_NE(trace.find(R"("kind":"error","text":"line 2: no shown, clickable button named 'NoSuchButton'")"),
            std::string::npos);
  EXPECT_NE(trace.find(R"("kind":"state")"), std::string::npos);
}

TEST_F(HeadlessRun, ABadScriptOrSettingsFileStopsWithStatusTwo) {
  EXPECT_EQ(Run("frames 2\nfly away\n", "unknown"), 2);
  const auto dir = TempDir() / "settings";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "knifegame.json") << R"({"knifeUpSpeed": -1})";
  const auto scriptFile = TempDir() / "plain.txt";
  std::ofstream(scriptFile) << "frames 1\n";
  Options options;
  options.headless = true;
  options.script = scriptFile.string();
  options.settingsDir = dir.string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(options), 2);
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("knifegame.json: knifeUpSpeed: must be positive"), std::string::npos) << error;
}

}  // namespace
