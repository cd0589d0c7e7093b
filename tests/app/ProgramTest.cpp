// The program as a process: a saved game that survives the program being killed at any moment,
// and a second copy on the same data folder that says the game is running and stops.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <random>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/prefs/Preferences.h"
#include "platform/prefs/sqlite/SqlitePreferenceBackend.h"
#include "support/ChildProcess.h"
#include "support/TestFiles.h"

extern char** environ;

namespace {

using testfiles::ReadFile;

std::filesystem::path FreshDir(const std::string& name) {
  const auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "program" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The built program, started with its standard output on a pipe the test reads and its standard
// error in a file.
class ProgramProcess {
 public:
  ProgramProcess(std::vector<std::string> args, const std::filesystem::path& stderrFile,
                 const std::vector<std::string>& extraEnvironment = {}) {
    args.insert(args.begin(), ZUZOD_PROGRAM);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe: " << std::strerror(errno);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string_view entry(*variable);
      bool replaced = false;
      for (const std::string& extra : extraEnvironment)
        replaced = replaced || entry.substr(0, entry.find('=') + 1) == extra.substr(0, extra.find('=') + 1);
      if (!replaced) environment.emplace_back(entry);
    }
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    const int rc = posix_spawn(&pid_, ZUZOD_PROGRAM, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    output_ = out[0];
    if (rc != 0) {
      pid_ = -1;
      ADD_FAILURE() << "cannot start " << ZUZOD_PROGRAM << ": " << std::strerror(rc);
    }
  }
  ~ProgramProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
  }
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  // Waits for the program's output to hold `text`; false if it ends first.
  bool WaitFor(std::string_view text) {
    while (text_.find(text) == std::string::npos) {
      if (ended_) return false;
      ReadSome();
    }
    return true;
  }
  // Takes what the program writes until it has written `lines` lines in all, or has ended.
  void ReadLines(long lines) {
    while (!ended_ && std::count(text_.begin(), text_.end(), '\n') < lines) ReadSome();
  }
  void ReadToEnd() {
    while (!ended_) ReadSome();
  }
  void Kill() { kill(pid_, SIGKILL); }
  // Reaps the program and returns its wait status.
  int Wait() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }
  const std::string& Output() const { return text_; }

 private:
  void ReadSome() {
    char buffer[65536];
    const ssize_t n = read(output_, buffer, sizeof buffer);
    if (n > 0) {
      text_.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      ended_ = true;
    }
  }

  pid_t pid_ = -1;
  int output_ = -1;
  bool ended_ = false;
  std::string text_;
};

// A stored value as a text that tells its type: "int 5", "text abc".
using StoreValues = std::map<std::string, std::string>;

std::string FromTrace(const nlohmann::json& value) {
  return value.is_number_integer() ? "int " + std::to_string(value.get<std::int64_t>())
                                   : "text " + value.get<std::string>();
}

// Reads the store without changing it (a read-only connection recovers a killed run's log in
// memory and leaves the files for the game to recover), after checking every page and index.
StoreValues ReadStore(const std::filesystem::path& file, std::string& integrity) {
  StoreValues values;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    integrity = std::string("cannot open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return values;
  }
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  integrity.clear();
  while (sqlite3_step(check) == SQLITE_ROW) integrity += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  sqlite3_finalize(check);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr);
  while (sqlite3_step(select) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    values[key] = sqlite3_column_type(select, 1) == SQLITE_INTEGER
                      ? "int " + std::to_string(sqlite3_column_int64(select, 1))
                      : std::string("text ") + reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return values;
}

// Plays rounds and collects gifts over and over: coins one per frame from every gift, the gift's
// due time flushed at every collection, stage progress, the game-over counter, and between rounds
// a knife bought and the selection switched back and forth in the collection, then the sound and
// music switches flipped. A press on a button that is not shown only writes an error line, so the
// script needs no knowledge of how each round goes.
std::string PlayAndCollectGifts() {
  const char* const knives[] = {"dagger", "cleaver", "machete", "hunter", "fossil", "tanto"};
  std::string script = "seconds 4.2\nframes 40\n";
  for (int round = 0; round < 40; ++round) {
    script += "press dailyRewardBtn\nseconds 2\nclock +7200\npress playBtn\nseconds 1.2\n";
    for (int throwNo = 0; throwNo < 12; ++throwNo) script += "tap 540 300\nseconds 0.25\n";
    script += "seconds 1.5\npress dailyRewardBtn\nseconds 2\nclock +7200\npress BackTo_HomePage\nseconds 1\n";
    script += "seconds 1.5\npress CharacterBtn\nseconds 1.5\npress knife:" + std::string(knives[round % 6]) +
              "\npress unlockBtn\nseconds 0.5\npress knife:chef's knife\npress unlockBtn\nseconds 0.3\npress BackBtn\n"
              "seconds 1.5\npress ToggleSound\npress SettingBtn\nseconds 0.5\npress ToggleMusic\npress BackBtn\n"
              "seconds 0.5\n";
  }
  return script;
}

int KillRuns() {
  // A longer hunt: ZUZOD_KILL_RUNS=600 ctest -R Killed
  if (const char* runs = std::getenv("ZUZOD_KILL_RUNS"); runs != nullptr && std::atoi(runs) > 0) return std::atoi(runs);
  return 40;
}

// Every run plays on the store the killed runs before it left. After each kill the store must
// pass SQLite's integrity check, open without a word from the game, and every key must hold the
// value it had before the run or one the run wrote (the trace shows a write before it can reach
// the disk). The moments of the kills are random, from the first instant of start-up (the store
// being opened, a killed run's log recovered) to deep in play (gift coins every frame, flushes).
// The runs go in four chains side by side, each on a store of its own, so the whole takes the
// time of one chain.
TEST(Program, KilledAtRandomMomentsItLeavesEveryKeyWithItsOldOrNewValue) {
  const std::filesystem::path dir = FreshDir("killed");
  const std::filesystem::path script = dir / "play.txt";
  std::ofstream(script) << PlayAndCollectGifts();
  const std::filesystem::path calibrationErrors = dir / "stderr.txt";

  // How many trace lines a whole run writes, so that each killed run is cut at a point of its
  // progress (after a drawn number of its lines) rather than at a moment of the clock, which a
  // loaded machine or a sanitizer build would move. The second of two runs is counted: the first
  // also fills the sound cache, which the killed runs find full.
  long wholeRunLines = 0;
  for (int calibration = 0; calibration < 2; ++calibration) {
    ProgramProcess whole(
        {"--headless", "--script", script.string(), "--data-dir", (dir / "calibration").string(), "--trace", "-"},
        calibrationErrors);
    whole.ReadToEnd();
    const int status = whole.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(calibrationErrors);
    wholeRunLines = std::count(whole.Output().begin(), whole.Output().end(), '\n');
  }
  ASSERT_GT(wholeRunLines, 20) << "a whole run should write a trace line a write and more";
  const unsigned seed = std::random_device{}();
  constexpr int kChains = 4;
  const int runs = (KillRuns() + kChains - 1) / kChains;  // a chain's
  std::set<std::string> keysSeen[kChains];
  int runsKilled[kChains] = {};
  // One chain of runs on its own store; its kill points drawn from its own generator.
  auto playChain = [&](int chain, std::set<std::string>& seen, int& killed) {
    const std::filesystem::path data = dir / ("data" + std::to_string(chain));
    const std::filesystem::path file = data / "prefs.sqlite";
    const std::filesystem::path errors = dir / ("stderr" + std::to_string(chain) + ".txt");
    std::mt19937 random(seed + static_cast<unsigned>(chain));
    std::uniform_int_distribution<long> killAfterLines(1, wholeRunLines * 9 / 10);
    for (int run = 0; run < runs; ++run) {
      const long killAt = killAfterLines(random);
      SCOPED_TRACE("chain " + std::to_string(chain) + ", run " + std::to_string(run) + " of generator seed " +
                   std::to_string(seed) + ", killed after " + std::to_string(killAt) + " trace lines");
      std::string integrity = "ok";
      const StoreValues before = run == 0 ? StoreValues{} : ReadStore(file, integrity);

      ProgramProcess game({"--headless", "--script", script.string(), "--data-dir", data.string(), "--trace", "-",
                           "--seed", std::to_string(chain * runs + run)},
                          errors);
      // The first run is not killed before its store is made, so that no run finds a store cut off
      // while SQLite wrote its first page (which the game reports as not its own).
      if (run == 0) {
        ASSERT_TRUE(game.WaitFor("\"kind\":\"pref\"")) << ReadFile(errors);
      }
      game.ReadLines(killAt);
      game.Kill();
      game.ReadToEnd();
      const int status = game.Wait();
      if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        ++killed;
      } else {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the game ended on its own with status " << status << ":\n"
            << ReadFile(errors);
      }

      const std::string stderrText = ReadFile(errors);
      EXPECT_EQ(stderrText.find("Preferences:"), std::string::npos) << "the store did not open cleanly:\n" << stderrText;
      std::map<std::string, std::set<std::string>> written;
      std::istringstream lines(game.Output());
      for (std::string line; std::getline(lines, line);) {
        if (lines.eof()) break;  // cut off by the kill, and not a write: those are flushed whole
        const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(record.is_discarded()) << "not a trace line: " << line;
        if (record["kind"] == "pref") written[record["key"].get<std::string>()].insert(FromTrace(record["value"]));
        if (record["kind"] == "log") {
          EXPECT_NE(record["text"].get<std::string>().rfind("Preferences:", 0), 0u) << record["text"];
        }
      }

      const StoreValues after = ReadStore(file, integrity);
      ASSERT_EQ(integrity, "ok");
      for (const auto& [key, value] : before) EXPECT_TRUE(after.contains(key)) << key << " was lost; it held " << value;
      for (const auto& [key, value] : after) {
        seen.insert(key);
        const auto old = before.find(key);
        const bool isOld = old != before.end() && old->second == value;
        const bool isNew = written.contains(key) && written[key].contains(value);
        EXPECT_TRUE(isOld || isNew) << key << " holds " << value << ", neither its old value ("
                                    << (old != before.end() ? old->second : "none") << ") nor one the run wrote";
      }
    }
  };
  std::vector<std::thread> chains;
  for (int chain = 0; chain < kChains; ++chain)
    chains.emplace_back(playChain, chain, std::ref(keysSeen[chain]), std::ref(runsKilled[chain]));
  for (std::thread& chain : chains) chain.join();
  int killedInAll = 0;
  std::set<std::string> seenInAll;
  for (int chain = 0; chain < kChains; ++chain) {
    killedInAll += runsKilled[chain];
    seenInAll.insert(keysSeen[chain].begin(), keysSeen[chain].end());
  }
  EXPECT_GT(killedInAll, kChains * runs / 2) << "most runs should be killed in the middle of play";
  for (const char* key : {"knife_COINS", "knifeGAMES_DAILY_REWARD_TIME", "HIGHESTSTATE", "DAGGER",
                          "knife_CURRENT_CHARACTER", "MutePreference", "MusicVolume"})
    EXPECT_TRUE(seenInAll.contains(key)) << "the runs never got as far as storing " << key;
}

// The progress a player made before the disk went read-only or full shows when the game starts,
// and play goes on.
TEST(Program, ASavedGameOnAReadOnlyOrFullDiskShowsInTheGame) {
  struct Case {
    const char* name;
    const char* reason;
    // Makes the folder unwritable, in the test's own mount namespace.
    void (*block)(const std::filesystem::path& data);
  };
  const Case cases[] = {
      {"a read-only mount", "Read-only file system",
       [](const std::filesystem::path& data) {
         ASSERT_EQ(mount(data.c_str(), data.c_str(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
         ASSERT_EQ(mount(nullptr, data.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
             << std::strerror(errno);
       }},
      {"a full disk", "No space left on device",
       [](const std::filesystem::path& data) {
         std::ofstream out(data / "filler", std::ios::binary);
         const std::string block(4096, 'f');
         while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) out.flush();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path dir = FreshDir("unwritable");
    const std::filesystem::path data = dir / "data";
    std::filesystem::create_directories(data);
    const std::filesystem::path script = dir / "play.txt";
    std::ofstream(script) << "seconds 4.2\nframes 40\ndump\npress dailyRewardBtn\nseconds 2\ndump\n";
    RUN_ISOLATED_OR_SKIP(testing_support::Isolation::PrivateMounts, [&] {
      ASSERT_EQ(mount("tmpfs", data.c_str(), "tmpfs", 0, "size=512k,mode=0700"), 0) << std::strerror(errno);
      {
        engine::Preferences prefs(
            std::make_unique<engine::SqlitePreferenceBackend>(data / engine::kPreferencesFileName));
        prefs.SetInt("knife_COINS", 500);
        prefs.SetInt("HIGHESTSTATE", 7);
        prefs.SetInt("STATE_SAVED_POINT", 6);
        prefs.SetInt("BOSS_SAVED_STATE", 10);
      }
      c.block(data);

      ProgramProcess game({"--headless", "--script", script.string(), "--data-dir", data.string(), "--trace", "-"},
                          dir / "stderr.txt");
      game.ReadToEnd();
      const int status = game.Wait();
      const std::string errors = ReadFile(dir / "stderr.txt");
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << errors;
      EXPECT_NE(errors.find("cannot be written (" + std::string(c.reason) + "); its saved progress is read"),
                std::string::npos)
          << errors;
      const std::string& trace = game.Output();
      EXPECT_NE(trace.find(R"("currentState":6,"highestState":7,"coins":500,)"), std::string::npos)
          << "the saved progress shows on the home screen";
      EXPECT_NE(trace.find(R"("kind":"pref","key":"knifeGAMES_DAILY_REWARD_TIME")"), std::string::npos)
          << "play goes on: the gift is collected";
      EXPECT_EQ(trace.find("Preferences:"), std::string::npos) << "one line at the start is all";
    });
  }
}

// A window run never falls back to a driver nobody sees: a display that is set but cannot be
// opened, or none at all, ends the start with status 1 and one line naming it, and the store is
// free again for the next start.
TEST(Program, AWindowRunOnADisplayThatIsNotThereSaysWhichAndStops) {
  const std::filesystem::path dir = FreshDir("no-display");
  struct Case {
    const char* name;
    std::vector<std::string> environment;
    std::string line;
  };
  const Case cases[] = {
      {"an X display that is not there",
       {"DISPLAY=:0.7", "WAYLAND_DISPLAY="},
       R"(zuzod: cannot open a window (the display ":0.7" (DISPLAY) cannot be opened: )"},
      {"a Wayland display that is not there",
       {"DISPLAY=", "WAYLAND_DISPLAY=zuzod-no-such-wayland-0"},
       R"(zuzod: cannot open a window (the display "zuzod-no-such-wayland-0" (WAYLAND_DISPLAY) cannot be opened: )"},
      {"no display at all", {"DISPLAY=", "WAYLAND_DISPLAY="}, "zuzod: cannot open a window (no display to open it on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> environment = c.environment;
    // SDL's own choice of driver, as a player's desktop leaves it (SDL's leaks are not ours),
    // and a runtime folder, as a desktop session has one.
    std::filesystem::create_directories(dir / "runtime");
    environment.insert(environment.end(), {"SDL_VIDEODRIVER=", "ASAN_OPTIONS=detect_leaks=0",
                                           "XDG_RUNTIME_DIR=" + (dir / "runtime").string()});
    ProgramProcess game({"--data-dir", (dir / "data").string()}, dir / "stderr.txt", environment);
    game.ReadToEnd();
    const int status = game.Wait();
    const std::string errors = ReadFile(dir / "stderr.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << errors;
    EXPECT_EQ(errors.rfind(c.line, 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    engine::SqlitePreferenceBackend next(dir / "data" / engine::kPreferencesFileName);
    EXPECT_FALSE(next.HeldByAnotherGame()) << "nothing keeps the store locked";
  }
}

// --cancel-reminders stops the game's own timers (a stand-in systemctl records what it was
// asked) and empties the pending list, whether or not a user systemd answers.
TEST(Program, CancelRemindersStopsTheTimersAndEmptiesThePendingList) {
  const std::filesystem::path dir = FreshDir("cancel-reminders");
  std::filesystem::create_directories(dir / "bin");
  std::filesystem::create_directories(dir / "state");
  for (const bool systemdAnswers : {true, false}) {
    SCOPED_TRACE(systemdAnswers ? "with a user systemd" : "without one");
    std::ofstream(dir / "bin" / "systemctl") << "#!/bin/sh\necho \"$@\" >> " << (dir / "asked.txt").string()
                                             << "\nexit " << (systemdAnswers ? 0 : 1) << "\n";
    std::filesystem::permissions(dir / "bin" / "systemctl", std::filesystem::perms(0755));
    std::filesystem::remove(dir / "asked.txt");
    std::ofstream(dir / "state" / "reminders.json")
        << R"({"reminders": [{"id": "63902822404-9", "due": "2099-01-01T00:00:00", "title": "t", "text": "x"}]})";
    ProgramProcess cancel({"--cancel-reminders"}, dir / "stderr.txt",
                          {"ZUZOD_STATE_DIR=" + (dir / "state").string(), "PATH=" + (dir / "bin").string()});
    cancel.ReadToEnd();
    const int status = cancel.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << ReadFile(dir / "stderr.txt");
    EXPECT_EQ(ReadFile(dir / "asked.txt"), "--user stop -- zuzod-reminder-*.timer\n");
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "state" / "reminders.json"))["reminders"].size(), 0u);
    const std::string said = cancel.Output() + ReadFile(dir / "stderr.txt");
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
}

// What the program says at its end is what happened: a recording that could not be written is
// no success, and a simulation names the processes it ran on, not the ones asked for.
TEST(Program, ItsLastLineSaysWhatHappened) {
  const std::filesystem::path dir = FreshDir("last-line");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* said;
  };
  const Case cases[] = {
      {"a recording on a full disk", {"--record=/dev/full", "--quit-after=5"}, 2, "--record: cannot write"},
      {"more jobs than players",
       {"--simulate", "--jobs=4096", "--players=2", "--stages=1", "--skill=casual", "--out=" + (dir / "sim").string()},
       0,
       " on 2 processes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!std::filesystem::exists("/dev/full") && c.status == 2) continue;
    std::vector<std::string> args = c.args;
    args.push_back("--data-dir=" + (dir / "data").string());
    ProgramProcess run(args, dir / "stderr.txt",
                       {"SDL_VIDEODRIVER=dummy", "ZUZOD_STATE_DIR=" + (dir / "state").string()});
    run.ReadToEnd();
    const int status = run.Wait();
    const std::string said = run.Output() + ReadFile(dir / "stderr.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << status << "\n" << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  }
}

// A second start in a window, as from the desktop's menu, brings the running window to the
// front instead of failing without a word.
TEST(Program, ASecondStartBringsTheRunningWindowToTheFront) {
  const std::filesystem::path dir = FreshDir("to-the-front");
  std::filesystem::create_directories(dir / "runtime");
  std::filesystem::permissions(dir / "runtime", std::filesystem::perms::owner_all);
  const std::vector<std::string> environment = {"SDL_VIDEODRIVER=dummy",
                                                "XDG_RUNTIME_DIR=" + (dir / "runtime").string(),
                                                "ZUZOD_STATE_DIR=" + (dir / "state").string()};
  const std::vector<std::string> args = {"--data-dir", (dir / "data").string()};
  std::vector<std::string> firstArgs = args;
  firstArgs.insert(firstArgs.end(), {"--trace", "-"});
  ProgramProcess first(firstArgs, dir / "first.txt", environment);
  ASSERT_TRUE(first.WaitFor("\"kind\":\"pref\"")) << "the first window plays\n" << ReadFile(dir / "first.txt");

  ProgramProcess second(args, dir / "second.txt", environment);
  second.ReadToEnd();
  const int status = second.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadFile(dir / "second.txt"), "zuzod: the game is already running; its window is brought to the front\n");
  first.Kill();
  first.ReadToEnd();
  first.Wait();
}

TEST(Program, ASecondCopyOnTheSameDataFolderSaysTheGameIsRunningAndStops) {
  const std::filesystem::path dir = FreshDir("second");
  const std::filesystem::path script = dir / "play.txt";
  std::ofstream(script) << PlayAndCollectGifts();
  const std::filesystem::path data = dir / "data";

  ProgramProcess first({"--headless", "--script", script.string(), "--data-dir", data.string(), "--trace", "-"},
                       dir / "first.txt");
  ASSERT_TRUE(first.WaitFor("\"kind\":\"pref\"")) << "the first copy is playing\n" << ReadFile(dir / "first.txt");

  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {"headless", {"--headless", "--data-dir", data.string()}, 2},
      // No video driver: a copy that went past the check would fail to open its window instead
      // of waiting for a player.
      {"in a window", {"--data-dir", data.string()}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramProcess second(c.args, dir / "second.txt", {"SDL_VIDEODRIVER=no-such-driver"});
    second.ReadToEnd();
    const int status = second.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << status;
    EXPECT_EQ(ReadFile(dir / "second.txt"), "zuzod: the game is already running with the data folder " + data.string() +
                                                "; close it first, or give this one another --data-dir\n");
  }

  first.Kill();
  first.ReadToEnd();
  first.Wait();
  const std::filesystem::path shortScript = dir / "short.txt";
  std::ofstream(shortScript) << "frames 2\n";
  ProgramProcess next({"--headless", "--script", shortScript.string(), "--data-dir", data.string()}, dir / "next.txt");
  next.ReadToEnd();
  const int status = next.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the folder is free once the first copy is gone\n"
                                                             << ReadFile(dir / "next.txt");
}

}  // namespace

namespace {

// The first-frame pictures of a cache folder: file name to its width and height (read from the
// PNG's header), or {0, 0} for a file that is no PNG.
std::map<std::string, std::pair<int, int>> FirstFramePictures(const std::filesystem::path& cache) {
  std::map<std::string, std::pair<int, int>> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(cache / "zuzod", error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("first-frame-")) continue;
    const std::string bytes = ReadFile(entry.path());
    auto big = [&bytes](std::size_t at) {
      int v = 0;
      for (std::size_t i = 0; i < 4; ++i) v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
      return v;
    };
    found[name] = bytes.size() > 24 && bytes.compare(1, 3, "PNG") == 0 ? std::pair{big(16), big(20)} : std::pair{0, 0};
  }
  return found;
}

}  // namespace

// A window start keeps a picture of its first frame in the cache, and the next start at that
// size shows it before anything else loads (so it leaves it as it is); another size keeps its
// own in its place, and a damaged picture is taken again.
TEST(Program, AWindowStartKeepsItsFirstFrameForTheNextStartToShowAtOnce) {
  const std::filesystem::path dir = FreshDir("first-frame");
  const std::filesystem::path cache = dir / "cache";
  auto start = [&](const char* size) {
    ProgramProcess game({"--data-dir", (dir / "data").string(), "--windowed", std::string("--size=") + size,
                         "--quit-after=2"},
                        dir / "stderr.txt", {"XDG_CACHE_HOME=" + cache.string(), "XDG_CONFIG_HOME=" + (dir / "config").string()});
    game.ReadToEnd();
    const int status = game.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << ReadFile(dir / "stderr.txt");
    return FirstFramePictures(cache);
  };
  const auto first = start("360x640");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first.begin()->second, (std::pair{360, 640}));
  const std::filesystem::path kept = cache / "zuzod" / first.begin()->first;
  const auto written = std::filesystem::last_write_time(kept);

  EXPECT_EQ(start("360x640"), first);
  EXPECT_EQ(std::filesystem::last_write_time(kept), written) << "shown, not taken again";

  const auto other = start("400x700");
  ASSERT_EQ(other.size(), 1u) << "one picture, for the size of the last start";
  EXPECT_NE(other.begin()->first, first.begin()->first);
  EXPECT_EQ(other.begin()->second, (std::pair{400, 700}));

  const std::filesystem::path now = cache / "zuzod" / other.begin()->first;
  std::ofstream(now, std::ios::trunc) << "not a picture";
  EXPECT_EQ(start("400x700"), other) << "a damaged picture is not shown, and is taken again";
}
