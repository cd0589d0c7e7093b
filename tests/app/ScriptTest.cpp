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
      {"clock 5", "run.txt:2: expected 'clock +S', 'clock set YYYY-MM-DDTHH:MM:SS' or 'clock utc TICKS'"},
      {"pointer left 1 2", "run.txt:2: expected 'pointer down|move|up X Y'"},
      {"pause maybe", "run.txt:2: expected 'pause on' or 'pause off'"},
      {"ticks -4", "run.txt:2: ticks must lie between 0 and 4294967295"},
      {"frame 11", "run.txt:2: frame needs seconds between 0 and 10"},
      {"pref k int 1", "run.txt:2: pref sets what the game starts with: it must come before the first frame"},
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

TEST(Script, ReadsTheActionsOfARecording) {
  std::istringstream in(
      "pref knife_COINS int 42\npref note text a%20b%23c%0A\ntz UTC0\nticks 4294967295\nclock utc 639028224000000000\n"
      "pointer down 10.5 20\npointer move 11 21\npointer up 12 22\nframe 0.0171\npause on\nframe 0.5\n");
  const auto a = ParseScript(in, "rec.txt");
  ASSERT_EQ(a.size(), 11u);
  EXPECT_EQ(a[0].kind, ScriptAction::Kind::Pref);
  EXPECT_EQ(a[0].text, "knife_COINS");
  EXPECT_EQ(a[0].whole, 42);
  EXPECT_EQ(a[1].value, "a b#c\n") << "percent-encoded, so a text may hold anything";
  EXPECT_EQ(a[3].whole, 4294967295LL);
  EXPECT_EQ(a[4].whole, 639028224000000000LL);
  EXPECT_EQ(a[5].text, "down");
  EXPECT_EQ(a[5].x, 10.5f);
  EXPECT_EQ(a[7].text, "up");
  EXPECT_EQ(a[8].kind, ScriptAction::Kind::Frame);
  EXPECT_DOUBLE_EQ(a[8].number, 0.0171);
  EXPECT_EQ(a[9].text, "on");
}

TEST(Script, BadSavedValuesAreNamed) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"pref k int x", "rec.txt:1: pref int needs a whole number, not 'x'"},
      {"pref k int 2147483648", "rec.txt:1: pref int must fit in 32 bits"},
      {"pref k text a%2", "rec.txt:1: '%' must be followed by two hexadecimal digits"},
      {"pref k text a%zz", "rec.txt:1: '%' must be followed by two hexadecimal digits"},
      {"pref k real 1", "rec.txt:1: expected 'pref KEY int N' or 'pref KEY text VALUE'"},
  };
  for (const auto& c : cases) {
    std::istringstream in(std::string(c.line) + "\n");
    try {
      ParseScript(in, "rec.txt");
      ADD_FAILURE() << c.line << " was accepted";
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << c.line;
    }
  }
}

TEST(Script, PercentEncodingRoundTrips) {
  const std::string text = std::string("Grap\nGift # 100% ") + '\0' + "\xff";
  const std::string encoded = PercentEncode(text);
  EXPECT_EQ(encoded.find_first_of(" #\n"), std::string::npos);
  EXPECT_EQ(PercentDecode(encoded, "here"), text);
}

}  // namespace
