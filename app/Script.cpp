#include "app/Script.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace {

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
  throw ScriptError(file + ":" + std::to_string(line) + ": " + what);
}

double Number(const std::string& text, const std::string& file, int line, const char* what) {
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) Fail(file, line, std::string(what) + ", not '" + text + "'");
  return value;
}

std::int64_t Whole(const std::string& text, const std::string& file, int line, const char* what) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) Fail(file, line, std::string(what) + ", not '" + text + "'");
  return value;
}

bool Unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == ':' || c == '+' || c == '/';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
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
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    const int hi = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) throw ScriptError(where + ": '%' must be followed by two hexadecimal digits");
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

bool RunsFrames(ScriptAction::Kind kind) {
  using Kind = ScriptAction::Kind;
  switch (kind) {
    case Kind::Frames:
    case Kind::Seconds:
    case Kind::Tap:
    case Kind::Press:
    case Kind::Back:
    case Kind::Frame:
      return true;
    default:
      return false;
  }
}

std::vector<ScriptAction> ParseScript(std::istream& in, const std::string& fileName) {
  std::vector<ScriptAction> actions;
  std::string raw;
  int lineNumber = 0;
  while (std::getline(in, raw)) {
    ++lineNumber;
    if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::string verb;
    if (!(words >> verb)) continue;
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    ScriptAction a{ScriptAction::Kind::Dump, lineNumber};
    auto want = [&](std::size_t n, const char* usage) {
      if (args.size() != n) Fail(fileName, lineNumber, std::string("expected '") + usage + "'");
    };
    if (verb == "frames") {
      want(1, "frames N");
      a.kind = ScriptAction::Kind::Frames;
      a.number = Number(args[0], fileName, lineNumber, "frames needs a whole number");
      if (a.number < 0 || a.number != static_cast<double>(static_cast<long>(a.number)))
        Fail(fileName, lineNumber, "frames needs a whole number of 0 or more");
    } else if (verb == "seconds") {
      want(1, "seconds S");
      a.kind = ScriptAction::Kind::Seconds;
      a.number = Number(args[0], fileName, lineNumber, "seconds needs a number");
      if (a.number < 0) Fail(fileName, lineNumber, "seconds must not be negative");
    } else if (verb == "tap") {
      a.kind = ScriptAction::Kind::Tap;
      if (args.size() == 2) {
        a.x = static_cast<float>(Number(args[0], fileName, lineNumber, "tap X needs a number"));
        a.y = static_cast<float>(Number(args[1], fileName, lineNumber, "tap Y needs a number"));
      } else if (!args.empty()) {
        Fail(fileName, lineNumber, "expected 'tap' or 'tap X Y'");
      }
    } else if (verb == "press") {
      want(1, "press NAME");
      a.kind = ScriptAction::Kind::Press;
      a.text = args[0];
    } else if (verb == "back") {
      want(0, "back");
      a.kind = ScriptAction::Kind::Back;
    } else if (verb == "clock") {
      if (args.size() == 1 && args[0].starts_with("+")) {
        a.kind = ScriptAction::Kind::ClockAdvance;
        a.number = Number(args[0].substr(1), fileName, lineNumber, "clock +S needs seconds");
      } else if (args.size() == 2 && args[0] == "set") {
        a.kind = ScriptAction::Kind::ClockSet;
        a.text = args[1];
      } else if (args.size() == 2 && args[0] == "utc") {
        a.kind = ScriptAction::Kind::ClockUtc;
        a.whole = Whole(args[1], fileName, lineNumber, "clock utc needs whole ticks of 100 ns");
        if (a.whole < 0) Fail(fileName, lineNumber, "clock utc must not be negative");
      } else {
        Fail(fileName, lineNumber, "expected 'clock +S', 'clock set YYYY-MM-DDTHH:MM:SS' or 'clock utc TICKS'");
      }
    } else if (verb == "tz") {
      want(1, "tz ZONE");
      a.kind = ScriptAction::Kind::TimeZone;
      a.text = args[0];
    } else if (verb == "network") {
      want(1, "network on|off");
      if (args[0] != "on" && args[0] != "off") Fail(fileName, lineNumber, "expected 'network on' or 'network off'");
      a.kind = ScriptAction::Kind::Network;
      a.text = args[0];
    } else if (verb == "screenshot") {
      want(1, "screenshot FILE");
      a.kind = ScriptAction::Kind::Screenshot;
      a.text = args[0];
    } else if (verb == "dump") {
      want(0, "dump");
      a.kind = ScriptAction::Kind::Dump;
    } else if (verb == "quit") {
      want(0, "quit");
      a.kind = ScriptAction::Kind::Quit;
    } else if (verb == "frame") {
      want(1, "frame S");
      a.kind = ScriptAction::Kind::Frame;
      a.number = Number(args[0], fileName, lineNumber, "frame needs seconds");
      if (!(a.number >= 0.0 && a.number <= 10.0)) Fail(fileName, lineNumber, "frame needs seconds between 0 and 10");
    } else if (verb == "pointer") {
      if (args.size() != 3 || (args[0] != "down" && args[0] != "move" && args[0] != "up"))
        Fail(fileName, lineNumber, "expected 'pointer down|move|up X Y'");
      a.kind = ScriptAction::Kind::Pointer;
      a.text = args[0];
      a.x = static_cast<float>(Number(args[1], fileName, lineNumber, "pointer X needs a number"));
      a.y = static_cast<float>(Number(args[2], fileName, lineNumber, "pointer Y needs a number"));
    } else if (verb == "pause") {
      want(1, "pause on|off");
      if (args[0] != "on" && args[0] != "off") Fail(fileName, lineNumber, "expected 'pause on' or 'pause off'");
      a.kind = ScriptAction::Kind::Pause;
      a.text = args[0];
    } else if (verb == "ticks") {
      want(1, "ticks MS");
      a.kind = ScriptAction::Kind::Ticks;
      a.whole = Whole(args[0], fileName, lineNumber, "ticks needs a whole number of milliseconds");
      if (a.whole < 0 || a.whole > 0xFFFFFFFFLL) Fail(fileName, lineNumber, "ticks must lie between 0 and 4294967295");
    } else if (verb == "pref") {
      if (args.size() != 3 || (args[1] != "int" && args[1] != "text"))
        Fail(fileName, lineNumber, "expected 'pref KEY int N' or 'pref KEY text VALUE'");
      for (const ScriptAction& earlier : actions)
        if (RunsFrames(earlier.kind))
          Fail(fileName, lineNumber, "pref sets what the game starts with: it must come before the first frame");
      const std::string where = fileName + ":" + std::to_string(lineNumber);
      a.kind = ScriptAction::Kind::Pref;
      a.text = PercentDecode(args[0], where);
      if (args[1] == "int") {
        a.whole = Whole(args[2], fileName, lineNumber, "pref int needs a whole number");
        if (a.whole < INT32_MIN || a.whole > INT32_MAX) Fail(fileName, lineNumber, "pref int must fit in 32 bits");
      } else {
        a.number = 1;
        a.value = PercentDecode(args[2], where);
      }
    } else {
      Fail(fileName, lineNumber, "unknown action '" + verb + "'");
    }
    actions.push_back(std::move(a));
  }
  return actions;
}

std::vector<ScriptAction> LoadScript(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw ScriptError(file.string() + ": cannot be read");
  return ParseScript(in, file.string());
}

bool ScriptTakesScreenshots(const std::vector<ScriptAction>& script) {
  for (const ScriptAction& a : script)
    if (a.kind == ScriptAction::Kind::Screenshot) return true;
  return false;
}
