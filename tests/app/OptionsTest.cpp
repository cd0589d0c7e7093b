// The command line: what each option accepts, and the one line a bad one gets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

ParseResult Parse(std::vector<std::string> args, Options& options, std::string& error) {
  args.insert(args.begin(), "zuzod");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(Options, BadValuesSayWhatIsAllowed) {
  const struct {
    std::vector<std::string> args;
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
      {{"--script=a.txt"}, "zuzod: --script and --trace need --headless"},
  };
  for (const auto& c : cases) {
    Options options;
    std::string error;
    EXPECT_EQ(Parse(c.args, options, error), ParseResult::Error) << c.args.back();
    EXPECT_EQ(error, c.error) << c.args.back();
  }
}

TEST(Options, TheEdgesOfEachRangeAreAccepted) {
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
    EXPECT_EQ(options.frameTime, c.frameTime);
  }
}

}  // namespace
