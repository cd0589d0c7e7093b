// The script reader of the headless run: every action, and bad lines named by file, line and rule.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

#include "app/Script.h"
#include "platform/device/TimeZone.h"

namespace {

// Hands script text to the parser through a string stream and compares either the actions it
// returns or the exact message it throws. ErrorOf makes both outcomes a string, the error's text
// or "accepted", so a table can hold good and bad scripts side by side; an exception of another
// type passes through and fails the test. The name given to the parser is used for no file here
// and only shows up in messages. Real paths appear in the one test of LoadScript, which checks the
// kind of file before its content matters.
std::string ErrorOf(const std::string& script, float frameTime = kDefaultFrameTime) {
  std::istringstream in(script);
  try {
    ParseScript(in, "run.txt", frameTime);
  } catch (const ScriptError& e) {
    return e.what();
  }
  return "accepted";
}

// The messages also fix the order of the checks. "frames 1e18" is a whole number and fails only on
// the limit, while 1.5 and -1 fail the rule for whole numbers and "inf" is not taken as a number
// at all. A maintainer who reorders the checks will change which message a line gets.
TEST(Script, BadLinesNameTheFileLineAndRule) {
  // Some numbers worked out: 1e9 seconds at 60 frames a second are 6e10 frames, and the years 1 to
  // 9999 span 3652059 days of 86400 s, about 3.15538e+11 s. Seconds are quoted as typed ('1e9'),
  // but tap coordinates are printed from the parsed value, so 1e40 comes back as 1e+40.
  const struct {
    // A std::string and not a C string, because one case holds a NUL byte: the length 8 keeps the
    // text after it, which would be cut off otherwise.
    std::string line;
    // Control bytes are expected as visible escapes such as \x1b, so a message cannot drive the
    // terminal, while valid UTF-8 stays readable. Quoted text is cut at 80 characters and ends in
    // three dots.
    std::string error;
  } cases[] = {
      {"frames x", "run.txt:2: frames needs a whole number, not 'x'"},
      {"frames 1.5", "run.txt:2: frames needs a whole number of 0 or more"},
      {"frames -1", "run.txt:2: frames needs a whole number of 0 or more"},
      {"frames inf", "run.txt:2: frames needs a whole number, not 'inf'"},
      {"frames 1e18", "run.txt:2: frames '1e18' is more than the 1000000000 frames a script may run"},
      {"seconds -1", "run.txt:2: seconds must not be negative"},
      {"seconds nan", "run.txt:2: seconds needs a number, not 'nan'"},
      {"seconds inf", "run.txt:2: seconds needs a number, not 'inf'"},
      {"seconds 1e9",
       "run.txt:2: seconds '1e9' takes 6e+10 frames of 0.0166667 s; a script may run at most "
       "1000000000 frames"},
      {"seconds", "run.txt:2: expected 'seconds S'"},
      {"tap 10", "run.txt:2: expected 'tap' or 'tap X Y'"},
      {"tap 1 2 3", "run.txt:2: expected 'tap' or 'tap X Y'"},
      {"tap nan 5", "run.txt:2: tap X needs a number, not 'nan'"},
      {"tap 5 1e40", "run.txt:2: tap 5 1e+40 lies off the 1080 x 1920 screen"},
      {"tap 5 y", "run.txt:2: tap Y needs a number, not 'y'"},
      {"tap 1081 5", "run.txt:2: tap 1081 5 lies off the 1080 x 1920 screen"},
      {"tap 5 -1", "run.txt:2: tap 5 -1 lies off the 1080 x 1920 screen"},
      {"press", "run.txt:2: expected 'press NAME' or 'press knife:NAME'"},
      {"press two buttons", "run.txt:2: expected 'press NAME' or 'press knife:NAME'"},
      {"press knife:", "run.txt:2: expected 'press NAME' or 'press knife:NAME'"},
      {"back now", "run.txt:2: expected 'back'"},
      {"network maybe", "run.txt:2: expected 'network on' or 'network off'"},
      {"clock 5", "run.txt:2: expected 'clock +S', 'clock set YYYY-MM-DDTHH:MM:SS' or 'clock utc TICKS'"},
      {"clock utc -1", "run.txt:2: clock utc must lie within the years 1 to 9999"},
      {"pointer left 1 2", "run.txt:2: expected 'pointer down|move|up X Y [mouse|touch]'"},
      {"pointer down 1 2 pen", "run.txt:2: expected 'pointer down|move|up X Y [mouse|touch]'"},
      {"pointer down 1e39 5", "run.txt:2: a pointer lies within 1e+06 pixels of the screen's corner"},
      {"seconds 1e-400", "run.txt:2: seconds needs a number, not '1e-400'"},
      {"input", "run.txt:2: expected 'input ACTION DEVICE', 'input back' or 'input wheel N'"},
      {"input submit", "run.txt:2: expected 'input ACTION DEVICE', 'input back' or 'input wheel N'"},
      {"input back keyboard", "run.txt:2: expected 'input ACTION DEVICE', 'input back' or 'input wheel N'"},
      {"input jump keyboard",
       "run.txt:2: input 'jump' is none of submit, cancel, up, down, left, right, next, previous, pause, back, wheel"},
      {"input submit joystick", "run.txt:2: input device 'joystick' is none of keyboard, controller, mouse, touch"},
      {"input wheel inf", "run.txt:2: input wheel needs a number of notches, not 'inf'"},
      {"input wheel 2e6", "run.txt:2: input wheel turns at most 1000000 notches a frame"},
      {"pointer down 1 nan", "run.txt:2: pointer Y needs a number, not 'nan'"},
      {"pause maybe", "run.txt:2: expected 'pause on' or 'pause off'"},
      {"ticks -4", "run.txt:2: ticks must lie between 0 and 4294967295"},
      {"frame 11", "run.txt:2: frame needs seconds between 0 and 10"},
      {"pref k int 1", "run.txt:2: pref sets what the game starts with: it must come before the first frame"},
      {"clock +inf", "run.txt:2: clock +S needs a number of seconds, not 'inf'"},
      {"clock +nan", "run.txt:2: clock +S needs a number of seconds, not 'nan'"},
      {"clock +", "run.txt:2: clock +S needs a number of seconds, not ''"},
      {"clock +1e12", "run.txt:2: clock '+1e12' moves further than the years 1 to 9999 reach (3.15538e+11 s)"},
      {"clock set 2027-13-01T00:00:00",
       "run.txt:2: clock set: date-time \"2027-13-01T00:00:00\": date-time month 13: must be 1 to 12"},
      {"clock set 10000-01-01T00:00:00",
       "run.txt:2: clock set: date-time \"10000-01-01T00:00:00\": expected the form YYYY-MM-DDTHH:MM:SS (19 "
       "characters), got 20"},
      {"clock set 2027-02-29T00:00:00",
       "run.txt:2: clock set: date-time \"2027-02-29T00:00:00\": date-time day 29: 2027-02 has no such day"},
      {"tz Mars/Olympus",
       "run.txt:2: tz: time zone \"Mars/Olympus\": not a zone in " + engine::ZoneInfoDirectory() +
           ", nor a POSIX TZ string like \"CET-1CEST,M3.5.0,M10.5.0/3\" (at character 5: expected an offset such "
           "as \"5\", \"-1\" or \"-5:45\")"},
      {"jump 3", "run.txt:2: unknown action 'jump'"},
      {"dump everything", "run.txt:2: expected 'dump'"},
      {"quit\x1b[2J", "run.txt:2: unknown action 'quit\\x1b[2J'"},
      {std::string("fr\0mes 1", 8), "run.txt:2: unknown action 'fr\\x00mes'"},
      {"press \xff\xfe", "accepted"},  // a name that is no UTF-8 is only a button that is not there
      {"fr\xc3\xa9mes 1", "run.txt:2: unknown action 'fr\xc3\xa9mes'"},
      {std::string(100, 'x'), "run.txt:2: unknown action '" + std::string(80, 'x') + "...'"},
  };
  // Each case is the second line, after a frame and a comment, so the errors say run.txt:2. That
  // first frame is also what makes the otherwise good "pref k int 1" come too late.
  for (const auto& c : cases) EXPECT_EQ(ErrorOf("frames 1 # fine\n" + c.line + "\n"), c.error) << c.line;
}

// What an editor or another build may write: a byte-order mark before the first line, and a
// number so small it only has a subnormal form, read the same on every build.
TEST(Script, AByteOrderMarkAndASubnormalNumberAreRead) {
  // The mark stands in a literal of its own because a hex escape takes as many hex digits as
  // follow: joined to "frames", \xBF would swallow the f.
  std::istringstream in(
      "\xEF\xBB\xBF"
      "frames 2\nframe 1e-320\n");
  const std::vector<ScriptAction> actions = ParseScript(in, "run.txt", kDefaultFrameTime);
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].kind, ScriptAction::Kind::Frames);
  // 1e-320 is below the smallest normal double, about 2.2e-308, but still not zero. The exact
  // comparison would catch a reader that flushes it to 0; 1e-400 above has no such form and is
  // refused.
  EXPECT_EQ(actions[1].number, 1e-320);
}

// The limit counts the frames of the whole script, not of one line. A tap costs 2 frames, so
// 999999998 + 2 just reaches 1000000000; the "back" after it costs 1 more and is the line that
// gets the blame.
TEST(Script, TheWholeScriptStaysWithinItsFrames) {
  // Two lines of 1e7 seconds are 600000000 frames each: either fits alone, together they make
  // 1200000000. At the shortest frame, 1000001 s are 1000001000 frames, too many for a single
  // line, though six digits print that as 1e+09.
  const struct {
    const char* name;
    std::string script;
    float frameTime;
    const char* error;
  } cases[] = {
      {"the limit itself", "frames 999999998\ntap\n", kDefaultFrameTime, "accepted"},
      {"one frame over", "frames 999999998\ntap\nback\n", kDefaultFrameTime,
       "run.txt:3: the script runs more than 1000000000 frames in all"},
      {"seconds add up", "seconds 1e7\nseconds 1e7\n", kDefaultFrameTime,
       "run.txt:2: the script runs more than 1000000000 frames in all"},
      {"seconds at the shortest frame", "seconds 1000001\n", kMinFrameTime,
       "run.txt:1: seconds '1000001' takes 1e+09 frames of 0.001 s; a script may run at most 1000000000 frames"},
      {"a press takes two frames", "frames 999999999\npress playBtn\n", kDefaultFrameTime,
       "run.txt:2: the script runs more than 1000000000 frames in all"},
      {"lines that run no frame do not count", "frames 1000000000\ndump\nclock +5\nscreenshot a.png\n",
       kDefaultFrameTime, "accepted"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.script, c.frameTime), c.error) << c.name;
}

TEST(Script, LongLinesAndLongScriptsAreRefusedWithoutKeepingThem) {
  // "press " takes 6 bytes, so this line is exactly as long as allowed and the next one is 6 bytes
  // too long.
  EXPECT_EQ(ErrorOf("frames 1\npress " + std::string(kMaxScriptLineBytes - 6, 'a') + "\n"), "accepted");
  const std::string line = "press " + std::string(kMaxScriptLineBytes, 'a');
  // The quoted start is 80 characters: the 6 of "press " and 74 of the name.
  EXPECT_EQ(ErrorOf("frames 1\n" + line + "\nframes 1\n"),
            "run.txt:2: the line is longer than 4096 bytes: 'press " + std::string(74, 'a') + "...'");
  // Filled with "dump" because it runs no frame, so the limit on frames cannot be met before the
  // one on bytes.
  std::string many;
  while (many.size() <= kMaxScriptBytes) many += "dump # and a comment to fill the line up\n";
  const int lines = static_cast<int>(kMaxScriptBytes / 41) + 1;
  EXPECT_EQ(ErrorOf(many), "run.txt:" + std::to_string(lines) + ": the script is longer than 8388608 bytes");
}

TEST(Script, AKnifesNameMayHoldSpaces) {
  std::istringstream in("press knife:Candy  Cane\npress knife:TANTO\n");
  const auto actions = ParseScript(in, "knives.txt");
  ASSERT_EQ(actions.size(), 2u);
  // The two spaces in the script come back as one: the name is put together again from separate
  // words.
  EXPECT_EQ(actions[0].text, "knife:Candy Cane");
  EXPECT_EQ(actions[1].text, "knife:TANTO");
}

TEST(Script, ReadsEveryAction) {
  // The text mixes in what the reader has to tolerate: a comment, a blank line, tabs between
  // words, a carriage return before the newline, a comment after an action and a last line with no
  // newline. Lines after "quit" are still read.
  std::istringstream in(
      "# a comment\n\nframes 3\nseconds 0.5\ntap\ntap 100 200\npress playBtn\nback\nclock +60\n"
      "clock set 2027-01-01T12:00:00\ntz CET-1CEST,M3.5.0,M10.5.0/3\nnetwork off\nscreenshot a.png\ndump\nquit\n"
      "\tframes\t2\r\nclock +-30 # back in time\nseconds 0.25");
  const auto actions = ParseScript(in, "all.txt");
  ASSERT_EQ(actions.size(), 16u);
  using Kind = ScriptAction::Kind;
  const Kind kinds[] = {Kind::Frames,   Kind::Seconds, Kind::Tap,          Kind::Tap,
                        Kind::Press,    Kind::Back,    Kind::ClockAdvance, Kind::ClockSet,
                        Kind::TimeZone, Kind::Network, Kind::Screenshot,   Kind::Dump,
                        Kind::Quit,     Kind::Frames,  Kind::ClockAdvance, Kind::Seconds};
  for (std::size_t i = 0; i < actions.size(); ++i) EXPECT_EQ(actions[i].kind, kinds[i]) << i;
  EXPECT_EQ(actions[0].line, 3);
  EXPECT_EQ(actions[0].frames, 3);
  EXPECT_EQ(actions[1].frames, 30);  // 0.5 s of 1/60 s frames, not 31 to rounding
  // Without coordinates a tap goes to the middle of the 1080 x 1920 screen.
  EXPECT_EQ(actions[2].x, 540.0f);
  EXPECT_EQ(actions[2].y, 960.0f);
  EXPECT_EQ(actions[2].frames, 2);
  EXPECT_EQ(actions[3].x, 100.0f);
  EXPECT_EQ(actions[3].y, 200.0f);
  EXPECT_EQ(actions[4].text, "playBtn");
  EXPECT_EQ(actions[5].frames, 1);
  EXPECT_EQ(actions[6].number, 60.0);
  EXPECT_EQ(actions[7].text, "2027-01-01T12:00:00");
  EXPECT_EQ(actions[8].text, "CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(actions[9].text, "off");
  EXPECT_EQ(actions[10].text, "a.png");
  EXPECT_EQ(actions[13].frames, 2);
  // The plus belongs to the action and the minus to the number, which is how a script turns the
  // clock back.
  EXPECT_EQ(actions[14].number, -30.0);
  EXPECT_EQ(actions[15].line, 18);
  EXPECT_EQ(actions[15].frames, 15);
  EXPECT_TRUE(ScriptTakesScreenshots(actions));
}

// Time is rounded up to whole frames, with a little slack for rounding errors. 0.01 s is 0.6 of a
// frame and takes 1; 1.1 s at 0.25 s is 4.4 and takes 5, where rounding to the nearest would give
// 4. 4.2 s must stay at 252 and not slip to 253, and 1e-12 s is so little that it takes none.
TEST(Script, SecondsTakeTheFramesOfTheirFrameTime) {
  const struct {
    const char* seconds;
    float frameTime;
    std::int64_t frames;
  } cases[] = {
      {"0", kDefaultFrameTime, 0},
      {"1e-12", kDefaultFrameTime, 0},
      {"0.01", kDefaultFrameTime, 1},
      {"4.2", kDefaultFrameTime, 252},
      {"1", 0.25f, 4},
      {"1.1", 0.25f, 5},
      {"1", kMinFrameTime, 1000},
  };
  for (const auto& c : cases) {
    std::istringstream in(std::string("seconds ") + c.seconds + "\n");
    // at(0) throws if the line gave no action, so even "seconds 0" has to produce one, with 0
    // frames.
    EXPECT_EQ(ParseScript(in, "s.txt", c.frameTime).at(0).frames, c.frames) << c.seconds << " at " << c.frameTime;
  }
}

TEST(Script, OnlyARegularFileIsReadAsAScript) {
  const auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "script-paths";
  // Needed for a second run of the test: mkfifo and create_symlink fail when the name is already
  // there.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the line is on the disk before
  // LoadScript opens the file.
  std::ofstream(dir / "fine.txt") << "frames 2\n";
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A script may be reached through a link, since what counts is the file it leads to.
  std::filesystem::create_symlink(dir / "fine.txt", dir / "link.txt");
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {(dir / "fine.txt").string(), ""},
      {(dir / "link.txt").string(), ""},
      {dir.string(), dir.string() + ": is a folder, not a file"},
      {fifo, fifo + ": is a pipe, not a file"},  // opening it would wait for a writer
      {"/dev/zero", "/dev/zero: is a device, not a file"},
      {"/dev/null", "/dev/null: is a device, not a file"},
      {(dir / "none.txt").string(), (dir / "none.txt").string() + ": does not exist"},
  };
  for (const auto& c : cases) {
    try {
      EXPECT_EQ(LoadScript(c.path).size(), 1u) << c.path;
      // Reached only when the script was loaded, so a case that expects an error fails here
      // instead of passing unnoticed.
      EXPECT_EQ(c.error, "") << c.path;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.what(), c.error) << c.path;
    }
  }
}

TEST(Script, ReadsTheActionsOfARecording) {
  // The prefs come first because they are refused after the first frame. 4294967295 is the largest
  // 32-bit tick count, and the clock's ticks need 64 bits, so both are read back from the
  // whole-number field.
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
  // Checked as a double: a frame time that had passed through a float would be off by far more
  // than this comparison allows.
  EXPECT_DOUBLE_EQ(a[8].number, 0.0171);
  EXPECT_EQ(a[9].text, "on");
}

// What a window's keys, buttons, wheel and touch screen queued, each without a frame of its own.
TEST(Script, ReadsTheInputOfARecording) {
  using engine::InputAction;
  using engine::InputDevice;
  std::istringstream in(
      "input previous keyboard\ninput pause controller\ninput submit touch\ninput back\ninput wheel -1.5\n"
      "pointer down 1 2 touch\npointer down 1 2 mouse\n");
  const auto a = ParseScript(in, "rec.txt");
  ASSERT_EQ(a.size(), 7u);
  // Covers only the first three lines, which have both an action and a device. "back" and "wheel"
  // are told apart by their text and are checked below.
  const struct {
    InputAction action;
    InputDevice device;
  } expected[] = {{InputAction::Previous, InputDevice::Keyboard},
                  {InputAction::Pause, InputDevice::Controller},
                  {InputAction::Submit, InputDevice::Touch}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(a[i].kind, ScriptAction::Kind::Input);
    EXPECT_EQ(a[i].input, expected[i].action) << i;
    EXPECT_EQ(a[i].device, expected[i].device) << i;
  }
  EXPECT_EQ(a[3].text, "back");
  EXPECT_EQ(a[4].text, "wheel");
  EXPECT_DOUBLE_EQ(a[4].number, -1.5);
  EXPECT_EQ(a[5].device, InputDevice::Touch);
  EXPECT_EQ(a[6].device, InputDevice::Mouse);
  // Input only queues up and waits for a later "frame" line. If it took frames itself, several
  // events of one frame could not be written down as such.
  for (const ScriptAction& action : a) EXPECT_EQ(action.frames, 0) << action.line;
}

TEST(Script, BadSavedValuesAreNamed) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"pref k int x", "run.txt:1: pref int needs a whole number, not 'x'"},
      {"pref k int 2147483648", "run.txt:1: pref int must fit in 32 bits"},
      {"pref k text a%2", "run.txt:1: '%' must be followed by two hexadecimal digits"},
      {"pref k text a%zz", "run.txt:1: '%' must be followed by two hexadecimal digits"},
      {"pref k real 1", "run.txt:1: expected 'pref KEY int N' or 'pref KEY text VALUE'"},
  };
  // Each line stands alone as the first of its script, so it is refused for its value and not for
  // coming after a frame. 2147483648 is one more than a signed 32-bit number holds.
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf(std::string(c.line) + "\n"), c.error) << c.line;
  }
}

TEST(Script, PercentEncodingRoundTrips) {
  // The NUL is appended as a character, since inside the literal it would end the text. The last
  // byte is not valid UTF-8, so the encoding has to work on bytes.
  const std::string text = std::string("Grap\nGift # 100% ") + '\0' + "\xff";
  const std::string encoded = PercentEncode(text);
  // A space would split the value, a # would start a comment and a newline would end the line. The
  // percent sign must be encoded too: here a space follows it, not two hexadecimal digits, so
  // decoding would fail.
  EXPECT_EQ(encoded.find_first_of(" #\n"), std::string::npos);
  EXPECT_EQ(PercentDecode(encoded, "here"), text);
}

}  // namespace
