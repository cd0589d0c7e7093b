#include "app/Script.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <span>
#include <sstream>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/base/RegularFile.h"
#include "platform/device/Clock.h"
#include "platform/device/TimeZone.h"

namespace {

using Kind = ScriptAction::Kind;

// The furthest `clock +S` can move: the whole calendar, 0001-01-01 to 9999-12-31.
// How far off the screen a scripted pointer may go.
constexpr double kMaxPointerPixels = 1e6;
// The furthest `clock +S` can move: the whole calendar, 0001-01-01 to 9999-12-31.
constexpr double kCalendarSeconds = static_cast<double>(engine::kMaxTicks / engine::kTicksPerSecond) + 1.0;

// What was written, quoted in a message: short, and escaped so it stays one printable line.
std::string Quote(std::string_view text) {
  std::string quoted;  // built in steps: GCC 12 misreports "'" + std::string(...)
  quoted += '\'';
  quoted += engine::EscapeForLog(text);
  quoted += '\'';
  return quoted;
}

// The whole text as a finite double, the same on every build: a standard library whose
// from_chars refuses a number so small it only has a subnormal form (1e-320) gets it from
// strtod, which rounds it as the other one does. A number that underflows to zero or overflows
// is refused everywhere.
bool ReadNumber(std::string_view text, double& out) {
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size()) return false;
  if (ec == std::errc::result_out_of_range) {
    const std::string copy(text);
    char* stop = nullptr;
    value = std::strtod(copy.c_str(), &stop);
    if (stop != copy.c_str() + copy.size() || value == 0.0 || !std::isfinite(value)) return false;
  } else if (ec != std::errc()) {
    return false;
  }
  if (!std::isfinite(value)) return false;
  out = value;
  return true;
}

// Six significant digits, for messages alone; values kept in an action are not rounded this way.
std::string Shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

struct ActionRule;

// One line being read: the words after its action, and where it stands for the messages.
class Line {
 public:
  // Keeps references and views, not copies: the file name, the rule and the words must outlive it.
  // ParseScript builds a new one for each line and drops it before the next line overwrites the
  // text.
  Line(const std::string& file, int number, float frameTime, const ActionRule& rule,
       std::span<const std::string_view> args)
      : file_(file), number_(number), frameTime_(frameTime), rule_(rule), args_(args) {}

  [[noreturn]] void Fail(std::string_view what) const;
  // The line does not have the action's form.
  [[noreturn]] void FailUsage() const;

  std::size_t size() const { return args_.size(); }
  std::string_view operator[](std::size_t i) const { return args_[i]; }
  float frameTime() const { return frameTime_; }

  // The whole text as a finite number; else fails with "<what>, not '<text>'".
  double Number(std::string_view text, std::string_view what) const {
    double value = 0.0;
    if (!ReadNumber(text, value)) Fail(std::string(what) + ", not " + Quote(text));
    return value;
  }

 private:
  const std::string& file_;
  int number_;
  float frameTime_;
  const ActionRule& rule_;
  std::span<const std::string_view> args_;
};

// One action of the script language: how a line of it starts, its forms, how many words follow
// and how they are read into the action. `read` checks everything that can be checked without
// running the game; it may be null for an action without arguments.
struct ActionRule {
  std::string_view verb;
  std::string_view usage;  // the forms, as quoted in "expected ..."
  // The kind an action starts with. A reader may replace it, as ReadClock does for its three
  // forms.
  Kind kind;
  std::size_t minArgs = 0;
  std::size_t maxArgs = 0;
  // Counted towards the script's frame limit, so it has to agree with what running the action
  // costs.
  std::int64_t frames = 0;  // the frames it always runs (frames and seconds say their own)
  // Called after the word count has been checked against minArgs and maxArgs and after kind and
  // frames are filled in, so it may index the guaranteed words freely and overwrite either field.
  void (*read)(const Line& line, ScriptAction& action) = nullptr;
};

// Every complaint about a line goes through here, which gives them one form: the file, the line
// number, then the text, as in "run.txt:12: expected 'back'".
[[noreturn]] void FailAt(const std::string& file, int line, std::string_view what) {
  throw ScriptError(file + ":" + std::to_string(line) + ": " + std::string(what));
}

void Line::Fail(std::string_view what) const { FailAt(file_, number_, what); }
// Defined down here because it needs the complete ActionRule, while Line is declared when that
// type is just a name.
void Line::FailUsage() const { Fail("expected " + std::string(rule_.usage)); }

void ReadFrames(const Line& line, ScriptAction& a) {
  a.number = line.Number(line[0], "frames needs a whole number");
  if (a.number < 0 || a.number != std::floor(a.number)) line.Fail("frames needs a whole number of 0 or more");
  // Checked while the value is still a double: converting one too large for a 64-bit integer is
  // undefined. Fractions such as 2.5 were refused above by comparing with floor.
  if (a.number > static_cast<double>(kMaxScriptFrames))
    line.Fail("frames " + Quote(line[0]) + " is more than the " + std::to_string(kMaxScriptFrames) +
              " frames a script may run");
  a.frames = static_cast<std::int64_t>(a.number);
}

void ReadSeconds(const Line& line, ScriptAction& a) {
  a.number = line.Number(line[0], "seconds needs a number");
  if (a.number < 0) line.Fail("seconds must not be negative");
  // Division is sound because ParseScript has already refused a frame time below kMinFrameTime. As
  // with frames, the limit comes before the conversion to an integer.
  const double frames = a.number / line.frameTime();
  if (frames > static_cast<double>(kMaxScriptFrames))
    line.Fail("seconds " + Quote(line[0]) + " takes " + Shown(frames) + " frames of " + Shown(line.frameTime()) +
              " s; a script may run at most " + std::to_string(kMaxScriptFrames) + " frames");
  // Frames until S seconds of frame time have passed; the allowance keeps a time that is a whole
  // number of frames (0.25 s of 1/60 s frames) from gaining a frame to rounding.
  constexpr double kAllowance = 1e-9;
  // Rounds up, so at least the asked time passes: 0.26 s at a step of 1/60 s is about 15.6 steps
  // and becomes 16 frames. Zero, or a time within the allowance, runs no frame.
  a.frames =
      a.number > kAllowance ? static_cast<std::int64_t>(std::ceil((a.number - kAllowance) / line.frameTime())) : 0;
}

void ReadTap(const Line& line, ScriptAction& a) {
  // A bare tap leaves the position at the action's defaults. The table lets zero to two words
  // through, so a lone X is refused by the next check.
  if (line.size() == 0) return;
  if (line.size() != 2) line.FailUsage();
  const double x = line.Number(line[0], "tap X needs a number");
  const double y = line.Number(line[1], "tap Y needs a number");
  // The edges themselves count as on the screen.
  if (x < 0 || x > kScriptScreenWidth || y < 0 || y > kScriptScreenHeight)
    line.Fail("tap " + Shown(x) + " " + Shown(y) + " lies off the " + Shown(kScriptScreenWidth) + " x " +
              Shown(kScriptScreenHeight) + " screen");
  a.x = static_cast<float>(x);
  a.y = static_cast<float>(y);
}

void ReadText(const Line& line, ScriptAction& a) { a.text = line[0]; }

// For values that must stay exact, such as clock ticks, which a double could round. A fraction, a
// leading '+' or a number beyond 64 bits fails with the same message.
std::int64_t Whole(const Line& line, std::string_view text, std::string_view what) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) line.Fail(std::string(what) + ", not " + Quote(text));
  return value;
}

// A button's name, or "knife:" and a knife's name, which may hold spaces: the words joined by
// one space.
void ReadPress(const Line& line, ScriptAction& a) {
  if (!line[0].starts_with("knife:")) {
    if (line.size() != 1) line.FailUsage();
    a.text = line[0];
    return;
  }
  // The line was split at blanks, so a run of several blanks inside a knife's name comes out as
  // one space. The table allows eight words, which bounds how many parts a name can have.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i > 0) a.text += ' ';
    a.text += line[i];
  }
  // Six is the length of "knife:", so this is the prefix with no name after it.
  if (a.text.size() == 6) line.FailUsage();
}

void ReadClock(const Line& line, ScriptAction& a) {
  if (line.size() == 1 && line[0].starts_with("+")) {
    // The table gives every clock line the advance kind; each branch sets its own, so the three
    // forms can be told apart when the action is run.
    a.kind = Kind::ClockAdvance;
    // The plus is cut off because the number reader does not take one. What follows may carry a
    // minus, so "+-60" gives -60, and the limit below therefore tests the magnitude.
    a.number = line.Number(line[0].substr(1), "clock +S needs a number of seconds");
    if (std::abs(a.number) > kCalendarSeconds)
      line.Fail("clock " + Quote(line[0]) + " moves further than the years 1 to 9999 reach (" +
                Shown(kCalendarSeconds) + " s)");
  } else if (line.size() == 2 && line[0] == "set") {
    a.kind = Kind::ClockSet;
    a.text = line[1];
    try {
      // Parsed for its checks and the result dropped: the action keeps the text. A malformed date
      // is thus reported with its line number now, not in the middle of a run.
      engine::ParseDateTime(a.text);
    } catch (const std::invalid_argument& e) {
      line.Fail(std::string("clock set: ") + e.what());
    }
  } else if (line.size() == 2 && line[0] == "utc") {
    a.kind = Kind::ClockUtc;
    // Ticks are read as an integer, so the value a recording wrote comes back exactly.
    a.whole = Whole(line, line[1], "clock utc needs whole ticks of 100 ns");
    if (a.whole < 0 || a.whole > engine::kMaxTicks) line.Fail("clock utc must lie within the years 1 to 9999");
  } else {
    line.FailUsage();
  }
}

void ReadTimeZone(const Line& line, ScriptAction& a) {
  a.text = line[0];
  try {
    // Called for its exception alone; a bad zone becomes an error of this line.
    engine::ValidateTimeZone(a.text);
  } catch (const std::invalid_argument& e) {
    line.Fail(std::string("tz: ") + e.what());
  }
}

void ReadFrame(const Line& line, ScriptAction& a) {
  a.number = line.Number(line[0], "frame needs seconds");
  // Both ends are allowed, and a step of 0 still counts as one frame, as the table's entry says.
  if (!(a.number >= 0.0 && a.number <= 10.0)) line.Fail("frame needs seconds between 0 and 10");
}

// Anywhere, even off the screen: a window's bars around the picture take presses too. A press
// may say it came from a touch screen (the game words its hints for the last device used).
void ReadPointer(const Line& line, ScriptAction& a) {
  if (line[0] != "down" && line[0] != "move" && line[0] != "up") line.FailUsage();
  a.text = line[0];
  // Off the screen too, but within reach of a float's pixels: 1e39 would be infinity.
  const double x = line.Number(line[1], "pointer X needs a number");
  const double y = line.Number(line[2], "pointer Y needs a number");
  if (std::fabs(x) > kMaxPointerPixels || std::fabs(y) > kMaxPointerPixels)
    line.Fail("a pointer lies within " + Shown(kMaxPointerPixels) + " pixels of the screen's corner");
  a.x = static_cast<float>(x);
  a.y = static_cast<float>(y);
  a.device = engine::InputDevice::Mouse;
  if (line.size() == 4) {
    if (line[3] == "touch") {
      a.device = engine::InputDevice::Touch;
    } else if (line[3] != "mouse") {
      line.FailUsage();
    }
  }
}

// What a key or a controller button meant, from where, or the mouse wheel: queued for the next
// frame without running one, as a recording of a window run replays its input.
void ReadInput(const Line& line, ScriptAction& a) {
  // Keeps the first word for all three forms, so "wheel" and "back" can be told from an action's
  // name; input and device are filled in for the last form alone.
  a.text = line[0];
  if (line[0] == "wheel") {
    if (line.size() != 2) line.FailUsage();
    a.number = line.Number(line[1], "input wheel needs a number of notches");
    // The sign gives the direction, so the limit applies to the magnitude.
    if (std::abs(a.number) > 1e6) line.Fail("input wheel turns at most 1000000 notches a frame");
    return;
  }
  if (line[0] == "back") {
    if (line.size() != 1) line.FailUsage();
    return;
  }
  // The words here and in the device table below must match ActionName and DeviceName in
  // app/Recorder.cpp, which write these lines.
  static constexpr std::pair<std::string_view, engine::InputAction> kActionNames[] = {
      {"submit", engine::InputAction::Submit}, {"cancel", engine::InputAction::Cancel},
      {"up", engine::InputAction::Up},         {"down", engine::InputAction::Down},
      {"left", engine::InputAction::Left},     {"right", engine::InputAction::Right},
      {"next", engine::InputAction::Next},     {"previous", engine::InputAction::Previous},
      {"pause", engine::InputAction::Pause}};
  static constexpr std::pair<std::string_view, engine::InputDevice> kDevices[] = {
      {"keyboard", engine::InputDevice::Keyboard},
      {"controller", engine::InputDevice::Controller},
      {"mouse", engine::InputDevice::Mouse},
      {"touch", engine::InputDevice::Touch}};
  // "back" and "wheel" have returned by now, so what remains must be an action and a device.
  if (line.size() != 2) line.FailUsage();
  bool known = false;
  for (const auto& [name, action] : kActionNames) {
    if (line[0] != name) continue;
    a.input = action;
    known = true;
  }
  if (!known)
    line.Fail("input " + Quote(line[0]) +
              " is none of submit, cancel, up, down, left, right, next, previous, pause, back, wheel");
  for (const auto& [name, device] : kDevices) {
    if (line[1] != name) continue;
    a.device = device;
    return;
  }
  line.Fail("input device " + Quote(line[1]) + " is none of keyboard, controller, mouse, touch");
}

void ReadOnOff(const Line& line, ScriptAction& a) {
  if (line[0] != "on" && line[0] != "off") line.FailUsage();
  a.text = line[0];
}

void ReadTicks(const Line& line, ScriptAction& a) {
  a.whole = Whole(line, line[0], "ticks needs a whole number of milliseconds");
  // The tick count is an unsigned 32-bit value, so its whole range is accepted and nothing beyond
  // it.
  if (a.whole < 0 || a.whole > 0xFFFFFFFFLL) line.Fail("ticks must lie between 0 and 4294967295");
}

void ReadPref(const Line& line, ScriptAction& a) {
  if (line[1] != "int" && line[1] != "text") line.FailUsage();
  // Key and text arrive percent-encoded. A decoding error is caught here and raised again through
  // the line, so it carries the file and line number like the others.
  auto decode = [&](std::string_view text) {
    try {
      return PercentDecode(text, "");
    } catch (const ScriptError& e) {
      line.Fail(std::string(e.what()).substr(2));
    }
  };
  a.text = decode(line[0]);
  if (line[1] == "int") {
    a.whole = Whole(line, line[2], "pref int needs a whole number");
    if (a.whole < INT32_MIN || a.whole > INT32_MAX) line.Fail("pref int must fit in 32 bits");
  } else {
    // Marks the value as text: number is set to 1 here and left alone for an int, whose value goes
    // into whole instead.
    a.number = 1;
    a.value = decode(line[2]);
  }
}

void ReadNetwork(const Line& line, ScriptAction& a) {
  if (line[0] != "on" && line[0] != "off") line.FailUsage();
  a.text = line[0];
}

void ReadAdsFill(const Line& line, ScriptAction& a) {
  if (line[0] != "fill" || (line[1] != "on" && line[1] != "off")) line.FailUsage();
  a.text = line[1];
}

// A notification's data text: one word of printable ASCII, as the scheduler hands them out.
void ReadReminderData(const Line& line, ScriptAction& a) {
  constexpr std::size_t kLongest = 64;
  if (line[0].size() > kLongest)
    line.Fail("open-from-reminder: the data is longer than " + std::to_string(kLongest) + " bytes");
  // Works whether char is signed or not: a byte of 0x80 or more is either negative, and so below
  // 0x21, or above 0x7e. Both are refused.
  for (const char c : line[0])
    if (c < 0x21 || c > 0x7e) line.Fail("open-from-reminder: the data " + Quote(line[0]) + " is not printable ASCII");
  a.text = line[0];
}

// A key by the name the bindings give it ("space", "x", "left-shift"; "enter" for Return).
void ReadKey(const Line& line, ScriptAction& a) {
  std::string name(line[0] == "enter" ? "return" : line[0]);
  std::string sdlName = name;
  std::replace(sdlName.begin(), sdlName.end(), '-', ' ');
  if (name.size() >= sizeof(engine::InputEvent::key) || SDL_GetKeyFromName(sdlName.c_str()) == SDLK_UNKNOWN)
    line.Fail("key " + Quote(line[0]) +
              " names no key (space, enter, escape, up, down, left, right, tab, a letter, a key's name with '-' "
              "for a space)");
  a.text = std::move(name);
  a.device = engine::InputDevice::Keyboard;
}

// A controller button by its name ("a", "b", "start", "x", "leftshoulder"; any case).
void ReadControllerButton(const Line& line, ScriptAction& a) {
  std::string name(line[0]);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (SDL_GameControllerGetButtonFromString(name.c_str()) == SDL_CONTROLLER_BUTTON_INVALID)
    line.Fail("button " + Quote(line[0]) + " is none of A, B, X, Y, START, BACK, LEFTSHOULDER, RIGHTSHOULDER, ...");
  a.text = std::move(name);
  a.device = engine::InputDevice::Controller;
}

const ActionRule kActions[] = {
    {"frames", "'frames N'", Kind::Frames, 1, 1, 0, ReadFrames},
    {"seconds", "'seconds S'", Kind::Seconds, 1, 1, 0, ReadSeconds},
    {"tap", "'tap' or 'tap X Y'", Kind::Tap, 0, 2, 2, ReadTap},
    {"press", "'press NAME' or 'press knife:NAME'", Kind::Press, 1, 8, 2, ReadPress},
    {"back", "'back'", Kind::Back, 0, 0, 1},
    {"key", "'key NAME'", Kind::Key, 1, 1, 1, ReadKey},
    {"button", "'button A|B|START|...'", Kind::ControllerButton, 1, 1, 1, ReadControllerButton},
    {"clock", "'clock +S', 'clock set YYYY-MM-DDTHH:MM:SS' or 'clock utc TICKS'", Kind::ClockAdvance, 1, 2, 0,
     ReadClock},
    {"tz", "'tz ZONE'", Kind::TimeZone, 1, 1, 0, ReadTimeZone},
    {"network", "'network on' or 'network off'", Kind::Network, 1, 1, 0, ReadNetwork},
    {"ads", "'ads fill on' or 'ads fill off'", Kind::AdsFill, 2, 2, 0, ReadAdsFill},
    {"screenshot", "'screenshot FILE'", Kind::Screenshot, 1, 1, 0, ReadText},
    {"reminders", "'reminders'", Kind::Reminders},
    {"open-from-reminder", "'open-from-reminder DATA'", Kind::OpenFromReminder, 1, 1, 1, ReadReminderData},
    {"dump", "'dump'", Kind::Dump},
    {"quit", "'quit'", Kind::Quit},
    {"frame", "'frame S'", Kind::Frame, 1, 1, 1, ReadFrame},
    {"pointer", "'pointer down|move|up X Y [mouse|touch]'", Kind::Pointer, 3, 4, 0, ReadPointer},
    {"input", "'input ACTION DEVICE', 'input back' or 'input wheel N'", Kind::Input, 1, 2, 0, ReadInput},
    {"pause", "'pause on' or 'pause off'", Kind::Pause, 1, 1, 0, ReadOnOff},
    {"ticks", "'ticks MS'", Kind::Ticks, 1, 1, 0, ReadTicks},
    {"pref", "'pref KEY int N' or 'pref KEY text VALUE'", Kind::Pref, 3, 3, 0, ReadPref},
};

// The pointer leads into the constant table, so it stays valid for the whole run. Verbs must match
// exactly, capitals included.
const ActionRule* FindAction(std::string_view verb) {
  for (const ActionRule& rule : kActions)
    if (rule.verb == verb) return &rule;
  return nullptr;
}

// Reads one line without its end into `line`; false once the input has ended. A line longer
// than the limit is kept only up to one byte past it, so an endless line costs no memory;
// `total` counts every byte read.
bool ReadLine(std::istream& in, std::string& line, std::size_t& total) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  if (!buffer) return false;
  bool any = false;
  for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
    any = true;
    // Returns as if a line had been read, so that the caller sees the total over the limit and
    // reports it with a line number; a false here would pass for a normal end of input.
    if (++total > kMaxScriptBytes) return true;
    if (c == '\n') return true;
    // Keeping one byte past the limit is what lets the caller tell a line that is too long from
    // one that just fits.
    if (line.size() <= kMaxScriptLineBytes) line.push_back(static_cast<char>(c));
  }
  // A last line without a line break still counts, while an end of input right after a break adds
  // no empty line.
  return any;
}

// Counting '\r' as a blank lets files with CRLF line ends read the same. '\n' is absent because
// ReadLine has already taken it off.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The words of a line up to its comment.
std::size_t SplitWords(std::string_view text, std::vector<std::string_view>& words) {
  words.clear();
  // Without a '#', find gives npos and the whole text is kept. A '#' in the middle of a word cuts
  // it too, so "a#b" leaves "a"; text that needs the character has to be percent-encoded.
  text = text.substr(0, text.find('#'));
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    // The words are views into the caller's line and become invalid once that line is read over.
    // The test drops the empty word that trailing blanks would leave.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words.size();
}

}  // namespace

std::vector<ScriptAction> ParseScript(std::istream& in, const std::string& fileName, float frameTime) {
  if (!(frameTime >= kMinFrameTime && frameTime <= kMaxFrameTime))
    throw std::invalid_argument("ParseScript: frame time " + Shown(frameTime) + " s is outside " +
                                Shown(kMinFrameTime) + " to " + Shown(kMaxFrameTime));
  std::vector<ScriptAction> actions;
  std::string raw;
  std::vector<std::string_view> words;
  std::size_t bytes = 0;
  std::int64_t frames = 0;
  int lineNumber = 0;
  while (ReadLine(in, raw, bytes)) {
    ++lineNumber;
    // A byte-order mark that an editor put before the first line is no part of it.
    if (lineNumber == 1 && raw.starts_with("\xEF\xBB\xBF")) raw.erase(0, 3);
    if (bytes > kMaxScriptBytes)
      FailAt(fileName, lineNumber, "the script is longer than " + std::to_string(kMaxScriptBytes) + " bytes");
    if (raw.size() > kMaxScriptLineBytes)
      FailAt(fileName, lineNumber,
             "the line is longer than " + std::to_string(kMaxScriptLineBytes) + " bytes: " + Quote(raw));
    if (SplitWords(raw, words) == 0) continue;
    const ActionRule* rule = FindAction(words[0]);
    if (!rule) FailAt(fileName, lineNumber, "unknown action " + Quote(words[0]));
    const std::span<const std::string_view> args = std::span(words).subspan(1);
    const Line line(fileName, lineNumber, frameTime, *rule, args);
    if (args.size() < rule->minArgs || args.size() > rule->maxArgs) line.FailUsage();
    ScriptAction a{rule->kind, lineNumber};
    a.frames = rule->frames;
    if (a.kind == Kind::Pref && frames > 0)
      line.Fail("pref sets what the game starts with: it must come before the first frame");
    if (rule->read) rule->read(line, a);
    frames += a.frames;
    if (frames > kMaxScriptFrames)
      line.Fail("the script runs more than " + std::to_string(kMaxScriptFrames) + " frames in all");
    actions.push_back(std::move(a));
  }
  return actions;
}

std::vector<ScriptAction> LoadScript(const std::filesystem::path& file, float frameTime) {
  // The path is escaped once here and serves as the file name in every message, so odd characters
  // in it cannot break the line printed.
  const std::string name = engine::EscapeForLog(file.string(), kShownPathChars);
  std::string text;
  // The byte limit is given to the read itself, so a huge file is refused before it is parsed.
  if (const std::string error = engine::ReadRegularFile(file, kMaxScriptBytes, text); !error.empty())
    throw ScriptError(name + ": " + error);
  std::istringstream in(std::move(text));
  return ParseScript(in, name, frameTime);
}

namespace {

// The bytes that stand for themselves. '%' must stay out of this list, or decoding would mistake a
// literal one for an escape; blanks and '#' must stay out because SplitWords acts on them.
bool Unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == ':' || c == '+' || c == '/';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Negative, so that it cannot be confused with a digit's value of 0 to 15.
  return -1;
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // Without the cast a byte above 0x7f could be negative where char is signed, and the shift
    // below would index outside kHex. The byte 0xE9 gives 14 and 9, written as "%E9".
    const auto c = static_cast<unsigned char>(ch);
    if (Unreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string PercentDecode(std::string_view text, const std::string& where) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A byte that is not part of an escape passes through unchanged, so text typed by hand need
    // not encode what the splitter leaves alone.
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie within the text: for "%4" at the end i + 2 equals the size, both become
    // -1 and the text is refused. For "%20" the digits 2 and 0 give 32, a space.
    const int hi = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) throw ScriptError(where + ": '%' must be followed by two hexadecimal digits");
    out += static_cast<char>(hi * 16 + lo);
    // Skips the two digits; the loop's own step passes the '%'.
    i += 2;
  }
  return out;
}

// Looks through the parsed list, so the answer is known before the first action runs.
bool ScriptTakesScreenshots(const std::vector<ScriptAction>& script) {
  for (const ScriptAction& a : script)
    if (a.kind == ScriptAction::Kind::Screenshot) return true;
  return false;
}
