/*
 * Turns the command line into an Options value, or into one line saying what is wrong with it.
 * ParseOptions looks each argument up in the kOptions table, takes a value in the way the row asks
 * for, and calls the row's function, which checks the text and writes the field. Such a function
 * returns empty text for success, otherwise a phrase that ParseOptions builds into the full
 * message. Arguments are handled from left to right, so a repeated option overwrites its earlier
 * value unless its row appends to a list. Rules between options are checked after the loop, when
 * the fields are final.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <span>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/reminders/ReminderScheduler.h"

namespace {

// A number of type T from min to max, the whole text (NaN is never in range).
template <class T>
bool ParseNumber(std::string_view text, T& out, T min, T max) {
  // from_chars takes no leading space or plus sign and stops at the first character it cannot use:
  // 12ab yields 12 but leaves end short of the text, so it fails. The result goes into a local
  // first, so out keeps its old value on failure.
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !(value >= min && value <= max)) return false;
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
  // Both sides are parsed over the full int range so that a number outside the window limits still
  // gets one of the more exact messages below. 540x960x2 fails here, because the split is at the
  // first x and 960x2 is not a whole number.
  if (x == std::string_view::npos || !ParseNumber(text.substr(0, x), w, INT_MIN, INT_MAX) ||
      !ParseNumber(text.substr(x + 1), h, INT_MIN, INT_MAX))
    return "expected WIDTHxHEIGHT from " + range + ", e.g. 540x960";
  if (w < kMinWindowSide || h < kMinWindowSide)
    return "the smallest window is " + std::to_string(kMinWindowSide) + "x" + std::to_string(kMinWindowSide);
  if (w > kMaxWindowSide || h > kMaxWindowSide)
    return "the largest window is " + std::to_string(kMaxWindowSide) + "x" + std::to_string(kMaxWindowSide);
  // Stored only after both sides have passed, so a refused size never changes just one of the two
  // fields.
  width = w;
  height = h;
  return {};
}

// %g drops trailing zeros, so the limits read as 0.001 and 0.25 in a message, where std::to_string
// would give 0.001000 and 0.250000.
std::string Shown(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// What an option takes from the command line after its name.
enum class Takes {
  Nothing,  // a switch (a value given with '=' is not read)
  Value,    // one value: after '=' or the next argument
  Values,   // its '=' value, if any, and every argument after it up to the next option
};

// Stores what an option says (a switch: that it was given). Returns empty, else the rule its
// value broke.
using Store = std::string (*)(Options& options, std::string_view value);
// Takes::Values: stores the values of one use of the option. Returns empty, else what the
// option needs.
using StoreAll = std::string (*)(Options& options, std::span<const std::string_view> values);

// One row of the option table. ParseOptions calls the function pointers without a null check, so a
// row whose result is Run must set store for Takes::Nothing and Takes::Value, and storeAll for
// Takes::Values.
struct OptionRule {
  std::string_view name;
  Takes takes;
  Store store;
  ParseResult result = ParseResult::Run;  // Help and Version end the parse at once
  StoreAll storeAll = nullptr;
};

// Each value-taking rule as a store of one field; the empty string is "accepted".
template <auto Field>
std::string Text(Options& options, std::string_view value) {
  // An empty value is accepted and leaves the field as if the option had not been given, since
  // these fields are empty by default.
  options.*Field = value;
  return {};
}
// Refuses empty text, unlike Text: an empty demo field means that no demo was asked for, so the
// option would otherwise be dropped without a word.
template <auto Field>
std::string Folder(Options& options, std::string_view value) {
  if (value.empty()) return "expected a folder";
  options.*Field = value;
  return {};
}
// The field and its limits are template arguments, so each use is a plain function that fits the
// Store pointer of a table row.
template <auto Field, int Min, int Max>
std::string Whole(Options& options, std::string_view value) {
  if (ParseNumber(value, options.*Field, Min, Max)) return {};
  return Min == 0 ? "expected a whole number" : "expected a whole number from " + std::to_string(Min);
}
template <auto Flag>
std::string On(Options& options, std::string_view) {
  options.*Flag = true;
  return {};
}

// Shared by --remind and --reminder-opened. The field is written only after the check, so after a
// successful parse it is either empty or an id that passed.
std::string Reminder(std::string& field, std::string_view value) {
  // The id arrives through the service manager's command line: nothing but a real id is read.
  if (!engine::IsSafeReminderId(value)) return "expected a reminder id (digits and '-', e.g. 63850000000-1)";
  field = value;
  return {};
}

// Names are matched whole, so the order of rows does not matter as long as no name appears twice.
// The lambdas capture nothing, which lets them convert to the plain function pointers of
// OptionRule.
constexpr OptionRule kOptions[] = {
    {"--help", Takes::Nothing, nullptr, ParseResult::Help},
    {"-h", Takes::Nothing, nullptr, ParseResult::Help},
    {"--version", Takes::Nothing, nullptr, ParseResult::Version},
    {"--headless", Takes::Nothing, On<&Options::headless>},
    {"--fullscreen", Takes::Nothing,
     [](Options& o, std::string_view) -> std::string {
       o.fullscreen = o.fullscreenGiven = true;
       return {};
     }},
    {"--windowed", Takes::Nothing,
     [](Options& o, std::string_view) -> std::string {
       // False is also the default, but the write is needed to undo an earlier --fullscreen: of
       // the two options, the last one wins. The Given flag is what tells --windowed from saying
       // nothing.
       o.fullscreen = false;
       o.fullscreenGiven = true;
       return {};
     }},
    {"--offline", Takes::Nothing, On<&Options::offline>},
    {"--verbose", Takes::Nothing, On<&Options::verbose>},
    {"--no-analytics", Takes::Nothing, On<&Options::noAnalytics>},
    {"--size", Takes::Value,
     [](Options& o, std::string_view value) -> std::string {
       // ParseSize writes width and height itself; sizeGiven follows only on success.
       std::string why = ParseSize(value, o.width, o.height);
       if (why.empty()) o.sizeGiven = true;
       return why;
     }},
    {"--data-dir", Takes::Value, Text<&Options::dataDir>},
    {"--settings", Takes::Value, Text<&Options::settingsDir>},
    {"--safe-area", Takes::Value, Text<&Options::safeArea>},
    {"--script", Takes::Value, Text<&Options::script>},
    {"--trace", Takes::Value, Text<&Options::trace>},
    {"--record", Takes::Value,
     [](Options& o, std::string_view value) -> std::string {
       // An empty name would read as no recording at all in the later checks.
       if (value.empty()) return "expected a file";
       o.record = value;
       return {};
     }},
    {"--seed", Takes::Value,
     [](Options& o, std::string_view value) -> std::string {
       // The type is spelled out because the literal 0 is an int and would clash with the 64-bit
       // field when T is deduced. A minus sign is refused for an unsigned type, so -1 is an error
       // and does not wrap round to a huge seed.
       if (!ParseNumber<std::uint64_t>(value, o.seed, 0, UINT64_MAX)) return "expected a whole number";
       return {};
     }},
    {"--frame-time", Takes::Value,
     [](Options& o, std::string_view value) -> std::string {
       // Both ends are allowed. The text inf parses as a float but fails the upper limit.
       if (!ParseNumber(value, o.frameTime, kMinFrameTime, kMaxFrameTime))
         return "expected seconds from " + Shown(kMinFrameTime) + " to " + Shown(kMaxFrameTime);
       return {};
     }},
    {"--demo", Takes::Value, Folder<&Options::demo>},
    {"--simulate", Takes::Nothing, On<&Options::simulate>},
    {"--simulate-worker", Takes::Nothing,
     [](Options& o, std::string_view) -> std::string {
       // Sets simulate too, so a worker takes the simulation path in RunProgram and falls under
       // the same option conflicts as --simulate.
       o.simulate = o.simulateWorker = true;
       return {};
     }},
    {"--skill", Takes::Value, Text<&Options::skill>},
    {"--players", Takes::Value, Whole<&Options::players, 1, 10000000>},
    {"--stages", Takes::Value,
     [](Options& o, std::string_view value) -> std::string {
       // The flag tells --stages=62 from the default of 62, which the number alone cannot do.
       std::string why = Whole<&Options::stages, 1, 100000>(o, value);
       if (why.empty()) o.stagesGiven = true;
       return why;
     }},
    {"--first-player", Takes::Value, Whole<&Options::firstPlayer, 0, 2000000000>},
    {"--jobs", Takes::Value, Whole<&Options::jobs, 1, 4096>},
    {"--out", Takes::Value, Folder<&Options::out>},
    {"--merge", Takes::Value,
     [](Options& o, std::string_view value) -> std::string {
       // Appends, so --merge=a --merge=b keeps both folders in the order given.
       o.merge.emplace_back(value);
       return {};
     }},
    {"--no-report", Takes::Nothing, On<&Options::noReport>},
    {"--compare", Takes::Values, nullptr, ParseResult::Run,
     [](Options& o, std::span<const std::string_view> files) -> std::string {
       o.simulate = true;
       // Files add up over repeated uses, but the count is checked after each one: --compare a
       // --compare b already fails at the first, with one file, while --compare a b --compare c
       // ends with three.
       o.compare.insert(o.compare.end(), files.begin(), files.end());
       return o.compare.size() < 2 ? "two settings files or more" : "";
     }},
    {"--quit-after", Takes::Value,
     [](Options& o, std::string_view value) -> std::string {
       // The limits are written as long because T is deduced from the field and both limits, which
       // must agree.
       if (!ParseNumber(value, o.quitAfterFrames, 1L, 1000000000L))
         return "expected a number of frames from 1 to 1000000000";
       return {};
     }},
    {"--reminders", Takes::Nothing, On<&Options::listReminders>},
    {"--cancel-reminders", Takes::Nothing, On<&Options::cancelReminders>},
    {"--remind", Takes::Value, [](Options& o, std::string_view value) { return Reminder(o.remind, value); }},
    {"--reminder-opened", Takes::Value,
     [](Options& o, std::string_view value) { return Reminder(o.reminderOpened, value); }},
};

}  // namespace

// One string literal joined from its lines, so the pointer stays valid for the whole run. The
// limits and defaults in it are typed by hand: a change to kMinWindowSide, kMaxFrameTime, the
// default of players or the like must be made here as well.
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

// Stops at the first argument it cannot accept. Fields stored before that point stay changed, so
// options is only fit for use when the result is Run.
ParseResult ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view value;
    bool hasValue = false;
    // Splits at the first equals sign only, so --out=a=b gives the value a=b. A single-dash
    // argument is never split.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      // Kept apart from the value because the value may be empty: --settings= has been given its
      // value and must not take the next argument as well.
      hasValue = true;
    }
    const auto* rule =
        std::find_if(std::begin(kOptions), std::end(kOptions), [arg](const OptionRule& r) { return r.name == arg; });
    // Words without dashes end up here too, since only options consume them. The message shows
    // argv[i] because arg may have lost its value by now.
    if (rule == std::end(kOptions)) {
      error = "zuzod: unrecognized option '" + engine::EscapeForLog(argv[i]) + "'; try 'zuzod --help'";
      return ParseResult::Error;
    }
    // Must come before the switch, as these rows have no store function. Later arguments are not
    // looked at: --help --bogus returns Help, while --bogus --help is an error.
    if (rule->result != ParseResult::Run) return rule->result;
    const std::string name(arg);
    std::string why;
    switch (rule->takes) {
      case Takes::Nothing:
        // The result is ignored because every switch in the table returns empty text.
        rule->store(options, {});
        break;
      case Takes::Value:
        if (!hasValue) {
          if (i + 1 >= argc) {
            error = "zuzod: option '" + name + "' requires an argument; try 'zuzod --help'";
            return ParseResult::Error;
          }
          // The next argument is taken whatever it looks like, so --out --jobs names a folder
          // called --jobs. Advancing i keeps the loop from reading it again as an option.
          value = argv[++i];
        }
        why = rule->store(options, value);
        if (!why.empty()) {
          error = "zuzod: invalid argument '" + engine::EscapeForLog(value) + "' for '" + name + "': " + why;
          return ParseResult::Error;
        }
        break;
      case Takes::Values: {
        // The views point into argv, and the row's function copies what it keeps. For --compare=a
        // b c --jobs 2 the list is a, b, c; only a double dash ends it, so an argument with a
        // single dash is taken as a value.
        std::vector<std::string_view> values;
        if (hasValue) values.push_back(value);
        while (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) values.emplace_back(argv[++i]);
        why = rule->storeAll(options, values);
        if (!why.empty()) {
          error = "zuzod: option '" + name + "' needs " + why + "; try 'zuzod --help'";
          return ParseResult::Error;
        }
        break;
      }
    }
  }
  // Checked after the loop so that the order of options does not matter. --compare and
  // --simulate-worker also set simulate, so they are refused beside these options too.
  if ((options.simulate || !options.demo.empty()) &&
      (options.headless || !options.script.empty() || !options.trace.empty() || !options.record.empty())) {
    error =
        "zuzod: --simulate and --demo run the bot themselves; they cannot go with --headless, --script, --trace or "
        "--record";
    return ParseResult::Error;
  }
  // A windowed run is never handed the script, so without this check the file would have no
  // effect.
  if (!options.script.empty() && !options.headless) {
    error = "zuzod: --script needs --headless";
    return ParseResult::Error;
  }
  if (!options.record.empty() && options.headless) {
    error = "zuzod: --record records a window run; a headless run is its script already";
    return ParseResult::Error;
  }
  // The test for an empty name is needed because both fields are empty by default and would count
  // as equal. The names are compared as typed.
  if (!options.record.empty() && options.record == options.trace) {
    error = "zuzod: --record and --trace cannot write the same file";
    return ParseResult::Error;
  }
  return ParseResult::Run;
}
