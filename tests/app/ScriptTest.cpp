// The script reader of the headless run: every action, and bad lines named by file and line.

#include <gtest/gtest.h>

#include <sstream>

#include "app/Script.h"

namespace {

TEST(Script, BadLinesNameTheFileLineAndRule) {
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

TEST(Script, ReadsEveryAction) {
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

}  // namespace
