#pragma once
// The script reader of the headless run (app/HeadlessRun.h): a script is a list of actions,
// one per line; '#' starts a comment.
//   frames N            run N frames
//   seconds S           run frames until S seconds of frame time have passed
//   tap [X Y]           the pointer down at screen pixel X, Y (y down; default the centre) in
//                       the next frame and up in the one after
//   press NAME          the same press over the middle of the shown button of that name; a
//                       missing, hidden or unclickable one is an error line, and the run goes on
//   back                the back key
//   clock +S | clock set YYYY-MM-DDTHH:MM:SS   move the simulated clock
//   tz ZONE             the device's time zone (a name or a POSIX TZ text)
//   network on|off      network reachability
//   screenshot FILE     save the next frame the script runs as a PNG (asking takes no frame)
//   dump                write the game's state into the trace
//   quit                quit as the player would
// The actions a recording of a window run is made of (zuzod --record):
//   frame S             run one frame of S seconds
//   pointer down|move|up X Y   the pointer at screen pixel X, Y, seen by the next frame
//   pause on|off        the window lost or regained the focus
//   ticks MS            the next frame reads the device's tick count as MS
//   clock utc TICKS     the next frame reads the clock as TICKS (100 ns since 0001-01-01 UTC)
//   pref KEY int N | pref KEY text VALUE   a saved value the game starts with; only before
//                       the first action that runs a frame (VALUE and KEY percent-encoded)

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct ScriptAction {
  enum class Kind {
    Frames, Seconds, Tap, Press, Back, ClockAdvance, ClockSet, TimeZone, Network, Screenshot, Dump, Quit,
    Frame, Pointer, Pause, Ticks, ClockUtc, Pref
  };
  Kind kind;
  int line = 0;
  double number = 0.0;
  float x = 540.0f, y = 960.0f;  // the centre of the 1080 x 1920 screen
  std::string text;
  std::string value;  // pref: the value as text ("int" or "text" is in `number`: 0 int, 1 text)
  std::int64_t whole = 0;  // ticks, clock utc, pref int
};

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a script; a bad line throws ScriptError naming the file, the line and what is wrong.
std::vector<ScriptAction> ParseScript(std::istream& in, const std::string& fileName);
std::vector<ScriptAction> LoadScript(const std::filesystem::path& file);

bool ScriptTakesScreenshots(const std::vector<ScriptAction>& script);

// Whether an action runs at least one frame (a pref after one of these is an error).
bool RunsFrames(ScriptAction::Kind kind);

// The percent-encoding of pref keys and texts: bytes other than letters, digits and
// "-._~:+/" become %XX, so a value may hold spaces, '#' or line breaks.
std::string PercentEncode(std::string_view text);
// Throws ScriptError (naming `where`) for a bad escape.
std::string PercentDecode(std::string_view text, const std::string& where);
