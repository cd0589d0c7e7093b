#include "app/Options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

bool ParseInt(std::string_view text, int& out, int min, int max) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

bool ParseSize(std::string_view text, int& width, int& height) {
  const auto x = text.find('x');
  return x != std::string_view::npos && ParseInt(text.substr(0, x), width, 64, 16384) &&
         ParseInt(text.substr(x + 1), height, 64, 16384);
}

}  // namespace

const char* HelpText() {
  return "Usage: zuzod [OPTION]...\n"
         "Throw knives into a turning target; do not hit the knives already in it.\n"
         "\n"
         "  --size=WxH          window size in points (default 540x960)\n"
         "  --fullscreen        start in desktop fullscreen (F11 toggles)\n"
         "  --data-dir=DIR      keep the saved game in DIR\n"
         "  --settings=DIR      read knifegame.json from DIR instead of the shipped one\n"
         "  --safe-area=X,Y,W,H the part of the screen free of cut-outs, in pixels with\n"
         "                      the origin at the bottom left, e.g. 0,0,1080,1840\n"
         "  --offline           behave as if there were no network\n"
         "  --headless          run without a window or sound device\n"
         "  --script=FILE       headless: run the actions in FILE (see README)\n"
         "  --trace=FILE        headless: write what happened as JSON lines ('-': stdout)\n"
         "  --seed=N            headless: start the simulated tick count at N\n"
         "  --frame-time=S      headless: seconds per frame (default 0.016667)\n"
         "  --record=FILE       window: write the session as a driver script that\n"
         "                      replays it headless ('--trace' works in a window too)\n"
         "  --demo=DIR          headless: the bot plays a few stages at 'good' and leaves\n"
         "                      pictures and a chart of the run in DIR\n"
         "  --simulate          let simulated players play (see README); with\n"
         "    --skill=NAME      casual, good or expert (default: each of them)\n"
         "    --players=N       players per skill (default 100)\n"
         "    --stages=N        a player stops after clearing N stages (default 30)\n"
         "    --seed=N          the first player's seed; player i plays with N+i\n"
         "    --jobs=N          worker processes (default: one per core)\n"
         "    --out=DIR         where the tables and the report go (default simulation)\n"
         "    --merge=DIR       put the tables of earlier runs together instead (repeat it)\n"
         "  --help              display this help and exit\n"
         "  --version           output version information and exit\n";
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
      error = "zuzod: invalid argument '" + std::string(value) + "' for '" + std::string(arg) + "': " + std::string(rule);
      return ParseResult::Error;
    };
    if (arg == "--help") return ParseResult::Help;
    if (arg == "--version") return ParseResult::Version;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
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
    } else if (arg == "--record") {
      if (!needValue(arg)) return ParseResult::Error;
      if (value.empty()) return bad("expected a file");
      options.record = value;
    } else if (arg == "--size") {
      if (!needValue(arg)) return ParseResult::Error;
      if (!ParseSize(value, options.width, options.height)) return bad("expected WIDTHxHEIGHT, e.g. 540x960");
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
      if (ec != std::errc() || end != value.data() + value.size() || !(seconds > 0.0f && seconds <= 0.25f))
        return bad("expected seconds between 0 and 0.25");
      options.frameTime = seconds;
    } else {
      error = "zuzod: unrecognized option '" + std::string(argv[i]) + "'; try 'zuzod --help'";
      return ParseResult::Error;
    }
  }
  if (!options.script.empty() && !options.headless) {
    error = "zuzod: --script needs --headless";
    return ParseResult::Error;
  }
  if (!options.record.empty() && (options.headless || options.simulate)) {
    error = "zuzod: --record writes down a window run; it cannot go with --headless or --simulate";
    return ParseResult::Error;
  }
  if (options.simulate && (options.headless || !options.script.empty() || !options.trace.empty())) {
    error = "zuzod: --simulate runs players of its own; it cannot go with --headless, --script or --trace";
    return ParseResult::Error;
  }
  return ParseResult::Run;
}
