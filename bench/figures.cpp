// The performance figures of the game, each measured beside its floor where it has one (a plain
// SDL2 program doing the same work, in bench/floor/) in the same run, repeated, with the goal
// beside the result. Run by scripts/bench.sh:
//
//   figures [--quick] [--only=start,software,allocations,stage,memory,tap]
//
// --quick takes fewer repeats, for a look rather than a verdict; --only runs the figures named.
//
// Times are medians and 99th percentiles of the repeats; ratios are of medians.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/Startup.h"
#include "core/GameManagerKnife.h"
#include "core/GameState.h"
#include "field/DynamicKnifeController.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Services.h"
#include "platform/gui/Button.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SvgSize.h"
#include "platform/render/TextRasterizer.h"
#include "platform/render/null/NullRenderDevice.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "platform/sound/AudioSystem.h"
#include "platform/sound/synth/SoundLibrary.h"
#include "scenes/GameContent.h"
#include "support/AllocationCounter.h"
#include "support/DrawList.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

bool gQuick = false;
fs::path gBin;     // the folder of the game's program
fs::path gBench;   // the folder of the benchmarks
fs::path gAssets;  // the shipped assets
fs::path gScratch;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Stats {
  double median = 0.0;
  double p99 = 0.0;
  double max = 0.0;
};

Stats Of(std::vector<double> v) {
  Stats s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.median = v[v.size() / 2];
  s.p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
  s.max = v.back();
  return s;
}

// One row of the table.
struct Row {
  std::string figure;
  std::string goal;
  std::string measured;
  std::string floor;
  std::string ratio;
  bool met = false;
};
std::vector<Row> gRows;

std::string Fmt(const char* format, double a, double b = 0.0, double c = 0.0) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// Runs a program to its end with extra environment entries; returns the wall time in ms (or a
// negative number when it failed), and its standard output in `out` when asked.
double Run(const std::vector<std::string>& args, const std::vector<std::string>& env, std::string* out = nullptr) {
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
  for (const std::string& e : env) envStrings.push_back(e);
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const fs::path outFile = gScratch / "out.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto start = Clock::now();
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1.0;
  int status = 0;
  waitpid(pid, &status, 0);
  const double ms = Ms(Clock::now() - start);
  if (out) {
    std::ifstream in(outFile);
    std::stringstream text;
    text << in.rdbuf();
    *out = text.str();
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1.0;
}

// ---------------------------------------------------------------- whole-process figures

void StartFigures() {
  const int repeats = gQuick ? 5 : 21;
  const std::vector<std::string> dummy = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                          "XDG_STATE_HOME=" + (gScratch / "state").string(),
                                          "XDG_CACHE_HOME=" + (gScratch / "warm-cache").string()};
  const std::string game = (gBin / "zuzod").string();
  const std::string data = "--data-dir=" + (gScratch / "data").string();
  Run({game, "--quit-after=1", data}, dummy);  // fills the warm sound cache
  std::vector<double> gameMs, floorMs, coldMs, warmMs;
  for (int i = 0; i < repeats; ++i) {
    gameMs.push_back(Run({game, "--quit-after=1", data}, dummy));
    floorMs.push_back(Run({(gBench / "floor_start").string(), (gAssets / "art" / "splash_backdrop.svg").string(),
                           (gAssets / "art" / "splash.svg").string()},
                          dummy));
  }
  const Stats g = Of(gameMs), f = Of(floorMs);
  gRows.push_back({"start to first presented frame (dummy video, whole process)", "median <= 100 ms, <= 1.5x floor",
                   Fmt("%.1f ms (p99 %.1f)", g.median, g.p99), Fmt("%.1f ms", f.median),
                   Fmt("%.2fx", g.median / f.median), g.median <= 100.0 && g.median <= 1.5 * f.median});

  const int coldRepeats = gQuick ? 2 : 5;
  for (int i = 0; i < coldRepeats; ++i) {
    const fs::path cold = gScratch / ("cold-cache-" + std::to_string(i));
    fs::remove_all(cold);
    std::vector<std::string> env = dummy;
    env.back() = "XDG_CACHE_HOME=" + cold.string();
    coldMs.push_back(Run({game, "--quit-after=1", data}, env));
    warmMs.push_back(Run({game, "--quit-after=1", data}, dummy));
  }
  const Stats c = Of(coldMs), w = Of(warmMs);
  gRows.push_back({"first start with an empty sound cache", "<= 1.2x a warm start", Fmt("%.1f ms", c.median),
                   Fmt("warm %.1f ms", w.median), Fmt("%.2fx", c.median / w.median), c.median <= 1.2 * w.median});
}

// ---------------------------------------------------------------- in-process figures

// The game in this process: headless, or drawn by the software renderer at 540 x 960 through a
// recorder that can write a frame's draw list.
struct Game {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::RenderDevice> software;
  std::unique_ptr<engine::RenderDevice> device;
  std::unique_ptr<GameRuntime> runtime;
  bench::DrawListRecorder* recorder = nullptr;

  explicit Game(bool drawn, int savedStage = 0) {
    engine::SetStderrLogging(false);
    engine = std::make_unique<engine::Engine>(MakeStandInServices(1));
    if (savedStage > 0) {
      engine->prefs().SetInt(GameManagerKnife::StateSavedPoint_PPK, savedStage);
      engine->prefs().SetInt(GameManagerKnife::BossState_PPK, savedStage);
    }
    if (drawn) software = engine::SdlRenderDevice::CreateSoftware(540, 960, {1080.0f, 1920.0f});
    if (software) {
      auto rec = std::make_unique<bench::DrawListRecorder>(*software, 540, 960);
      recorder = rec.get();
      device = std::move(rec);
    } else {
      device = std::make_unique<engine::NullRenderDevice>(engine::Vec2{1080.0f, 1920.0f});
    }
    engine::Camera::SetScreenSize(device->OutputSize());
    Options options;
    options.headless = true;
    runtime = std::make_unique<GameRuntime>(*engine, *device, engine::AudioOutput::Recording, gAssets, options);
    runtime->Start(*engine);
    Frames(270);  // the splash, then the home screen settles
  }
  ~Game() {
    runtime.reset();
    engine.reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(kFrame);
  }
  bool Press(const char* name) {
    engine::Button* b = engine::Button::FindByName(name);
    return b && b->Click();
  }
  void Tap() {
    engine->input().Queue({engine::InputEvent::Kind::PointerDown, {540.0f, 300.0f}});
    engine->input().Queue({engine::InputEvent::Kind::PointerUp, {540.0f, 300.0f}});
  }
  std::vector<double> TimeFrames(int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
      const auto start = Clock::now();
      engine->Step(kFrame);
      out.push_back(Ms(Clock::now() - start));
    }
    return out;
  }
};

// A software frame of `game` beside the floor drawing the same recorded picture.
void SoftwareFrame(Game& game, const std::string& what) {
  const Stats g = Of(game.TimeFrames(gQuick ? 60 : 300));
  const fs::path list = gScratch / ("drawlist-" + what + ".txt");
  {
    std::ofstream out(list);
    game.recorder->RecordNextFrame(out);
    game.Frames(1);
  }
  std::string text;
  Run({(gBench / "floor_render").string(), list.string(), gQuick ? "60" : "300"}, {}, &text);
  double floorMedian = 0.0, floorP99 = 0.0;
  std::sscanf(text.c_str(), "%lf %lf", &floorMedian, &floorP99);
  gRows.push_back({"software-rendered frame, 540x960, " + what, "<= 1.2x floor, 60 fps",
                   Fmt("%.2f ms (p99 %.2f)", g.median, g.p99), Fmt("%.2f ms", floorMedian),
                   floorMedian > 0.0 ? Fmt("%.2fx", g.median / floorMedian) : "floor failed",
                   floorMedian > 0.0 && g.median <= 1.2 * floorMedian && g.p99 <= 16.7});
}

void SoftwareFigures() {
  {
    Game home(true);
    if (!home.recorder) {
      gRows.push_back({"software-rendered frame", "", "no software renderer", "", "", false});
      return;
    }
    SoftwareFrame(home, "home");
  }
  {
    Game boss(true, 5);
    boss.Press("playBtn");
    boss.Frames(30);
    boss.engine->LoadScene(kGameSceneName);  // the stage after the saved point's first load: its boss
    boss.Frames(60);
    boss.Press("playBtn");
    boss.Frames(60);
    SoftwareFrame(boss, "boss stage");
  }
}

// Counts allocations over `frames` steady frames.
double AllocationsPerFrame(Game& game, int frames) {
  const long before = bench::Allocations();
  game.Frames(frames);
  return static_cast<double>(bench::Allocations() - before) / frames;
}

void AllocationFigures() {
  if (!bench::CountingAllocations()) return;
  Game game(false);
  game.Frames(120);
  const double home = AllocationsPerFrame(game, 600);
  game.Press("playBtn");
  game.Frames(120);
  const double play = AllocationsPerFrame(game, 600);
  // A lost round: throw until a knife meets another, then wait for the game-over screen.
  for (int i = 0; i < 400; ++i) {
    GameManagerKnife* m = GameManagerKnife::Instance();
    if (m && m->GameState() == GameState::GameOver) break;
    game.Tap();
    game.Frames(3);
  }
  game.Frames(240);
  const double over = AllocationsPerFrame(game, 600);
  gRows.push_back({"heap allocations in a steady frame (malloc level)", "0 at home, in play, at game over",
                   Fmt("%.3f / %.3f / %.3f", home, play, over), "", "", home == 0.0 && play == 0.0 && over == 0.0});
}

// Physics steps timed by two hooks around the world's own (hooks run in the order added).
struct StepTimer {
  struct Before final : engine::FixedStepHook {
    Clock::time_point* at;
    void FixedStep(float) override { *at = Clock::now(); }
  };
  struct After final : engine::FixedStepHook {
    Clock::time_point* at;
    std::vector<double>* times;
    void FixedStep(float) override { times->push_back(Ms(Clock::now() - *at)); }
  };
};

void StageAndFrameFigures() {
  {
    Game game(false);
    std::vector<double> load, after;
    const int loads = gQuick ? 40 : 300;
    long loadAllocations = 0;
    for (int i = 0; i < loads; ++i) {
      game.engine->LoadScene(kGameSceneName);
      const long allocationsBefore = bench::Allocations();
      auto start = Clock::now();
      game.engine->Step(kFrame);
      load.push_back(Ms(Clock::now() - start));
      loadAllocations += bench::Allocations() - allocationsBefore;
      start = Clock::now();
      game.engine->Step(kFrame);
      after.push_back(Ms(Clock::now() - start));
      game.Frames(20);
    }
    const Stats l = Of(load), a = Of(after);
    // Allocations in the frame of the load, where the allocator is interposed: the time figure's
    // main cost, and what fragments a long run's memory.
    std::string measured = Fmt("p50 %.3f, p99 %.3f, max %.3f ms", l.median, l.p99, l.max);
    if (bench::CountingAllocations())
      measured += Fmt("; %.0f allocations", static_cast<double>(loadAllocations) / loads);
    gRows.push_back(
        {"stage change: the frame that reloads the scene", "p99 <= 0.167 ms", measured, "", "", l.p99 <= 0.167});
    gRows.push_back({"stage change: the frame after", "p99 <= 0.167 ms",
                     Fmt("p50 %.3f, p99 %.3f, max %.3f ms", a.median, a.p99, a.max), "", "", a.p99 <= 0.167});
  }
  {
    // The heaviest stage of the shipped settings: the last record's range, played by throws.
    Game game(false, 900000);
    Clock::time_point at;
    std::vector<double> steps;
    game.Press("playBtn");
    game.Frames(60);
    // Hooks around the world's step: the world is already registered, so take it out and put
    // it back between the two timers.
    StepTimer::Before before;
    before.at = &at;
    StepTimer::After after;
    after.at = &at;
    after.times = &steps;
    engine::Physics2D& world = game.runtime->physics;
    game.engine->RemoveFixedStepHook(&world);
    game.engine->AddFixedStepHook(&before);
    game.engine->AddFixedStepHook(&world);
    game.engine->AddFixedStepHook(&after);
    std::vector<double> frames;
    for (int i = 0; i < (gQuick ? 300 : 3000); ++i) {
      if (i % 15 == 0) game.Tap();
      const auto start = Clock::now();
      game.engine->Step(kFrame);
      frames.push_back(Ms(Clock::now() - start));
      GameManagerKnife* m = GameManagerKnife::Instance();
      if (m && m->GameState() == GameState::GameOver) game.Press("restartBtn");
    }
    game.engine->RemoveFixedStepHook(&before);
    game.engine->RemoveFixedStepHook(&after);
    const Stats f = Of(frames), p = Of(steps);
    gRows.push_back({"frame on the heaviest stage, headless", "p99 <= 0.5 ms",
                     Fmt("p50 %.3f, p99 %.3f, max %.3f ms", f.median, f.p99, f.max), "", "", f.p99 <= 0.5});
    gRows.push_back({"physics step on the heaviest stage", "p99 <= 0.05 ms",
                     Fmt("p50 %.4f, p99 %.4f, max %.4f ms", p.median, p.p99, p.max), "", "", p.p99 <= 0.05});
  }
}

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Plays for hours of game time headless, throwing and restarting as a player would; returns the
// ratio of game time to wall time.
double Play(Game& game, double gameSeconds, std::vector<long>* residentEveryMinute) {
  const int frames = static_cast<int>(gameSeconds / kFrame);
  const auto start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    if (i % 15 == 0) game.Tap();
    game.engine->Step(kFrame);
    if (GameManagerKnife* m = GameManagerKnife::Instance(); m && m->GameState() == GameState::GameOver)
      game.Press("restartBtn");
    if (residentEveryMinute && i % 3600 == 0) residentEveryMinute->push_back(ResidentKb());
  }
  return gameSeconds / (Ms(Clock::now() - start) / 1000.0);
}

// The long run of the memory figure, in a process of its own (this one has held other games
// before): prints the resident set at the end in kB, its growth in MB per game hour after the
// first minute, and the ratio of game time to wall time.
int MemoryRun(double hours) {
  Game game(false);
  game.Press("playBtn");
  std::vector<long> resident;
  const double speed = Play(game, hours * 3600.0, &resident);
  const long firstMinute = resident.size() > 1 ? resident[1] : resident.front();
  const long last = ResidentKb();
  const double growthPerHour = (static_cast<double>(last - firstMinute) / 1024.0) / (hours - 1.0 / 60.0);
  std::printf("%ld %f %f\n", last, growthPerHour, speed);
  return 0;
}

// What floor_memory is given: every picture of the art manifest at the size a 540 x 960 window
// rasterises it (the layout's 1080 x 1920 at half scale), the font the game finds, and the PCM
// of every sound as the game renders it.
std::vector<std::string> FloorMemoryArguments() {
  const fs::path art = gAssets / "art";
  const nlohmann::json manifest = nlohmann::json::parse(std::ifstream(art / "manifest.json"));
  const double windowPixelsPerUnit = 960.0 / 10.0;
  const fs::path list = gScratch / "art-list.txt";
  {
    std::ofstream out(list);
    for (const auto& [name, sprite] : manifest.at("sprites").items()) {
      const fs::path file = art / sprite.at("file").get<std::string>();
      const double ppu = sprite.value("pixelsPerUnit", manifest.at("pixelsPerUnit").get<double>());
      const engine::SvgSizeResult size = engine::ReadSvgSize(file.string());
      if (!size.ok) continue;
      const double scale = windowPixelsPerUnit / ppu;
      out << file.string() << ' ' << std::max(1L, std::lround(size.size.x * scale)) << ' '
          << std::max(1L, std::lround(size.size.y * scale)) << '\n';
    }
  }
  const fs::path pcm = gScratch / "pcm";
  fs::create_directories(pcm);
  const auto sounds = engine::synth::SoundLibrary::Load(gAssets / "sounds", engine::DefaultSoundCacheFolder());
  for (const auto& [name, clip] : sounds.Clips()) {
    std::ofstream out(pcm / (name + ".raw"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(clip->Samples().data()),
              static_cast<std::streamsize>(clip->Samples().size() * sizeof(std::int16_t)));
  }
  std::string error;
  const std::string font = engine::TextRasterizer::FindFontFile(true, error);
  return {(gBench / "floor_memory").string(), list.string(), font, pcm.string()};
}

void MemoryAndSpeedFigures() {
  const double hours = gQuick ? 0.25 : 2.0;
  {
    std::string text;
    Run({(gBench / "figures").string(), "--memory-run", Fmt("%.3f", hours)}, {}, &text);
    long lastKb = 0;
    double growthPerHour = 0.0, speed = 0.0;
    const bool ran = std::sscanf(text.c_str(), "%ld %lf %lf", &lastKb, &growthPerHour, &speed) == 3;
    std::string floorText;
    Run(FloorMemoryArguments(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, &floorText);
    const long floorKb = std::atol(floorText.c_str());
    const double mb = static_cast<double>(lastKb) / 1024.0, floorMb = static_cast<double>(floorKb) / 1024.0;
    gRows.push_back({"memory in a long headless run", "flat after the first minute, <= 40 MB, <= 1.3x floor",
                     ran ? Fmt("%.1f MB after %.2f game hours, %+.2f MB/h", mb, hours, growthPerHour) : "run failed",
                     floorKb > 0 ? Fmt("%.1f MB", floorMb) : "floor failed",
                     floorKb > 0 ? Fmt("%.2fx", mb / floorMb) : "",
                     ran && floorKb > 0 && mb <= 40.0 && mb <= 1.3 * floorMb && growthPerHour < 0.1});
    gRows.push_back({"headless simulation speed, shipped settings", ">= 2000x real time", Fmt("%.0fx", speed), "", "",
                     ran && speed >= 2000.0});
  }
  {
    Game game(false, 900000);
    game.Press("playBtn");
    const double speed = Play(game, gQuick ? 120.0 : 900.0, nullptr);
    gRows.push_back({"headless simulation speed, heaviest stage", ">= 1000x real time", Fmt("%.0fx", speed), "", "",
                     speed >= 1000.0});
  }
}

void TapFigure() {
  Game game(false);
  game.Press("playBtn");
  game.Frames(60);
  GameManagerKnife* m = GameManagerKnife::Instance();
  auto* knife = m ? m->currentDynamicKnifeControl.Get() : nullptr;
  bool moved = false;
  if (knife) {
    const float y = knife->transform().position().y;
    game.Tap();
    game.Frames(1);
    moved = knife->transform().position().y > y;
  }
  gRows.push_back({"tap to knife movement", "the knife moves in the frame of the tap",
                   moved ? "moves in the tap's frame" : "does not move in the tap's frame", "", "", moved});
}

}  // namespace

int main(int argc, char** argv) {
  std::string only;  // ",start,memory," when asked for, else every figure
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    gQuick = gQuick || arg == "--quick";
    if (arg.rfind("--only=", 0) == 0) only.assign(1, ',').append(arg, 7).push_back(',');
  }
  auto wanted = [&only](const char* name) {
    return only.empty() || only.find(std::string(1, ',').append(name).append(1, ',')) != std::string::npos;
  };
  gBench = fs::canonical("/proc/self/exe").parent_path();
  gBin = gBench.parent_path();
  gAssets = FindAssetsDirectory();
  if (argc == 3 && std::string(argv[1]) == "--memory-run") return MemoryRun(std::atof(argv[2]));
  gScratch = fs::temp_directory_path() / ("zuzod-figures-" + std::to_string(getpid()));
  fs::create_directories(gScratch);

  if (wanted("start")) StartFigures();
  if (wanted("software")) SoftwareFigures();
  if (wanted("allocations")) AllocationFigures();
  if (wanted("stage")) StageAndFrameFigures();
  if (wanted("memory")) MemoryAndSpeedFigures();
  if (wanted("tap")) TapFigure();
  fs::remove_all(gScratch);

  std::printf("| figure | goal | measured | floor | ratio | goal met |\n|---|---|---|---|---|---|\n");
  bool all = true;
  for (const Row& r : gRows) {
    std::printf("| %s | %s | %s | %s | %s | %s |\n", r.figure.c_str(), r.goal.c_str(), r.measured.c_str(),
                r.floor.c_str(), r.ratio.c_str(), r.met ? "yes" : "no");
    all = all && r.met;
  }
  return all ? 0 : 1;
}
