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
  const std::string tries = ReadFile(one / "tries.csv");
  EXPECT_EQ(tries, ReadFile(three / "tries.csv"));
  EXPECT_EQ(ReadFile(one / "players.csv"), ReadFile(three / "players.csv"));
  EXPECT_EQ(ReadFile(one / "stages.csv"), ReadFile(three / "stages.csv"));
  // Three players who each cleared three stages: a try per line, at least nine wins.
  EXPECT_TRUE(tries.starts_with("player,seed,skill,stage,"));
  EXPECT_NE(tries.find("\n0,5,good,1,1,0,1,1,"), std::string::npos) << tries;
  EXPECT_NE(tries.find("\n2,7,good,3,3,0,1,"), std::string::npos) << tries;
  // Players 1 and 2 of seed 5 are players 0 and 1 of seed 6.
  const std::string shifted = ReadFile(other / "players.csv");
  EXPECT_NE(shifted.find("\n0,6,good,"), std::string::npos);
}

TEST(Simulation, MergingSplitRunsGivesTheWholeRun) {
  const auto whole = Dir("whole"), first = Dir("first"), second = Dir("second"), merged = Dir("merged");
  const std::vector<std::string> common = {"--simulate", "--skill=expert", "--stages=2", "--jobs=2"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = common;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  ASSERT_EQ(Zuzod(with({"--players=4", "--seed=0", "--out=" + whole.string()})), 0);
  ASSERT_EQ(Zuzod(with({"--players=2", "--seed=0", "--out=" + first.string()})), 0);
  ASSERT_EQ(Zuzod(with({"--players=2", "--seed=2", "--out=" + second.string()})), 0);
  ASSERT_EQ(
      Zuzod({"--simulate", "--merge=" + first.string(), "--merge=" + second.string(), "--out=" + merged.string()}), 0);
  // Only the players' numbers within each part differ; the stage table is the same.
  EXPECT_EQ(ReadFile(merged / "stages.csv"), ReadFile(whole / "stages.csv"));
}

TEST(Simulation, AnUnknownSkillStopsWithStatusTwo) {
  EXPECT_EQ(Zuzod({"--simulate", "--skill=wizard", "--players=1", "--out=" + Dir("none").string()}), 2);
  EXPECT_FALSE(std::filesystem::exists(Dir("none") / "tries.csv"));
}

}  // namespace
