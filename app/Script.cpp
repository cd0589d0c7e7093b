#include "app/Script.h"

#include <charconv>
#include <cmath>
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

}  // namespace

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
      if (a.number < 0 || a.number != std::floor(a.number))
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
      } else {
        Fail(fileName, lineNumber, "expected 'clock +S' or 'clock set YYYY-MM-DDTHH:MM:SS'");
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
    } else if (verb == "ads") {
      if (args.size() != 2 || args[0] != "fill" || (args[1] != "on" && args[1] != "off"))
        Fail(fileName, lineNumber, "expected 'ads fill on' or 'ads fill off'");
      a.kind = ScriptAction::Kind::AdsFill;
      a.text = args[1];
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
