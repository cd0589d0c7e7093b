#include "app/Simulation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/BalanceTables.h"
#include "app/HeadlessRun.h"
#include "app/SimulatedPlayer.h"
#include "platform/base/Log.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/null/NullRenderDevice.h"
#include "platform/render/sdl/SdlRenderDevice.h"

extern char** environ;

namespace {

double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The worker: plays its players one after another and writes a line per record.
int RunWorker(const Options& options, const std::filesystem::path& assets) {
  engine::SetStderrLogging(false);
  std::unique_ptr<SimulationWorld> world;
  try {
    world = SimulationWorld::Load(assets, options.settingsDir,
                                  std::make_unique<engine::NullRenderDevice>(HeadlessScreenFor(options)));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    return 2;
  }
  const bot::Skill* skill = world->bot.FindSkill(options.skill);
  if (!skill) {
    std::fprintf(stderr, "zuzod: --skill: no skill named '%s'\n", options.skill.c_str());
    return 2;
  }
  // Each player plays in a child forked from this process as it stands after loading, so every
  // player starts from the same memory whichever players this worker ran before: the order in
  // which objects reuse freed memory can then never carry over from one player to the next.
  for (int i = 0; i < options.players; ++i) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
      std::fprintf(stderr, "zuzod: cannot start a player: %s\n", std::strerror(errno));
      return 1;
    }
    if (child == 0) {
      PlayerPlan plan;
      plan.skill = skill;
      plan.stages = options.stages;
      plan.player = options.firstPlayer + i;
      plan.seed = options.seed + static_cast<std::uint64_t>(plan.player);
      std::vector<TryRecord> tries;
      double seconds = 0.0;
      const PlayerRecord player = SimulatePlayer(*world, plan, tries, seconds);
      for (const TryRecord& t : tries) std::printf("T %s\n", ToCsv(t).c_str());
      std::printf("P %s\n", ToCsv(player).c_str());
      std::printf("Q %.3f\n", seconds);
      std::fflush(stdout);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "zuzod: player %d of %s stopped abnormally\n", options.firstPlayer + i, skill->name.c_str());
      return 1;
    }
  }
  std::printf("S %.3f\n", CpuSeconds(RUSAGE_SELF) + CpuSeconds(RUSAGE_CHILDREN));
  std::fflush(stdout);
  return 0;
}

struct Task {
  std::string skill;
  int firstPlayer = 0;
  int players = 0;
};

struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::string pending;  // a line read in part
};

// This program's own file, for its workers.
std::string SelfPath() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n > 0) return std::string(buffer, static_cast<std::size_t>(n));
  return "zuzod";
}

// Starts `self` as a worker for one task, its standard output into a pipe.
bool Spawn(const std::string& self, const Options& options, const Task& task, Worker& worker) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::vector<std::string> args = {self,
                                   "--simulate-worker",
                                   "--skill=" + task.skill,
                                   "--players=" + std::to_string(task.players),
                                   "--first-player=" + std::to_string(task.firstPlayer),
                                   "--seed=" + std::to_string(options.seed),
                                   "--stages=" + std::to_string(options.stages)};
  if (!options.settingsDir.empty()) args.push_back("--settings=" + options.settingsDir);
  if (options.sizeGiven)
    args.push_back("--size=" + std::to_string(options.width) + "x" + std::to_string(options.height));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (error != 0) {
    close(fds[0]);
    return false;
  }
  worker.pid = pid;
  worker.fd = fds[0];
  return true;
}

void DrawProgress(int done, int total, double seconds, bool terminal) {
  if (!terminal) return;
  constexpr int kWidth = 40;
  const int filled = total > 0 ? done * kWidth / total : kWidth;
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(kWidth, '-');
  std::fprintf(stderr, "\r[%s] %d/%d players  %.1f s", bar.c_str(), done, total, seconds);
  std::fflush(stderr);
}

// Runs tools/balance_report.py on the folder; false (and a line saying why) when it cannot.
bool MakeReport(const std::filesystem::path& assets, const std::filesystem::path& out) {
  // The tool sits beside the assets in the source tree; a build's assets link leads there.
  std::error_code ec;
  const std::filesystem::path source = std::filesystem::weakly_canonical(assets, ec);
  const std::filesystem::path tool = (ec ? assets : source).parent_path() / "tools" / "balance_report.py";
  if (!std::filesystem::exists(tool)) {
    std::fprintf(stderr, "zuzod: no report: %s is missing\n", tool.string().c_str());
    return false;
  }
  // Debian's own Python, which python3-matplotlib serves; a python3 earlier on PATH may be another.
  const std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  std::vector<std::string> args = {python, tool.string(), out.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, python.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "zuzod: no report: python3 cannot be started\n");
    return false;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "zuzod: no report: %s failed (scripts/balance.sh installs what it needs)\n",
                 tool.string().c_str());
    return false;
  }
  return true;
}

int Merge(const Options& options, const std::filesystem::path& assets) {
  std::vector<TryRecord> tries;
  std::vector<PlayerRecord> players;
  try {
    for (const std::string& folder : options.merge) ReadTables(folder, tries, players);
    WriteTables(options.out, tries, players);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    return 2;
  }
  std::printf("zuzod: %zu players from %zu runs in %s\n", players.size(), options.merge.size(), options.out.c_str());
  MakeReport(assets, options.out);
  return 0;
}

}  // namespace

int RunSimulation(const Options& options, const std::filesystem::path& assets) {
  if (options.simulateWorker) return RunWorker(options, assets);
  if (!options.merge.empty()) return Merge(options, assets);

  bot::BotSettings settings;
  try {
    settings = bot::LoadBotSettings(BotSettingsFile(assets, options.settingsDir));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    return 2;
  }
  std::vector<std::string> skills;
  if (options.skill.empty()) {
    for (const bot::Skill& s : settings.skills) skills.push_back(s.name);
  } else if (settings.FindSkill(options.skill)) {
    skills.push_back(options.skill);
  } else {
    std::string names;
    for (const bot::Skill& s : settings.skills) names += (names.empty() ? "" : ", ") + s.name;
    std::fprintf(stderr, "zuzod: invalid argument '%s' for '--skill': the skills are %s\n", options.skill.c_str(),
                 names.c_str());
    return 2;
  }

  const int asked =
      options.jobs > 0 ? options.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  std::vector<Task> tasks;
  const int chunk = std::max(1, (options.players + asked - 1) / asked);
  for (const std::string& skill : skills)
    for (int first = 0; first < options.players; first += chunk)
      tasks.push_back({skill, first, std::min(chunk, options.players - first)});
  // No more processes than there are tasks for them, and the line at the end says so.
  const int jobs = std::min(asked, static_cast<int>(tasks.size()));

  const std::string self = SelfPath();
  const bool terminal = isatty(STDERR_FILENO) != 0;
  const auto started = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
  const int total = options.players * static_cast<int>(skills.size());

  std::vector<TryRecord> tries;
  std::vector<PlayerRecord> players;
  double simulated = 0.0, cpu = 0.0;
  bool failed = false, badSettings = false;
  std::size_t next = 0;
  std::vector<Worker> running;
  DrawProgress(0, total, 0.0, terminal);
  while (next < tasks.size() || !running.empty()) {
    while (next < tasks.size() && static_cast<int>(running.size()) < jobs) {
      Worker w;
      if (!Spawn(self, options, tasks[next], w)) {
        std::fprintf(stderr, "zuzod: cannot start a worker: %s\n", std::strerror(errno));
        return 1;
      }
      running.push_back(w);
      ++next;
    }
    std::vector<pollfd> fds;
    for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
    poll(fds.data(), fds.size(), 200);
    for (std::size_t i = 0; i < running.size();) {
      Worker& w = running[i];
      bool closed = false;
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
        char buffer[65536];
        const ssize_t n = read(w.fd, buffer, sizeof buffer);
        if (n <= 0) {
          closed = true;
        } else {
          w.pending.append(buffer, static_cast<std::size_t>(n));
          std::size_t end;
          while ((end = w.pending.find('\n')) != std::string::npos) {
            const std::string line = w.pending.substr(0, end);
            w.pending.erase(0, end + 1);
            try {
              if (line.starts_with("T ")) {
                tries.push_back(TryFromCsv(line.substr(2)));
              } else if (line.starts_with("P ")) {
                players.push_back(PlayerFromCsv(line.substr(2)));
                DrawProgress(static_cast<int>(players.size()), total, elapsed(), terminal);
              } else if (line.starts_with("Q ")) {
                simulated += std::stod(line.substr(2));
              } else if (line.starts_with("S ")) {
                cpu += std::stod(line.substr(2));
              }
            } catch (const std::exception& e) {
              std::fprintf(stderr, "\nzuzod: a worker wrote a bad line (%s): %s\n", e.what(), line.c_str());
              failed = true;
            }
          }
        }
      }
      if (closed) {
        close(w.fd);
        int status = 0;
        waitpid(w.pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
          failed = true;
          if (WIFEXITED(status) && WEXITSTATUS(status) == 2) badSettings = true;
        }
        fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    if (badSettings) break;
  }
  if (terminal) std::fputc('\n', stderr);
  for (Worker& w : running) {
    kill(w.pid, SIGTERM);
    close(w.fd);
    waitpid(w.pid, nullptr, 0);
  }
  if (badSettings) return 2;
  if (failed) {
    std::fprintf(stderr, "zuzod: a worker failed; no tables written\n");
    return 1;
  }

  // The same players in the same order however the work was split.
  auto skillIndex = [&](const std::string& name) {
    return std::find(skills.begin(), skills.end(), name) - skills.begin();
  };
  std::stable_sort(tries.begin(), tries.end(), [&](const TryRecord& a, const TryRecord& b) {
    return std::pair(skillIndex(a.skill), a.player) < std::pair(skillIndex(b.skill), b.player);
  });
  std::stable_sort(players.begin(), players.end(), [&](const PlayerRecord& a, const PlayerRecord& b) {
    return std::pair(skillIndex(a.skill), a.player) < std::pair(skillIndex(b.skill), b.player);
  });
  try {
    WriteTables(options.out, tries, players);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    return 1;
  }
  const bool report = MakeReport(assets, options.out);
  const double wall = elapsed();
  std::printf("zuzod: %d players (%zu tries) in %.1f s on %d processes; %.1f hours of play simulated\n", total,
              tries.size(), wall, jobs, simulated / 3600.0);
  std::printf("zuzod: %.0fx real time per core (%.0f s of play per CPU second)\n", cpu > 0.0 ? simulated / cpu : 0.0,
              cpu > 0.0 ? simulated / cpu : 0.0);
  std::printf("zuzod: tables in %s/ (stages.csv, players.csv, tries.csv)%s\n", options.out.c_str(),
              report ? ", report in report.html" : "");
  return 0;
}

namespace {

// Prints each try as it ends, under a head, and takes a picture a second into each try, named
// when the try ends by its stage and try (stage5-boss-try1.png: the boss after stage 5).
class DemoWatcher final : public PlayerWatcher {
 public:
  explicit DemoWatcher(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::printf("stage           knives  result  coins won  coins held\n");
  }
  void OnFrame(engine::FrameRenderer& renderer, double trySeconds) override {
    if (const std::string failure = renderer.TakeScreenshotError(); !failure.empty()) engine::LogError(failure);
    if (trySeconds < 0.0) {
      pictured_ = false;
    } else if (!pictured_ && trySeconds >= 1.0) {
      pictured_ = true;
      renderer.RequestScreenshot(Taken().string());
    }
  }
  void OnTryEnded(const TryRecord& r) override {
    std::printf("%5d%-10s  %6d  %-6s  %9d  %10d\n", r.stateNumber, r.boss ? " (boss)" : "", r.knives,
                r.won ? "won" : "lost", r.coinsAfter - r.coinsBefore, r.coinsAfter);
    std::fflush(stdout);
    lost_ = lost_ || !r.won;
    boss_ = boss_ || r.boss;
    std::error_code ec;
    if (std::filesystem::exists(Taken(), ec)) {
      const std::string name = "stage" + std::to_string(r.stateNumber) + (r.boss ? "-boss" : "") + "-try" +
                               std::to_string(r.attempt) + ".png";
      std::filesystem::rename(Taken(), folder_ / name, ec);
    }
  }
  bool lost() const { return lost_; }
  bool reachedBoss() const { return boss_; }

 private:
  std::filesystem::path Taken() const { return folder_ / "try.png"; }
  std::filesystem::path folder_;
  bool pictured_ = false;
  bool lost_ = false;
  bool boss_ = false;
};

}  // namespace

int RunDemo(const Options& options, const std::filesystem::path& assets) {
  const std::filesystem::path folder = options.demo;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "zuzod: --demo: cannot make '%s': %s\n", folder.string().c_str(), ec.message().c_str());
    return 2;
  }
  engine::SetStderrLogging(false);
  std::unique_ptr<SimulationWorld> world;
  try {
    auto device = engine::SdlRenderDevice::CreateSoftware(options.width, options.height);
    if (device) device->FollowOutputShape();
    world = SimulationWorld::Load(assets, options.settingsDir, std::move(device));
  } catch (const std::exception& e) {
    engine::SetStderrLogging(true);
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    return 2;
  }
  const std::string skillName = options.skill.empty() ? "good" : options.skill;
  PlayerPlan plan;
  plan.skill = world->bot.FindSkill(skillName);
  if (!plan.skill) {
    std::fprintf(stderr, "zuzod: invalid argument '%s' for '--skill': no such skill\n", skillName.c_str());
    return 2;
  }
  // Five stages and the boss after them.
  plan.stages = options.stagesGiven ? options.stages : 6;
  plan.seed = options.seed;
  std::printf("The bot plays at '%s' (seed %llu):\n", skillName.c_str(), static_cast<unsigned long long>(plan.seed));
  DemoWatcher watcher(folder);
  std::vector<TryRecord> tries;
  double seconds = 0.0;
  const PlayerRecord player = SimulatePlayer(*world, plan, tries, seconds, &watcher);
  engine::SetStderrLogging(true);
  try {
    WriteTables(folder, tries, {player});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    return 1;
  }
  (void)assets;  // one run makes no balance chart worth reading: that takes many players (--simulate)
  if (watcher.lost())
    std::printf("A lost round goes back to the saved point, stage 1 or the stage after the last boss beaten: only a beaten boss saves the way so far.\n");
  std::printf("%d stages cleared%s in %.1f minutes of play, %d coins held. Pictures of each try in %s/\n",
              player.stagesCleared, watcher.reachedBoss() ? ", the boss reached," : "", player.playMinutes,
              player.coins, folder.string().c_str());
  return 0;
}
