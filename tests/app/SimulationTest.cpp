// The simulation: a short one gives the same numbers for a seed, however it is split over
// worker processes, and a bad skill stops it with status 2.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "app/Simulation.h"
#include "support/ShippedAssets.h"
#include "support/TestFiles.h"

extern char** environ;

namespace {

using testfiles::ReadFile;

std::filesystem::path Dir(const std::string& name) {
  const auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "simulation" / name;
  std::filesystem::remove_all(dir);
  return dir;
}

// Runs the program with these arguments; returns its exit status.
int Zuzod(std::vector<std::string> args) {
  args.insert(args.begin(), ZUZOD_PROGRAM);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, ZUZOD_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char* const kTables[] = {"tries.csv", "players.csv", "sessions.csv", "knives.csv", "stages.csv"};

TEST(Simulation, TheSameSeedsGiveTheSameNumbersHoweverTheRunIsSplit) {
  const auto one = Dir("one"), three = Dir("three"), other = Dir("other");
  const std::vector<std::string> common = {"--simulate", "--skill=good", "--players=3", "--stages=3"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = common;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  ASSERT_EQ(Zuzod(with({"--seed=5", "--jobs=1", "--out=" + one.string()})), 0);
  ASSERT_EQ(Zuzod(with({"--seed=5", "--jobs=3", "--out=" + three.string()})), 0);
  ASSERT_EQ(Zuzod(with({"--seed=6", "--jobs=3", "--out=" + other.string()})), 0);
  for (const char* table : kTables) EXPECT_EQ(ReadFile(one / table), ReadFile(three / table)) << table;
  // Three players who each cleared three stages, a session each: a try per line.
  const std::string tries = ReadFile(one / "tries.csv");
  EXPECT_TRUE(tries.starts_with("player,seed,skill,stage,"));
  EXPECT_NE(tries.find(",good,1,1,0,1,1,"), std::string::npos) << tries;
  EXPECT_NE(tries.find("\n2,"), std::string::npos) << tries;
  EXPECT_NE(ReadFile(one / "sessions.csv").find(",good,1,0.0000,"), std::string::npos);
  // Another run seed: other players.
  EXPECT_NE(ReadFile(other / "players.csv"), ReadFile(one / "players.csv"));
}

TEST(Simulation, ShardsOfPlayersMergeIntoTheWholeRun) {
  const auto whole = Dir("whole"), first = Dir("first"), second = Dir("second"), merged = Dir("merged");
  const std::vector<std::string> common = {"--simulate", "--skill=expert", "--stages=2", "--jobs=2", "--seed=4"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = common;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  ASSERT_EQ(Zuzod(with({"--players=4", "--out=" + whole.string()})), 0);
  ASSERT_EQ(Zuzod(with({"--players=2", "--first-player=2", "--out=" + second.string()})), 0);
  ASSERT_EQ(Zuzod(with({"--players=2", "--out=" + first.string()})), 0);
  // The parts in either order: players keep their numbers, so the tables are the whole run's.
  ASSERT_EQ(
      Zuzod({"--simulate", "--merge=" + second.string(), "--merge=" + first.string(), "--out=" + merged.string()}), 0);
  for (const char* table : kTables) EXPECT_EQ(ReadFile(merged / table), ReadFile(whole / table)) << table;
  // A part given twice is refused rather than counted twice.
  EXPECT_EQ(Zuzod({"--simulate", "--merge=" + first.string(), "--merge=" + first.string(),
                   "--out=" + Dir("twice").string()}),
            2);
}

TEST(Simulation, ComparingTwoCopiesOfOneFileShowsNoDifference) {
  const auto out = Dir("compare");
  const auto files = Dir("variants");
  std::filesystem::create_directories(files);
  const std::filesystem::path shipped = testing_support::ShippedAssets() / "settings" / "knifegame.json";
  std::filesystem::copy_file(shipped, files / "old.json");
  std::filesystem::copy_file(shipped, files / "new.json");
  ASSERT_EQ(Zuzod({"--simulate", "--skill=casual", "--players=2", "--stages=2", "--jobs=2", "--compare",
                   (files / "old.json").string(), (files / "new.json").string(), "--out=" + out.string()}),
            0);
  for (const char* table : kTables) {
    ASSERT_TRUE(std::filesystem::exists(out / "old" / table)) << table;
    EXPECT_EQ(ReadFile(out / "old" / table), ReadFile(out / "new" / table)) << table;
  }
  // A broken variant stops the run before anyone plays, naming its file.
  std::ofstream(files / "broken.json") << "{";
  EXPECT_EQ(Zuzod({"--simulate", "--players=1", "--compare", (files / "old.json").string(),
                   (files / "broken.json").string(), "--out=" + Dir("broken").string()}),
            2);
  EXPECT_FALSE(std::filesystem::exists(Dir("broken") / "old" / "tries.csv"));
}

TEST(Simulation, AnUnknownSkillStopsWithStatusTwo) {
  EXPECT_EQ(Zuzod({"--simulate", "--skill=wizard", "--players=1", "--out=" + Dir("none").string()}), 2);
  EXPECT_FALSE(std::filesystem::exists(Dir("none") / "tries.csv"));
}

}  // namespace
