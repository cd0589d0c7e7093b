#pragma once
// The script reader of the headless run (app/HeadlessRun.h): a script is a list of actions,
// one per line; '#' starts a comment.
//   frames N            run N frames
//   seconds S           run the frames that S seconds of frame time take
//   tap [X Y]           the pointer down at screen pixel X, Y (y down; default the centre) in
//                       the next frame and up in the one after
//   press NAME          the same press over the middle of the shown button of that name; a
//                       missing, hidden or unclickable one is an error line, and the run goes on
//   press knife:NAME    the same on the collection's grid entry of the knife of that name (any
//                       letter case, spaces allowed), scrolled into view first
//   back                the back key
//   key NAME            a key press in the next frame: space, enter, escape, up, down, left,
//                       right, tab
//   button A|B|START    a game controller's button pressed in the next frame
//   clock +S | clock set YYYY-MM-DDTHH:MM:SS   move the simulated clock
//   tz ZONE             the device's time zone (a name or a POSIX TZ text)
//   network on|off      network reachability
//   ads fill on|off     the next advertisement loads fill or fail
//   reminders           write the pending reminders into the trace
//   open-from-reminder DATA   the player clicks the reminder whose data text is DATA: a game
//                       that has not reached its game scene starts from it, a running one
//                       goes to the background and comes back from it (one frame)
//   screenshot FILE     save the next frame the script runs as a PNG (asking takes no frame)
//   dump                write the game's state into the trace
//   quit                quit as the player would
// and the actions a frame-by-frame recording is made of:
//   frame S             run one frame of S seconds
//   pointer down|move|up X Y [mouse|touch]   the pointer at screen pixel X, Y, seen by the
//                       next frame (a press from a touch screen says touch)
//   input ACTION DEVICE what a key or button meant, seen by the next frame: ACTION one of
//                       submit, cancel, up, down, left, right, next, previous, pause; DEVICE
//                       one of keyboard, controller, mouse, touch
//   input back | input wheel N   the back key, or N notches of the mouse wheel (positive up),
//                       seen by the next frame
//   pause on|off        the window lost or regained the focus
//   ticks MS            the next frame reads the device's tick count as MS
//   clock utc TICKS     the next frame reads the clock as TICKS (100 ns since 0001-01-01 UTC)
//   pref KEY int N | pref KEY text VALUE   a saved value the game starts with; only before
//                       the first action that runs a frame (KEY and VALUE percent-encoded)
//
// Everything a line can be checked for on its own is checked while reading, so a script that
// reads runs to its end: numbers are finite and in range, zones exist, date-times are dates,
// and the frames of the whole script stay within kMaxScriptFrames. Only what depends on the
// run itself (a clock moved past the years 1 to 9999 in the zone of the moment) fails later.
//
// A new action is one row of the table in Script.cpp (its words, its usage, how it reads its
// arguments), one Kind here, and one case in Driver.cpp.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"
#include "platform/engine/Input.h"

// The screen a headless run plays on: a 1080 x 1920 phone (taps are in its pixels, y down).
inline constexpr float kScriptScreenWidth = 1080.0f;
inline constexpr float kScriptScreenHeight = 1920.0f;

// What one script may ask for: frames in all (about 193 days of play at 60 frames a second),
// bytes in a line, and bytes in all.
inline constexpr std::int64_t kMaxScriptFrames = 1'000'000'000;
inline constexpr std::size_t kMaxScriptLineBytes = 4096;
inline constexpr std::size_t kMaxScriptBytes = 8u << 20;
// File names in messages are escaped but cut only when they are longer than any real path.
inline constexpr std::size_t kShownPathChars = 4096;

struct ScriptAction {
  enum class Kind {
    Frames,
    Seconds,
    Tap,
    Press,
    Back,
    Key,
    ControllerButton,
    ClockAdvance,
    ClockSet,
    TimeZone,
    Network,
    AdsFill,
    Screenshot,
    Dump,
    Quit,
    Frame,
    Pointer,
    Input,
    Pause,
    Ticks,
    ClockUtc,
    Pref,
    Reminders,
    OpenFromReminder
  };
  Kind kind;
  int line = 0;
  std::int64_t frames = 0;  // the frames the action runs
  double number = 0.0;      // frames N, seconds S, clock +S
  float x = kScriptScreenWidth / 2, y = kScriptScreenHeight / 2;
  std::string text;
  // key and button: what the press means to the game and where it came from.
  engine::InputAction input = engine::InputAction::Submit;
  engine::InputDevice device = engine::InputDevice::Keyboard;
  std::string value;       // pref text: the value (`number` is 1 for a text, 0 for an int)
  std::int64_t whole = 0;  // ticks, clock utc, pref int
};

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a script run at `frameTime` seconds a frame; a bad line throws ScriptError naming the
// file, the line and the rule, quoting at most 80 characters of what was written (escaped).
std::vector<ScriptAction> ParseScript(std::istream& in, const std::string& fileName,
                                      float frameTime = kDefaultFrameTime);
// The same for a file; a path that is not a regular file (a folder, a device, a FIFO) is refused
// without being read.
std::vector<ScriptAction> LoadScript(const std::filesystem::path& file, float frameTime = kDefaultFrameTime);

bool ScriptTakesScreenshots(const std::vector<ScriptAction>& script);

// The percent-encoding of pref keys and texts: bytes other than letters, digits and
// "-._~:+/" become %XX, so a value may hold spaces, '#' or line breaks.
std::string PercentEncode(std::string_view text);
// Throws ScriptError (naming `where`) for a bad escape.
std::string PercentDecode(std::string_view text, const std::string& where);
