// The headless run: the repeatability of its trace, errors of a script and of a settings file.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "app/Program.h"
#include "app/Script.h"
#include "platform/base/Log.h"
#include "support/TestFiles.h"

namespace {

using testfiles::ReadFile;

// Runs the program headless from small scripts written to disk and checks its exit status, its
// trace and what it prints on stderr. Run writes the script, fills the options and calls
// RunProgram; Trace then reads the file that the run of the same name left. Tests that need other
// options fill them by hand and call RunProgram themselves. The files lie in one folder under the
// test build directory that is not emptied between tests, so the names given to runs are what
// keeps their files apart.
std::filesystem::path TempDir() {
  const auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "headless";
  std::filesystem::create_directories(dir);
  return dir;
}

class HeadlessRun : public ::testing::Test {
 protected:
  // Returns the status of RunProgram: in these tests 0 for a script carried out and 2 for one
  // refused. The name becomes a file name, so "a" gives a.txt for the script and a.jsonl for the
  // trace.
  int Run(const std::string& script, const std::string& name, long quitAfterFrames = 0) {
    const auto dir = TempDir();
    const auto scriptFile = dir / (name + ".txt");
    // The stream is a temporary, destroyed at the end of this statement, so the script is flushed
    // and closed before RunProgram opens it. A named stream would still hold the text in its
    // buffer.
    std::ofstream(scriptFile) << script;
    Options options;
    options.headless = true;
    options.script = scriptFile.string();
    options.trace = (dir / (name + ".jsonl")).string();
    // One fixed seed for the runs made here, so that two runs of a script can be compared byte for
    // byte.
    options.seed = 7;
    options.quitAfterFrames = quitAfterFrames;
    return RunProgram(options);
  }
  std::string Trace(const std::string& name) { return ReadFile(TempDir() / (name + ".jsonl")); }
};

// --quit-after ends a run as a player's quit would, once that many frames were shown.
TEST_F(HeadlessRun, QuitAfterEndsTheRunOnceThatManyFramesWereShown) {
  // The splash opens the game at 4 s (frame 241); the dump comes 30 frames later.
  const std::string script = "seconds 4.2\nframes 30\ndump\n";
  // Frame 200 comes before frame 241, so the run must end while the splash still shows, with
  // neither the game scene nor the dump in the trace. An early end is still status 0.
  ASSERT_EQ(Run(script, "quit-early", 200), 0);
  const std::string early = Trace("quit-early");
  EXPECT_EQ(early.find(R"("name":"knifegame")"), std::string::npos) << early;
  EXPECT_EQ(early.find(R"("kind":"state")"), std::string::npos);
  // At the same 60 frames a second, 4.2 s and 30 frames make about 282 frames. A limit of 400 lies
  // beyond that and must not cut the script short.
  ASSERT_EQ(Run(script, "quit-late", 400), 0);
  const std::string late = Trace("quit-late");
  EXPECT_NE(late.find(R"("name":"knifegame")"), std::string::npos);
  EXPECT_NE(late.find(R"("kind":"state")"), std::string::npos);
}

// A safe area is read in the pixels of the screen it is for: a tall phone's is taller than the
// 9:16 reference, and an area off that screen is refused.
TEST_F(HeadlessRun, ASafeAreaIsCheckedOnTheScreenOfItsSize) {
  struct Case {
    // Empty means that no size is given and the options keep their defaults.
    const char* size;
    const char* area;
    int status;
  };
  // The first area, 2280 high, fits a screen of 2400. With no size the same area is refused, as
  // 9:16 gives a width of 1080 only 1920 of height. The last one, at 2500, is too tall even for
  // 2400.
  const Case cases[] = {{"1080x2400", "0,60,1080,2280", 0}, {"", "0,60,1080,2280", 2}, {"1080x2400", "0,0,1080,2500", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.size) + " " + c.area);
    const auto dir = TempDir();
    std::ofstream(dir / "safe.txt") << "seconds 0.5\n";
    Options options;
    options.headless = true;
    options.script = (dir / "safe.txt").string();
    options.trace = (dir / "safe.jsonl").string();
    options.safeArea = c.area;
    if (*c.size) {
      // The options are filled directly instead of being parsed, so the flag has to be set here
      // along with the two numbers.
      options.sizeGiven = true;
      options.width = 1080;
      options.height = 2400;
    }
    EXPECT_EQ(RunProgram(options), c.status);
  }
}

TEST_F(HeadlessRun, TheSameScriptGivesTheSameTraceAndPlaysARound) {
  // The first 4.2 s get past the splash. One dump is taken before the button is pressed and one
  // after two taps, so the trace holds both the menu's state and that of a round in play.
  const std::string script =
      "seconds 4.2\nframes 30\ndump\npress playBtn\nframes 20\ntap\nseconds 0.6\ntap\nseconds 0.6\ndump\n";
  ASSERT_EQ(Run(script, "a"), 0);
  ASSERT_EQ(Run(script, "b"), 0);
  const std::string trace = Trace("a");
  // The whole text is compared, so a single value taken from the real clock or from an unseeded
  // random source would fail here.
  EXPECT_EQ(trace, Trace("b"));
  // Apart from the first, these are pieces of records that leave out the frame number, so a shift
  // in timing does not break them. The splash is the exception: it must come at frame 0.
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

TEST_F(HeadlessRun, ALineThatCannotBeCarriedOutStopsWithStatusTwoNamingIt) {
  // The messages show the clock starting at 2026. 3e11 s is about 9500 years, which passes 9999,
  // and 7e10 s back is about 2200 years, which passes year 1. In a POSIX zone a plus sign means
  // west of Greenwich, so 20:00 in AAA+10 is 06:00 UTC on the next day, in the year 10000.
  const struct {
    const char* name;
    const char* script;
    const char* error;  // after the script's name
  } cases[] = {
      {"unreadable", "frames 2\nfly away\n", ":2: unknown action 'fly'"},
      {"advance past the end", "frames 2\nclock +3e11\n",
       ":2: clock +S: simulated clock: advancing 2026-01-01T00:00:00 UTC by "
       "300000000000.000000 s leaves the years 1 to 9999"},
      {"back before year 1", "clock +-7e10\n",
       ":1: clock +S: simulated clock: advancing 2026-01-01T00:00:00 UTC by "
       "-70000000000.000000 s leaves the years 1 to 9999"},
      {"local time past the end in UTC", "tz AAA+10\nclock set 9999-12-31T20:00:00\n",
       ":2: clock set: simulated clock: local time 9999-12-31T20:00:00 "
       "in AAA+10 lies outside the years 1 to 9999 in UTC"},
  };
  for (const auto& c : cases) {
    // Googletest allows one capture of stderr at a time, so it is started and collected within
    // each pass. The status is checked with EXPECT, as leaving the loop early would keep the
    // capture open.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(c.script, c.name), 2) << c.name;
    const std::string error = testing::internal::GetCapturedStderr();
    // The path is turned into a string before ".txt" is added, which gives "zuzod:
    // <folder>/unreadable.txt:2: unknown action 'fly'". The closing newline makes sure that
    // nothing follows the message on its line.
    const std::string expected = "zuzod: " + (TempDir() / c.name).string() + ".txt" + c.error + "\n";
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
}

TEST_F(HeadlessRun, TheClockStopsAtTheEndOfTheCalendarAndTheGamePlaysOn) {
  // Far east of Greenwich the local time there lies past the end of the calendar.
  ASSERT_EQ(Run("clock set 9999-12-31T23:59:55\nseconds 4.2\ntz UTC-14\nseconds 3\npress playBtn\nseconds 1\n"
                "tap\nseconds 1\ndump\n",
                "end"),
            0);
  const std::string trace = Trace("end");
  const std::string stop =
      R"("kind":"log","text":"simulated clock: 9999-12-31T23:59:59 UTC is the end of the calendar; the clock stops there"})";
  const std::size_t first = trace.find(stop);
  // This must be an ASSERT: npos + 1 wraps round to 0, and the second search would start from the
  // beginning as if a first match existed.
  ASSERT_NE(first, std::string::npos) << trace;
  EXPECT_EQ(trace.find(stop, first + 1), std::string::npos) << "said once";
  EXPECT_NE(trace.find(R"("kind":"state","scene":"knifegame","phase":"Playing")"), std::string::npos);
}

TEST_F(HeadlessRun, ABadScriptOrSettingsFileStopsWithStatusTwo) {
  EXPECT_EQ(Run("frames 2\nfly away\n", "unknown"), 2);
  const auto dir = TempDir() / "settings";
  std::filesystem::create_directories(dir);
  // Valid JSON with a value out of range, so the refusal comes from the check of the value and not
  // from reading the file.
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
  // The message has to name both the file and the key, since a settings folder may hold more than
  // one file.
  EXPECT_NE(error.find("knifegame.json: knifeUpSpeed: must be positive"), std::string::npos) << error;
}

TEST_F(HeadlessRun, AScriptOrDataFolderThatIsNotAFolderOrFileStopsWithStatusTwo) {
  const auto dir = TempDir() / "paths";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "plain.txt") << "frames 1\n";
  std::ofstream(dir / "a-file") << "not a folder";
  const struct {
    const char* name;
    std::filesystem::path script;
    std::filesystem::path dataDir;
    std::string error;
  } cases[] = {
      {"a folder as the script", dir, "", "zuzod: " + dir.string() + ": is a folder, not a file\n"},
      {"a file as the data folder", dir / "plain.txt", dir / "a-file",
       "zuzod: --data-dir: '" + (dir / "a-file").string() + "' is not a folder\n"},
      {"a data folder under a file", dir / "plain.txt", dir / "a-file" / "saves",
       "zuzod: --data-dir: '" + (dir / "a-file" / "saves").string() + "' lies under '" + (dir / "a-file").string() +
           "', which is not a folder\n"},
  };
  for (const auto& c : cases) {
    Options options;
    options.headless = true;
    options.script = c.script.string();
    options.dataDir = c.dataDir.string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunProgram(options), 2) << c.name;
    // Here all of stderr is compared, not a part of it, so the run may print this one line and
    // nothing else.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.error) << c.name;
  }
  // A refused data folder must leave the file in its place untouched.
  EXPECT_EQ(ReadFile(dir / "a-file"), "not a folder");
}

// A trace that could not be written whole must not pass for one: a full disk ends the run
// with status 2 once the game has played its script.
TEST_F(HeadlessRun, ATraceThatCannotBeWrittenWholeStopsWithStatusTwo) {
  const auto dir = TempDir() / "traces";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "plain.txt") << "frames 3\n";
  // The two cases fail at different moments. A folder cannot be opened for writing at all, while
  // /dev/full opens normally and then fails writes as a full disk does, which buffered output may
  // notice only when it is flushed.
  const struct {
    std::filesystem::path trace;
    std::string error;
  } cases[] = {
      {dir, "zuzod: --trace: cannot write '" + dir.string() + "'\n"},
      {"/dev/full", "zuzod: --trace: writing '/dev/full' failed; the trace is incomplete\n"},
  };
  for (const auto& c : cases) {
    if (!std::filesystem::exists(c.trace)) continue;  // a machine without /dev/full
    Options options;
    options.headless = true;
    options.script = (dir / "plain.txt").string();
    options.trace = c.trace.string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunProgram(options), 2) << c.trace;
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
