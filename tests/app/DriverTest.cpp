// The headless driver: its script language and the repeatability of its trace.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Script.h"
#include "app/Program.h"
#include "platform/base/Log.h"

namespace {

// Runs scripts against the parser alone and against the whole program inside the test process. The
// fixture's Run writes the script to a file, starts RunProgram headless with a trace file and a
// fixed seed, and returns the exit status; Trace reads that file afterwards, so it needs a Run of
// the same name first. All tests share one folder, and the names keep their files apart. Most
// checks look for fragments of JSON in the trace.
std::filesystem::path TempDir() {
  const auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "driver";
  std::filesystem::create_directories(dir);
  return dir;
}

// A file that cannot be opened gives an empty string, so a missing trace shows up as a record that
// was not found.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DriverScript, BadLinesNameTheFileLineAndRule) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"frames x", "run.txt:2: frames needs a whole number, not 'x'"},
      {"frames 1.5", "run.txt:2: frames needs a whole number of 0 or more"},
      {"seconds -1", "run.txt:2: seconds must not be negative"},
      {"tap 10", "run.txt:2: expected 'tap' or 'tap X Y'"},
      {"press", "run.txt:2: expected 'press NAME'"},
      {"network maybe", "run.txt:2: expected 'network on' or 'network off'"},
      {"clock 5", "run.txt:2: expected 'clock +S' or 'clock set YYYY-MM-DDTHH:MM:SS'"},
      {"jump 3", "run.txt:2: unknown action 'jump'"},
  };
  // A good line with a trailing comment goes first, so the expected line number 2 also proves that
  // lines are counted. The failure inside the try does not end the loop, and the remaining cases
  // still run.
  for (const auto& c : cases) {
    std::istringstream in(std::string("frames 1 # fine\n") + c.line + "\n");
    try {
      ParseScript(in, "run.txt");
      ADD_FAILURE() << c.line << " was accepted";
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << c.line;
    }
  }
}

TEST(DriverScript, ReadsEveryAction) {
  std::istringstream in(
      "# a comment\n\nframes 3\nseconds 0.5\ntap\ntap 100 200\npress playBtn\nback\nclock +60\n"
      "clock set 2027-01-01T12:00:00\ntz CET-1CEST,M3.5.0,M10.5.0/3\nnetwork off\nscreenshot a.png\ndump\nquit\n");
  const auto actions = ParseScript(in, "all.txt");
  ASSERT_EQ(actions.size(), 13u);
  EXPECT_EQ(actions[0].line, 3);
  EXPECT_EQ(actions[3].x, 100.0f);
  EXPECT_EQ(actions[3].y, 200.0f);
  EXPECT_EQ(actions[4].text, "playBtn");
  EXPECT_EQ(actions[6].number, 60.0);
  EXPECT_EQ(actions[8].text, "CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_TRUE(ScriptTakesScreenshots(actions));
}

class DriverRun : public ::testing::Test {
 protected:
  // The temporary stream is closed at the end of its statement, so the script is complete on disk
  // before the program opens it. The constant seed is what lets two runs be compared.
  int Run(const std::string& script, const std::string& name) {
    const auto dir = TempDir();
    const auto scriptFile = dir / (name + ".txt");
    std::ofstream(scriptFile) << script;
    Options options;
    options.headless = true;
    options.script = scriptFile.string();
    options.trace = (dir / (name + ".jsonl")).string();
    options.seed = 7;
    return RunProgram(options, "zuzod");
  }
  std::string Trace(const std::string& name) { return Read(TempDir() / (name + ".jsonl")); }
};

TEST_F(DriverRun, TheSameScriptGivesTheSameTraceAndPlaysARound) {
  // The 4.2 seconds and 30 frames carry the run past the splash to the first dump; then the button
  // starts a round and two taps are made, 0.6 seconds apart.
  const std::string script =
      "seconds 4.2\nframes 30\ndump\npress playBtn\nframes 20\ntap\nseconds 0.6\ntap\nseconds 0.6\ndump\n";
  ASSERT_EQ(Run(script, "a"), 0);
  ASSERT_EQ(Run(script, "b"), 0);
  const std::string trace = Trace("a");
  // The whole text is compared, so a value taken from the real clock or left over from the first
  // run in this process would show.
  EXPECT_EQ(trace, Trace("b"));
  // The fragments may appear in any order. The first is tied to frame 0; the others leave the
  // frame number out, so a small shift in timing does not break them.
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

TEST_F(DriverRun, APressOnAMissingButtonIsAnErrorLineAndTheRunGoesOn) {
  // The failed press does not change the exit status; it is reported in the trace with its script
  // line, 2.
  EXPECT_EQ(Run("frames 2\npress NoSuchButton\nframes 1\ndump\n", "missing"), 0);
  const std::string trace = Trace("missing");
  EXPECT_NE(trace.find(R"("kind":"error","text":"line 2: no shown, clickable button named 'NoSuchButton'")"),
            std::string::npos);
  // The dump stands after the failed press, so its state record shows that the script went on.
  EXPECT_NE(trace.find(R"("kind":"state")"), std::string::npos);
}

TEST_F(DriverRun, ABadScriptOrSettingsFileStopsWithStatusTwo) {
  EXPECT_EQ(Run("frames 2\nfly away\n", "unknown"), 2);
  const auto dir = TempDir() / "settings";
  std::filesystem::create_directories(dir);
  // The file is well-formed JSON, so it is the range of the value that gets refused. It lies in a
  // folder of its own, which is passed in this run alone.
  std::ofstream(dir / "knifegame.json") << R"({"knifeUpSpeed": -1})";
  const auto scriptFile = TempDir() / "plain.txt";
  std::ofstream(scriptFile) << "frames 1\n";
  Options options;
  options.headless = true;
  options.script = scriptFile.string();
  options.settingsDir = dir.string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(options, "zuzod"), 2);
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("knifegame.json: knifeUpSpeed: must be positive"), std::string::npos) << error;
}

}  // namespace
