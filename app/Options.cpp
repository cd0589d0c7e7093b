#include "app/Options.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/reminders/ReminderScheduler.h"

namespace {

bool ParseInt(std::string_view text, int& out, int min, int max) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

// Empty when text is a window size within the limits (then stored), else what is wrong.
std::string ParseSize(std::string_view text, int& width, int& height) {
  const std::string range = std::to_string(kMinWindowSide) + "x" + std::to_string(kMinWindowSide) + " to " +
                            std::to_string(kMaxWindowSide) + "x" + std::to_string(kMaxWindowSide);
  const auto x = text.find('x');
  int w = 0;
  int h = 0;
  if (x == std::string_view::npos || !ParseInt(text.substr(0, x), w, INT_MIN, INT_MAX) ||
      !ParseInt(text.substr(x + 1), h, INT_MIN, INT_MAX))
    return "expected WIDTHxHEIGHT from " + range + ", e.g. 540x960";
  if (w < kMinWindowSide || h < kMinWindowSide)
    return "the smallest window is " + std::to_string(kMinWindowSide) + "x" + std::to_string(kMinWindowSide);
  if (w > kMaxWindowSide || h > kMaxWindowSide)
    return "the largest window is " + std::to_string(kMaxWindowSide) + "x" + std::to_string(kMaxWindowSide);
  width = w;
  height = h;
  return {};
}

std::string Shown(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

const char* HelpText() {
  return "Usage: zuzod [OPTION]...\n"
         "Throw knives into a turning target; do not hit the knives already in it.\n"
         "\n"
         "  --size=WxH          window size in points, 64x64 to 16384x16384 (default: as\n"
         "                      last left, else 540x960); the game takes its shape;\n"
         "                      headless: the screen's size, e.g. 1080x2400\n"
         "  --fullscreen        start in desktop fullscreen (F11 toggles)\n"
         "  --windowed          start in a window, even if the game was left fullscreen\n"
         "  --data-dir=DIR      keep the saved game in DIR\n"
         "  --settings=DIR      read knifegame.json from DIR instead of the shipped one\n"
         "                      (or FILE: that file in its place, the others beside it)\n"
         "  --safe-area=X,Y,W,H the part of the screen free of cut-outs, in pixels with\n"
         "                      the origin at the bottom left, e.g. 0,0,1080,1840\n"
         "  --offline           behave as if there were no network\n"
         "  --verbose           print the engine's notices on the console too (the\n"
         "                      game's debug lines go to zuzod.log and the trace only)\n"
         "  --no-analytics      keep no event log (analytics.jsonl); 'analytics = off'\n"
         "                      in ~/.config/zuzod/zuzod.conf does the same for good\n"
         "  --headless          run without a window or sound device\n"
         "  --script=FILE       headless: run the actions in FILE (see README)\n"
         "  --trace=FILE        write what happened as JSON lines ('-': stdout)\n"
         "  --record=FILE       write this window run as a script that replays it\n"
         "                      headless, frame for frame (see README)\n"
         "  --seed=N            headless: start the simulated tick count at N\n"
         "  --frame-time=S      headless: seconds per frame, 0.001 to 0.25 (default 0.016667)\n"
         "  --demo=DIR          headless: the bot plays a few stages at 'good' and leaves\n"
         "                      pictures and a chart of the run in DIR\n"
         "  --simulate          let simulated players play (see README); with\n"
         "    --skill=NAME      casual, good or expert (default: each of them)\n"
         "    --players=N       players per skill (default 100)\n"
         "    --stages=N        a player stops after clearing N places of the road,\n"
         "                      bosses counted (default 62: the boss after stage 50 and one)\n"
         "    --seed=N          the run's seed; a player's seed follows from it, the\n"
         "                      skill and the player's number (default 0)\n"
         "    --first-player=N  number the players from N (a shard of a bigger run)\n"
         "    --jobs=N          worker processes (default: one per core)\n"
         "    --out=DIR         where the tables and the report go (default simulation)\n"
         "    --merge=DIR       put the tables of earlier runs together instead (repeat it)\n"
         "    --no-report       write the tables only, without the charts and report\n"
         "    --compare FILE... the same players on each settings file (knifegame.json\n"
         "                      or a folder), one report with every figure side by side\n"
         "  --quit-after=N      quit after N frames have been shown (timing and smoke tests)\n"
         "  --reminders         list the return reminders still to come and exit\n"
         "  --cancel-reminders  cancel every return reminder and exit\n"
         "  --remind=ID         show reminder ID as a desktop notification (its timer\n"
         "                      runs this); its Play action starts the game\n"
         "  --reminder-opened=ID  start as opened by a click on reminder ID\n"
         "  -h, --help          display this help and exit\n"
         "  --version           output version information and exit\n"
         "\n"
         "Keys (a game controller works the same way, its sticks as its pad):\n"
         "  click, Space, Enter, A       throw a knife; press the button that has the focus\n"
         "  arrows, Tab, Shift+Tab, pad  move the focus between buttons\n"
         "  Escape, B                    close the pop-up or page on top; pause a round;\n"
         "                               on the home screen, ask whether to leave\n"
         "  Pause, Start, Back           pause a round or go on with it\n"
         "  F11                          fullscreen on and off\n"
         "  Ctrl+Q                       quit\n"
         "\n"
         "Files:\n"
         "  ~/.local/share/zuzod/    the saved game ($XDG_DATA_HOME/zuzod)\n"
         "  ~/.local/state/zuzod/    the event log, analytics.jsonl, the game's log,\n"
         "                           zuzod.log, and the pending reminders, reminders.json\n"
         "                           ($XDG_STATE_HOME/zuzod)\n"
         "  ~/.cache/zuzod/          sounds made from their recipes ($XDG_CACHE_HOME/zuzod)\n"
         "  ~/.config/zuzod/         window size and fullscreen, window.json, and the\n"
         "                           player's settings, zuzod.conf ($XDG_CONFIG_HOME/zuzod)\n"
         "\n"
         "Exit status: 0 when the game was left as a player leaves it, 1 when no window\n"
         "could be opened or the game already runs with the same data folder, 2 for a bad\n"
         "option or settings file, a script line that cannot be read or carried out,\n"
         "assets that cannot be found, or (headless) a data folder another game uses.\n";
}

ParseResult ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view value;
    bool hasValue = false;
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    auto needValue = [&](std::string_view name) -> bool {
      if (hasValue) return true;
      if (i + 1 < argc) {
        value = argv[++i];
        return true;
      }
      error = "zuzod: option '" + std::string(name) + "' requires an argument; try 'zuzod --help'";
      return false;
    };
    auto bad = [&](std::string_view rule) {
      error = "zuzod: invalid argument '" + engine::EscapeForLog(value) + "' for '" + std::string(arg) +
              "': " + std::string(rule);
      return ParseResult::Error;
    };
    if (arg == "--help" || arg == "-h") return ParseResult::Help;
    if (arg == "--version") return ParseResult::Version;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--fullscreen" || arg == "--windowed") {
      options.fullscreen = arg == "--fullscreen";
      options.fullscreenGiven = true;
    } else if (arg == "--offline") {
      options.offline = true;
    } else if (arg == "--simulate") {
      options.simulate = true;
    } else if (arg == "--simulate-worker") {
      options.simulate = true;
      options.simulateWorker = true;
    } else if (arg == "--first-player") {
      if (!needValue(arg)) return ParseResult::Error;
      if (!ParseInt(value, options.firstPlayer, 0, 2000000000)) return bad("expected a whole number");
    } else if (arg == "--compare") {
      options.simulate = true;
      if (hasValue) options.compare.emplace_back(value);
      while (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) options.compare.emplace_back(argv[++i]);
      if (options.compare.size() < 2) {
        error = "zuzod: option '--compare' needs two settings files or more; try 'zuzod --help'";
        return ParseResult::Error;
      }
    } else if (arg == "--no-report") {
      options.noReport = true;
    } else if (arg == "--merge") {
      if (!needValue(arg)) return ParseResult::Error;
      options.merge.emplace_back(value);
    } else if (arg == "--skill") {
      if (!needValue(arg)) return ParseResult::Error;
      options.skill = value;
    } else if (arg == "--players") {
      if (!needValue(arg)) return ParseResult::Error;
      if (!ParseInt(value, options.players, 1, 10000000)) return bad("expected a whole number from 1");
    } else if (arg == "--stages") {
      if (!needValue(arg)) return ParseResult::Error;
      if (!ParseInt(value, options.stages, 1, 100000)) return bad("expected a whole number from 1");
      options.stagesGiven = true;
    } else if (arg == "--jobs") {
      if (!needValue(arg)) return ParseResult::Error;
      if (!ParseInt(value, options.jobs, 1, 4096)) return bad("expected a whole number from 1");
    } else if (arg == "--out") {
      if (!needValue(arg)) return ParseResult::Error;
      if (value.empty()) return bad("expected a folder");
      options.out = value;
    } else if (arg == "--demo") {
      if (!needValue(arg)) return ParseResult::Error;
      if (value.empty()) return bad("expected a folder");
      options.demo = value;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--no-analytics") {
      options.noAnalytics = true;
    } else if (arg == "--size") {
      if (!needValue(arg)) return ParseResult::Error;
      if (const std::string why = ParseSize(value, options.width, options.height); !why.empty()) return bad(why);
      options.sizeGiven = true;
    } else if (arg == "--data-dir") {
      if (!needValue(arg)) return ParseResult::Error;
      options.dataDir = value;
    } else if (arg == "--settings") {
      if (!needValue(arg)) return ParseResult::Error;
      options.settingsDir = value;
    } else if (arg == "--safe-area") {
      if (!needValue(arg)) return ParseResult::Error;
      options.safeArea = value;
    } else if (arg == "--script") {
      if (!needValue(arg)) return ParseResult::Error;
      options.script = value;
    } else if (arg == "--trace") {
      if (!needValue(arg)) return ParseResult::Error;
      options.trace = value;
    } else if (arg == "--record") {
      if (!needValue(arg)) return ParseResult::Error;
      if (value.empty()) return bad("expected a file");
      options.record = value;
    } else if (arg == "--seed") {
      if (!needValue(arg)) return ParseResult::Error;
      std::uint64_t seed = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (ec != std::errc() || end != value.data() + value.size()) return bad("expected a whole number");
      options.seed = seed;
    } else if (arg == "--frame-time") {
      if (!needValue(arg)) return ParseResult::Error;
      float seconds = 0.0f;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
      if (ec != std::errc() || end != value.data() + value.size() ||
          !(seconds >= kMinFrameTime && seconds <= kMaxFrameTime))
        return bad("expected seconds from " + Shown(kMinFrameTime) + " to " + Shown(kMaxFrameTime));
      options.frameTime = seconds;
    } else if (arg == "--quit-after") {
      if (!needValue(arg)) return ParseResult::Error;
      long frames = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), frames);
      if (ec != std::errc() || end != value.data() + value.size() || frames < 1 || frames > 1000000000)
        return bad("expected a number of frames from 1 to 1000000000");
      options.quitAfterFrames = frames;
    } else if (arg == "--reminders") {
      options.listReminders = true;
    } else if (arg == "--cancel-reminders") {
      options.cancelReminders = true;
    } else if (arg == "--remind" || arg == "--reminder-opened") {
      if (!needValue(arg)) return ParseResult::Error;
      // The id arrives through the service manager's command line: nothing but a real id is read.
      if (!engine::IsSafeReminderId(value)) return bad("expected a reminder id (digits and '-', e.g. 63850000000-1)");
      (arg == "--remind" ? options.remind : options.reminderOpened) = value;
    } else {
      error = "zuzod: unrecognized option '" + engine::EscapeForLog(argv[i]) + "'; try 'zuzod --help'";
      return ParseResult::Error;
    }
  }
  if ((options.simulate || !options.demo.empty()) &&
      (options.headless || !options.script.empty() || !options.trace.empty() || !options.record.empty())) {
    error =
        "zuzod: --simulate and --demo run the bot themselves; they cannot go with --headless, --script, --trace or "
        "--record";
    return ParseResult::Error;
  }
  if (!options.script.empty() && !options.headless) {
    error = "zuzod: --script needs --headless";
    return ParseResult::Error;
  }
  if (!options.record.empty() && options.headless) {
    error = "zuzod: --record records a window run; a headless run is its script already";
    return ParseResult::Error;
  }
  if (!options.record.empty() && options.record == options.trace) {
    error = "zuzod: --record and --trace cannot write the same file";
    return ParseResult::Error;
  }
  return ParseResult::Run;
}
