#include "app/Simulation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <tuple>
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
#include <nlohmann/json.hpp>
#include "platform/base/Log.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/null/NullRenderDevice.h"
#include "platform/render/sdl/SdlRenderDevice.h"

extern char** environ;

namespace {

// User and system time together, in seconds. `who` chooses this process or its children, and
// children count only once they have been waited for.
double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// One player in a child forked from the worker as it stands after loading, so every player
// starts from the same memory whichever players this worker ran before: the order in which
// objects reuse freed memory can then never carry over from one player to the next. The child
// writes the player's lines; false when it could not be started or stopped abnormally.
bool PlayInChild(const SimulationWorld& world, const bot::Skill& skill, const Options& options, int number) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) {
    std::fprintf(stderr, "zuzod: cannot start a player: %s\n", std::strerror(errno));
    return false;
  }
  if (child == 0) {
    PlayerPlan plan;
    plan.skill = &skill;
    plan.stages = options.stages;
    plan.player = number;
    plan.seed = PlayerSeed(options.seed, skill.name, number);
    Tables tables;
    double seconds = 0.0;
    const PlayerRecord player = SimulatePlayer(world, plan, tables, seconds);
    for (const TryRecord& t : tables.tries) std::printf("T %s\n", ToCsv(t).c_str());
    for (const SessionRecord& r : tables.sessions) std::printf("N %s\n", ToCsv(r).c_str());
    for (const KnifeRecord& k : tables.knives) std::printf("K %s\n", ToCsv(k).c_str());
    std::printf("P %s\n", ToCsv(player).c_str());
    std::printf("Q %.3f\n", seconds);
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "zuzod: player %d of %s stopped abnormally\n", number, skill.name.c_str());
    return false;
  }
  return true;
}

// The worker: plays its players one after another, a line per record on standard output.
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
  for (int i = 0; i < options.players; ++i)
    if (!PlayInChild(*world, *skill, options, options.firstPlayer + i)) return 1;
  std::printf("S %.3f\n", CpuSeconds(RUSAGE_SELF) + CpuSeconds(RUSAGE_CHILDREN));
  std::fflush(stdout);
  return 0;
}

// A settings variant of a run: the file (or folder) its workers read, and its name in a report.
struct Variant {
  std::string settings;  // empty: the shipped settings
  std::string name;
};

// One worker's share: a range of players of one variant and skill.
struct Task {
  std::size_t variant = 0;
  std::string skill;
  int firstPlayer = 0;
  int players = 0;
};

struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::size_t variant = 0;
  std::string pending;  // a line read in part
};

// What the workers sent, per variant.
struct Gathered {
  std::vector<Tables> tables;
  int playersDone = 0;
  double simulated = 0.0, cpu = 0.0;
  bool failed = false, badSettings = false;
};

// This program's own file, for its workers.
std::string SelfPath() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink writes no terminating zero, so the length comes from its result.
  if (n > 0) return std::string(buffer, static_cast<std::size_t>(n));
  return "zuzod";
}

// Starts `self` as a worker for one task, its standard output into a pipe.
bool Spawn(const std::string& self, const Options& options, const Variant& variant, const Task& task,
           Worker& worker) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::vector<std::string> args = {self,
                                   "--simulate-worker",
                                   "--skill=" + task.skill,
                                   "--players=" + std::to_string(task.players),
                                   "--first-player=" + std::to_string(task.firstPlayer),
                                   "--seed=" + std::to_string(options.seed),
                                   "--stages=" + std::to_string(options.stages)};
  if (!variant.settings.empty()) args.push_back("--settings=" + variant.settings);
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
  worker.variant = task.variant;
  return true;
}

void DrawProgress(int done, int total, double seconds, bool terminal) {
  if (!terminal) return;
  constexpr int kWidth = 40;
  const int filled = total > 0 ? done * kWidth / total : kWidth;
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(kWidth, '-');
  const double left = done > 0 ? seconds * (total - done) / done : 0.0;
  std::fprintf(stderr, "\r[%s] %d/%d players  %.1f s, about %.0f s left ", bar.c_str(), done, total, seconds, left);
  std::fflush(stderr);
}

// Takes one line a worker wrote into the variant's tables.
void TakeLine(const std::string& line, Tables& tables, Gathered& gathered) {
  if (line.starts_with("T ")) {
    tables.tries.push_back(TryFromCsv(line.substr(2)));
  } else if (line.starts_with("N ")) {
    tables.sessions.push_back(SessionFromCsv(line.substr(2)));
  } else if (line.starts_with("K ")) {
    tables.knives.push_back(KnifeFromCsv(line.substr(2)));
  } else if (line.starts_with("P ")) {
    tables.players.push_back(PlayerFromCsv(line.substr(2)));
    ++gathered.playersDone;
  } else if (line.starts_with("Q ")) {
    gathered.simulated += std::stod(line.substr(2));
  } else if (line.starts_with("S ")) {
    gathered.cpu += std::stod(line.substr(2));
  }
}

// Reads what a worker has written; true when its pipe closed (the worker is then reaped).
bool ReadWorker(Worker& w, Gathered& gathered) {
  char buffer[65536];
  const ssize_t n = read(w.fd, buffer, sizeof buffer);
  if (n > 0) {
    w.pending.append(buffer, static_cast<std::size_t>(n));
    std::size_t end;
    while ((end = w.pending.find('\n')) != std::string::npos) {
      const std::string line = w.pending.substr(0, end);
      w.pending.erase(0, end + 1);
      try {
        TakeLine(line, gathered.tables[w.variant], gathered);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "\nzuzod: a worker wrote a bad line (%s): %s\n", e.what(), line.c_str());
        gathered.failed = true;
      }
    }
    return false;
  }
  close(w.fd);
  int status = 0;
  waitpid(w.pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    gathered.failed = true;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) gathered.badSettings = true;
  }
  return true;
}

// Runs the tasks on up to `jobs` workers at once, with a progress bar on a terminal.
Gathered RunTasks(const Options& options, const std::vector<Variant>& variants, const std::vector<Task>& tasks,
                  int jobs, int total) {
  Gathered gathered;
  gathered.tables.resize(variants.size());
  const std::string self = SelfPath();
  const bool terminal = isatty(STDERR_FILENO) != 0;
  const auto started = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
  std::size_t next = 0;
  std::vector<Worker> running;
  DrawProgress(0, total, 0.0, terminal);
  while ((next < tasks.size() || !running.empty()) && !gathered.badSettings) {
    while (next < tasks.size() && static_cast<int>(running.size()) < jobs) {
      Worker w;
      if (!Spawn(self, options, variants[tasks[next].variant], tasks[next], w)) {
        std::fprintf(stderr, "zuzod: cannot start a worker: %s\n", std::strerror(errno));
        gathered.failed = true;
        next = tasks.size();
        break;
      }
      running.push_back(w);
      ++next;
    }
    std::vector<pollfd> fds;
    for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
    poll(fds.data(), fds.size(), 200);
    const int before = gathered.playersDone;
    for (std::size_t i = 0, k = 0; i < running.size(); ++k) {
      if ((fds[k].revents & (POLLIN | POLLHUP | POLLERR)) && ReadWorker(running[i], gathered)) {
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    if (gathered.playersDone != before) DrawProgress(gathered.playersDone, total, elapsed(), terminal);
  }
  if (terminal) std::fputc('\n', stderr);
  for (Worker& w : running) {
    kill(w.pid, SIGTERM);
    close(w.fd);
    waitpid(w.pid, nullptr, 0);
  }
  return gathered;
}

// The knife collection a variant plays with (its folder's knives.json, else the shipped one).
std::filesystem::path KnivesFile(const std::filesystem::path& assets, const std::string& settings) {
  std::error_code ec;
  if (!settings.empty()) {
    const std::filesystem::path s = settings;
    const std::filesystem::path folder = std::filesystem::is_regular_file(s, ec) ? s.parent_path() : s;
    if (std::filesystem::exists(folder / "knives.json", ec)) return folder / "knives.json";
  }
  return assets / "settings" / "knives.json";
}

// What a run was, for its report: the settings, the seed and how the players come and go.
void WriteRunFile(const std::filesystem::path& folder, const std::filesystem::path& assets, const Options& options,
                  const Variant& variant, const bot::BotSettings& bot) {
  nlohmann::ordered_json run;
  run["settings"] = variant.settings.empty() ? (assets / "settings" / "knifegame.json").string() : variant.settings;
  run["name"] = variant.name;
  run["knives"] = KnivesFile(assets, variant.settings).string();
  run["seed"] = options.seed;
  run["stages"] = options.stages;
  for (const bot::Skill& s : bot.skills) {
    const bot::PlayerHabits& h = s.habits;
    run["habits"][s.name] = {{"giveUpAfter", h.giveUpAfter},         {"sessionMinutesMin", h.sessionMinutesMin},
                             {"sessionMinutesMax", h.sessionMinutesMax}, {"breakHoursMin", h.breakHoursMin},
                             {"breakHoursMax", h.breakHoursMax},     {"declineRevive", h.declineRevive}};
  }
  std::ofstream(folder / "run.json", std::ios::binary | std::ios::trunc) << run.dump(1) << '\n';
}

// Runs tools/balance_report.py with these arguments; false (and a line saying why) when it cannot.
bool MakeReport(const std::filesystem::path& assets, std::vector<std::string> reportArgs) {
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
  std::vector<std::string> args = {python, tool.string()};
  args.insert(args.end(), reportArgs.begin(), reportArgs.end());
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
  Tables all;
  try {
    std::set<std::tuple<std::string, int>> seen;
    for (const std::string& folder : options.merge) {
      const Tables part = ReadTables(folder);
      // Players are numbered across the whole run: a number twice means a part came twice.
      for (const PlayerRecord& p : part.players)
        if (!seen.emplace(p.skill, p.player).second)
          throw std::runtime_error(folder + ": player " + std::to_string(p.player) + " of " + p.skill +
                                   " is in an earlier part too (give each shard its own --first-player)");
      all.Append(part);
    }
    SortByPlayer(all, {"casual", "good", "expert"});
    WriteTables(options.out, all);
    std::error_code ec;
    std::filesystem::copy_file(std::filesystem::path(options.merge.front()) / "run.json",
                               std::filesystem::path(options.out) / "run.json",
                               std::filesystem::copy_options::overwrite_existing, ec);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    return 2;
  }
  std::printf("zuzod: %zu players from %zu runs in %s\n", all.players.size(), options.merge.size(),
              options.out.c_str());
  if (!options.noReport) MakeReport(assets, {options.out});
  return 0;
}

// The skills a run plays: --skill's, or every skill of the bot's settings. Empty (and a line on
// standard error) for an unknown name.
std::vector<std::string> ChosenSkills(const Options& options, const bot::BotSettings& settings) {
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
  }
  return skills;
}

// The variants of a run: the one of --settings, or each file of --compare, named after its
// file (a number added where two share a name).
std::vector<Variant> ChosenVariants(const Options& options) {
  std::vector<Variant> variants;
  if (options.compare.empty()) return {{options.settingsDir, "settings"}};
  for (const std::string& file : options.compare) {
    std::string name = std::filesystem::path(file).stem().string();
    if (name.empty()) name = "settings";
    std::string unique = name;
    for (int n = 2; std::any_of(variants.begin(), variants.end(), [&](const Variant& v) { return v.name == unique; });
         ++n)
      unique = name + "-" + std::to_string(n);
    variants.push_back({file, unique});
  }
  return variants;
}

// Each variant and skill cut into about `jobs` ranges of players.
std::vector<Task> PlanTasks(const Options& options, std::size_t variants, const std::vector<std::string>& skills,
                            int jobs) {
  std::vector<Task> tasks;
  const int chunk = std::max(1, (options.players + jobs - 1) / jobs);
  for (std::size_t v = 0; v < variants; ++v)
    for (const std::string& skill : skills)
      for (int first = 0; first < options.players; first += chunk)
        tasks.push_back({v, skill, options.firstPlayer + first, std::min(chunk, options.players - first)});
  return tasks;
}

}  // namespace

int RunSimulation(const Options& options, const std::filesystem::path& assets) {
  if (options.simulateWorker) return RunWorker(options, assets);
  if (!options.merge.empty()) return Merge(options, assets);

  const std::vector<Variant> variants = ChosenVariants(options);
  bot::BotSettings settings;
  try {
    settings = bot::LoadBotSettings(BotSettingsFile(assets, options.settingsDir));
    // Every variant's settings are checked before a player starts, so a broken one stops the
    // run at once with its file, field and rule.
    for (const Variant& v : variants) (void)SimulationWorld::Load(assets, v.settings);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    return 2;
  }
  const std::vector<std::string> skills = ChosenSkills(options, settings);
  if (skills.empty()) return 2;

  const int asked =
      options.jobs > 0 ? options.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  const std::vector<Task> tasks = PlanTasks(options, variants.size(), skills, asked);
  // No more processes than there are tasks for them, and the line at the end says so.
  const int jobs = std::min(asked, static_cast<int>(tasks.size()));
  const int total = options.players * static_cast<int>(skills.size() * variants.size());
  const auto started = std::chrono::steady_clock::now();
  Gathered gathered = RunTasks(options, variants, tasks, jobs, total);
  if (gathered.badSettings) return 2;
  if (gathered.failed) {
    std::fprintf(stderr, "zuzod: a worker failed; no tables written\n");
    return 1;
  }

  // The same players in the same order however the work was split.
  std::vector<std::string> folders;
  std::size_t tries = 0;
  try {
    for (std::size_t v = 0; v < variants.size(); ++v) {
      SortByPlayer(gathered.tables[v], skills);
      const std::filesystem::path folder =
          options.compare.empty() ? std::filesystem::path(options.out) : std::filesystem::path(options.out) / variants[v].name;
      WriteTables(folder, gathered.tables[v]);
      WriteRunFile(folder, assets, options, variants[v], settings);
      folders.push_back(folder.string());
      tries += gathered.tables[v].tries.size();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    return 1;
  }
  std::vector<std::string> reportArgs = folders;
  if (!options.compare.empty()) reportArgs.insert(reportArgs.begin(), {"--compare", options.out});
  const bool report = !options.noReport && MakeReport(assets, reportArgs);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const double perCore = gathered.cpu > 0.0 ? gathered.simulated / gathered.cpu : 0.0;
  std::printf("zuzod: %d players (%zu tries) in %.1f s on %d processes; %.1f hours of play simulated\n", total, tries,
              wall, jobs, gathered.simulated / 3600.0);
  std::printf("zuzod: %.0fx real time per core (%.0f s of play per CPU second)\n", perCore, perCore);
  std::printf("zuzod: tables in %s/ (stages, players, sessions, knives, tries .csv)%s\n", options.out.c_str(),
              report ? (options.compare.empty() ? ", report in report.html" : ", the comparison in compare.html") : "");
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
  plan.seed = PlayerSeed(options.seed, skillName, 0);
  plan.maxDays = 0.0;  // one session
  std::printf("The bot plays at '%s' (seed %llu):\n", skillName.c_str(), static_cast<unsigned long long>(plan.seed));
  DemoWatcher watcher(folder);
  Tables tables;
  double seconds = 0.0;
  const PlayerRecord player = SimulatePlayer(*world, plan, tables, seconds, &watcher);
  tables.players.push_back(player);
  engine::SetStderrLogging(true);
  try {
    WriteTables(folder, tables);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    return 1;
  }
  // One run makes no balance chart worth reading: that takes many players (--simulate).
  if (watcher.lost())
    std::printf("A lost round goes back to the saved point, stage 1 or the stage after the last boss beaten: only a beaten boss saves the way so far.\n");
  std::printf("%d stages cleared%s in %.1f minutes of play, %d coins held. Pictures of each try in %s/\n",
              player.stagesCleared, watcher.reachedBoss() ? ", the boss reached," : "", player.playMinutes,
              player.coins, folder.string().c_str());
  return 0;
}
