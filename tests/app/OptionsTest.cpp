// The command line: what each option accepts, the one line a bad one gets, and the help and
// the manual page saying the same (every option, key and folder of one is in the other).

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// Tests the command line in two ways: ParseOptions against good and bad arguments, and the help
// text against the manual page. FromHelp and FromManPage reduce their texts to a Listing and share
// AddKeys and AddFolders, so both sides are cut up by the same rules before they are compared. The
// listings are sets, so order and repetition in the texts do not matter. Parse turns a list of
// strings into the argc and argv that the parser takes.
struct Listing {
  std::set<std::string> options;
  std::set<std::string> keys;
  std::set<std::string> folders;
};

// Splits at commas and trims spaces, so "Escape , B" gives "Escape" and "B".
void AddKeys(const std::string& names, std::set<std::string>& keys) {
  std::stringstream list(names);
  for (std::string key; std::getline(list, key, ',');) {
    // For a piece of nothing but spaces the search gives npos and the whole piece is erased. On
    // the empty string the next line's npos + 1 wraps to 0, which is harmless, and the piece is
    // then dropped.
    key.erase(0, key.find_first_not_of(' '));
    key.erase(key.find_last_not_of(' ') + 1);
    if (!key.empty()) keys.insert(key);
  }
}

void AddFolders(const std::string& line, std::set<std::string>& folders) {
  // The match is greedy and has to end in a slash, so "~/a/b/c.json" yields the folder "~/a/b/"
  // without the file name. Compiled once, as it is used for many lines.
  static const std::regex folder(R"(~/[A-Za-z0-9._/-]+/)");
  for (std::sregex_iterator it(line.begin(), line.end(), folder), end; it != end; ++it) folders.insert(it->str());
}

Listing FromHelp(const std::string& help) {
  Listing out;
  // The long option must come right after two spaces or after a short form, as in "  -h, --help".
  // Options mentioned further along in a description are not counted.
  static const std::regex option(R"(^  (?:-[a-z], )?(--[a-z-]+))");
  std::stringstream lines(help);
  std::string section;
  for (std::string line; std::getline(lines, line);) {
    // A line that does not begin with a space opens a section; blank lines leave the current one
    // in force.
    if (!line.empty() && line[0] != ' ') section = line;
    std::smatch m;
    if (std::regex_search(line, m, option)) out.options.insert(m[1]);
    if (section.starts_with("Keys") && line.starts_with("  ")) {
      // Names end at the first run of two spaces. Without one, gap is npos and substr takes the
      // rest of the line.
      const auto gap = line.find("  ", 2);
      // A third space marks a continuation of the description above, not a new key.
      if (line[2] != ' ') AddKeys(line.substr(2, gap - 2), out.keys);
    }
    if (section.starts_with("Files")) AddFolders(line, out.folders);
  }
  return out;
}

// Counts only the line straight after a .TP as an item, strips its roff markup and sorts it by the
// section it stands in.
Listing FromManPage(const std::string& page) {
  Listing out;
  std::stringstream lines(page);
  std::string section;
  bool afterTp = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(".SH ")) section = line.substr(4);
    // The flag is copied before it is set anew: it tells about the line before, while the next
    // statement looks at this one.
    const bool itemLine = afterTp;
    afterTp = line == ".TP";
    if (!itemLine) continue;
    // ".BR \-\-size =\fIW\fRx\fIH\fR" -> "--size =WxH"; ".BR Escape ", " B" -> "Escape, B"
    std::string text = std::regex_replace(line, std::regex(R"(^\.(BR|B|I) )"), "");
    text = std::regex_replace(text, std::regex(R"(\\f[BIR])"), "");
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    // Joins arguments parted by a quoted comma: Escape ", " B becomes "Escape , B". The space left
    // before the comma is trimmed by AddKeys and allowed for by the option pattern below.
    text = std::regex_replace(text, std::regex(R"(" *, *")"), ",");
    if (section == "OPTIONS") {
      std::smatch m;
      if (std::regex_search(text, m, std::regex(R"(^(?:-[a-z] *, *)?(--[a-z-]+))"))) out.options.insert(m[1]);
    } else if (section == "KEYS") {
      AddKeys(text, out.keys);
    } else if (section == "FILES") {
      AddFolders(text, out.folders);
    }
  }
  return out;
}

// The arguments are taken by value because argv needs writable characters. The program's name goes
// in first, before the pointers are collected, since inserting later could move the strings they
// point into.
ParseResult Parse(std::vector<std::string> args, Options& options, std::string& error) {
  args.insert(args.begin(), "zuzod");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(Options, BadValuesSayWhatIsAllowed) {
  // A size that reads as two numbers but is out of range gets the limit it broke, as with 63x960.
  // One that cannot be read, 99999999999 included as too large for a 32-bit int, gets the general
  // form. nan and inf must fail too, although common number parsers accept them.
  const struct {
    std::vector<std::string> args;
    // The complete message without a newline. Text from the user is made printable, so an escape
    // byte appears as \x1b, and is cut to 80 characters: two dashes and 78 of the 100 x's, then
    // three dots.
    std::string error;
  } cases[] = {
      {{"--size=10x10"}, "zuzod: invalid argument '10x10' for '--size': the smallest window is 64x64"},
      {{"--size=63x960"}, "zuzod: invalid argument '63x960' for '--size': the smallest window is 64x64"},
      {{"--size=540x20000"}, "zuzod: invalid argument '540x20000' for '--size': the largest window is 16384x16384"},
      {{"--size=big"},
       "zuzod: invalid argument 'big' for '--size': expected WIDTHxHEIGHT from 64x64 to 16384x16384, e.g. 540x960"},
      {{"--size=99999999999x5"},
       "zuzod: invalid argument '99999999999x5' for '--size': expected WIDTHxHEIGHT from 64x64 to 16384x16384, e.g. "
       "540x960"},
      {{"--headless", "--frame-time=1e-30"},
       "zuzod: invalid argument '1e-30' for '--frame-time': expected seconds from 0.001 to 0.25"},
      {{"--headless", "--frame-time=nan"},
       "zuzod: invalid argument 'nan' for '--frame-time': expected seconds from 0.001 to 0.25"},
      {{"--headless", "--frame-time", "inf"},
       "zuzod: invalid argument 'inf' for '--frame-time': expected seconds from 0.001 to 0.25"},
      {{"--headless", "--frame-time=0.5"},
       "zuzod: invalid argument '0.5' for '--frame-time': expected seconds from 0.001 to 0.25"},
      {{"--seed=-1"}, "zuzod: invalid argument '-1' for '--seed': expected a whole number"},
      {{"--seed=\x1b[31m"}, "zuzod: invalid argument '\\x1b[31m' for '--seed': expected a whole number"},
      {{"--frame-time"}, "zuzod: option '--frame-time' requires an argument; try 'zuzod --help'"},
      {{"--" + std::string(100, 'x')},
       "zuzod: unrecognized option '--" + std::string(78, 'x') + "...'; try 'zuzod --help'"},
      {{"--script=a.txt"}, "zuzod: --script needs --headless"},
      {{"--headless", "--record=run.txt"},
       "zuzod: --record records a window run; a headless run is its script already"},
      {{"--record=run.txt", "--trace=run.txt"}, "zuzod: --record and --trace cannot write the same file"},
      {{"--record="}, "zuzod: invalid argument '' for '--record': expected a file"},
      {{"--simulate", "--record=run.txt"},
       "zuzod: --simulate and --demo run the bot themselves; they cannot go with --headless, --script, --trace or "
       "--record"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so that an option set by one cannot satisfy or upset the checks of the
    // next.
    Options options;
    std::string error;
    EXPECT_EQ(Parse(c.args, options, error), ParseResult::Error) << c.args.back();
    EXPECT_EQ(error, c.error) << c.args.back();
  }
}

// GNU programs take -h for --help.
TEST(Options, DashHIsHelp) {
  // Help is also recognised after another valid option.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-h"}, {"--size=540x960", "--help"}}) {
    Options options;
    std::string error;
    EXPECT_EQ(Parse(args, options, error), ParseResult::Help) << args.back();
  }
  Options options;
  std::string error;
  EXPECT_EQ(Parse({"-x"}, options, error), ParseResult::Error);
}

TEST(Options, TheEdgesOfEachRangeAreAccepted) {
  // Both ends of a range belong to it. The two sizes also cover both ways to give a value, after
  // an equals sign and as the next argument.
  const struct {
    std::vector<std::string> args;
    int width, height;
    float frameTime;
  } cases[] = {
      {{}, 540, 960, kDefaultFrameTime},
      {{"--size=64x64"}, 64, 64, kDefaultFrameTime},
      {{"--size", "16384x16384"}, 16384, 16384, kDefaultFrameTime},
      {{"--headless", "--frame-time=0.001"}, 540, 960, 0.001f},
      {{"--headless", "--frame-time=0.25"}, 540, 960, 0.25f},
  };
  for (const auto& c : cases) {
    Options options;
    std::string error;
    EXPECT_EQ(Parse(c.args, options, error), ParseResult::Run) << error;
    EXPECT_EQ(options.width, c.width);
    EXPECT_EQ(options.height, c.height);
    // Exact equality is meant: the parsed value must be the same float as the literal.
    EXPECT_EQ(options.frameTime, c.frameTime);
  }
}

// Every option the help lists is one the parser knows: alone, each runs, asks for its value or
// names what it cannot go without, and none is unrecognised.
TEST(Options, EveryOptionTheHelpListsIsKnown) {
  const Listing help = FromHelp(HelpText());
  // Must stop the test: if the help's layout changed and no option were found, the loop below
  // would pass without checking anything.
  ASSERT_GE(help.options.size(), 10u) << "the help's options were not found";
  for (const std::string& option : help.options) {
    Options options;
    std::string error;
    // The result is ignored on purpose, since an option alone may rightly end in an error, as
    // --frame-time does for want of its value. Only the message for an unknown option counts as a
    // failure.
    Parse({option}, options, error);
    EXPECT_FALSE(error.starts_with("zuzod: unrecognized option")) << error;
  }
}

TEST(Options, ManPageAndHelpListTheSameOptionsKeysAndFolders) {
  std::ifstream file(std::string(ZUZOD_TEST_SOURCE_DIR) + "/packaging/zuzod.6");
  ASSERT_TRUE(file) << "packaging/zuzod.6 cannot be read";
  std::stringstream page;
  page << file.rdbuf();
  const Listing help = FromHelp(HelpText());
  const Listing man = FromManPage(page.str());
  // These counts guard the comparisons below: two empty sets are equal, so a pattern that matched
  // nothing in either text would go unnoticed.
  EXPECT_GE(help.options.size(), 10u) << "the help's options were not found";
  EXPECT_GE(help.keys.size(), 10u) << "the help's keys were not found";
  EXPECT_EQ(help.folders.size(), 4u) << "data, state, cache and configuration";
  EXPECT_EQ(man.options, help.options);
  EXPECT_EQ(man.keys, help.keys);
  EXPECT_EQ(man.folders, help.folders);
}

}  // namespace
