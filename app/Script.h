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
//   ads fill on|off     the next advertisement loads fill or fail
//   screenshot FILE     save the next frame the script runs as a PNG (asking takes no frame)
//   dump                write the game's state into the trace
//   quit                quit as the player would

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

struct ScriptAction {
  enum class Kind { Frames, Seconds, Tap, Press, Back, ClockAdvance, ClockSet, TimeZone, Network, AdsFill, Screenshot, Dump, Quit };
  Kind kind;
  int line = 0;
  double number = 0.0;
  float x = 540.0f, y = 960.0f;  // the centre of the 1080 x 1920 screen
  std::string text;
};

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a script; a bad line throws ScriptError naming the file, the line and what is wrong.
std::vector<ScriptAction> ParseScript(std::istream& in, const std::string& fileName);
std::vector<ScriptAction> LoadScript(const std::filesystem::path& file);

bool ScriptTakesScreenshots(const std::vector<ScriptAction>& script);
