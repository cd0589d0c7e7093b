// The performance figures of the game, each measured beside its floor where it has one (a plain
// program on the same libraries doing the same visible work as well as they can, in
// bench/floor/) in the same run, repeated, with the goal beside the result. Run by
// scripts/bench.sh:
//
//   figures [--quick] [--only=start,software,window,allocations,stage,physics,memory,simulation,tap]
//           [--screens=home,collection,...] [--sizes=540x960,1080x2400]
//
// --quick takes fewer repeats, for a look rather than a verdict; --only runs the figures named;
// --screens and --sizes keep the window figures to those screens and window sizes (to look
// closer at one, under a profiler say). FIGURES_SHOTS=DIR keeps each window screen's last
// frame as a PNG; FIGURES_NO_COMPOSITE=1 draws the window's pictures through SDL alone, as
// before they were composited, to compare.
// The window figures run in a virtual X display of their own (Xvfb) with SDL's software
// renderer; the machine's load average is printed with the table, since a shared machine's
// timings are only as calm as it was.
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
#include <csignal>
#include <ctime>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/SimulatedPlayer.h"
#include "app/Startup.h"
#include "core/GameManagerKnife.h"
#include "core/GameState.h"
#include "field/DynamicKnifeController.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Services.h"
#include "platform/gui/Button.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/SvgSize.h"
#include "platform/render/TextRasterizer.h"
#include "platform/render/null/NullRenderDevice.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "platform/sound/AudioSystem.h"
#include "platform/sound/synth/OggVorbisFile.h"
#include "platform/sound/synth/SoundLibrary.h"
#include "platform/window/GameWindow.h"
#include "scenes/GameContent.h"
#include "support/AllocationCounter.h"
#include "support/DrawList.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

bool gQuick = false;
std::string gScreens;  // ",home,boss," when asked for, else every screen
std::string gSizes;    // ",540x960," when asked for, else both sizes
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
double Run(const std::vector<std::string>& args, const std::vector<std::string>& env, std::string* out = nullptr,
           Clock::time_point* spawnedAt = nullptr) {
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
  if (spawnedAt) *spawnedAt = start;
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

// A timed start: the whole process from its spawn, and the moment its first picture was shown
// (written by the preloaded first_present shim), both in ms from the spawn.
struct Start {
  double present = -1.0;
  double exit = -1.0;
};

Start TimedStart(const std::vector<std::string>& args, std::vector<std::string> env) {
  const fs::path mark = gScratch / "first-present.txt";
  fs::remove(mark);
  env.push_back("LD_PRELOAD=" + (gBench / "libfirst_present.so").string());
  env.push_back("FIRST_PRESENT_FILE=" + mark.string());
  Clock::time_point spawned;
  Start s;
  s.exit = Run(args, env, nullptr, &spawned);
  std::ifstream in(mark);
  long long ns = 0;
  if (s.exit >= 0.0 && in >> ns)
    s.present = Ms(Clock::time_point(std::chrono::nanoseconds(ns)) - spawned);
  return s;
}

void StartFigures() {
  const int repeats = gQuick ? 5 : 21;
  const std::vector<std::string> dummy = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                          "XDG_STATE_HOME=" + (gScratch / "state").string(),
                                          "XDG_CACHE_HOME=" + (gScratch / "warm-cache").string()};
  const std::string game = (gBin / "zuzod").string();
  const std::string data = "--data-dir=" + (gScratch / "data").string();
  Run({game, "--quit-after=1", data}, dummy);  // fills the warm sound cache
  // The floor's cache: the splash drawn once at the window's size, as a previous start would
  // have left it.
  const fs::path splash = gScratch / "splash.png";
  Run({(gBench / "floor_start").string(), "--make", splash.string(), "540", "960",
       (gAssets / "art" / "splash_backdrop.svg").string(), (gAssets / "art" / "splash.svg").string()},
      dummy);
  std::vector<double> gamePresent, gameTeardown, floorPresent;
  for (int i = 0; i < repeats; ++i) {
    const Start g = TimedStart({game, "--quit-after=1", data}, dummy);
    const Start f = TimedStart({(gBench / "floor_start").string(), splash.string()}, dummy);
    if (g.present < 0.0 || f.present < 0.0) continue;
    gamePresent.push_back(g.present);
    gameTeardown.push_back(g.exit - g.present);
    floorPresent.push_back(f.present);
  }
  const Stats g = Of(gamePresent), t = Of(gameTeardown), f = Of(floorPresent);
  const bool ran = !gamePresent.empty();
  // The floor opens a window of the same size and presents the splash read from a cached PNG:
  // the first picture the game shows, with the least work a program can do to show it.
  gRows.push_back({"first present, whole process, dummy video (teardown not counted)",
                   "<= 1.2x a floor presenting the cached splash",
                   ran ? Fmt("%.1f ms (p99 %.1f); then %.1f ms to exit", g.median, g.p99, t.median) : "start failed",
                   ran ? Fmt("%.1f ms", f.median) : "", ran ? Fmt("%.2fx", g.median / f.median) : "",
                   ran && g.median <= 1.2 * f.median});

  const int coldRepeats = gQuick ? 2 : 5;
  std::vector<double> coldMs, warmMs;
  for (int i = 0; i < coldRepeats; ++i) {
    const fs::path cold = gScratch / ("cold-cache-" + std::to_string(i));
    fs::remove_all(cold);
    // The sound cache alone is empty: the first frame's picture that the warm start keeps
    // beside it stays, so this row weighs what rendering the sounds costs the start.
    fs::create_directories(cold / "zuzod");
    for (const auto& entry : fs::directory_iterator(gScratch / "warm-cache" / "zuzod"))
      if (entry.path().filename().string().starts_with("first-frame-"))
        fs::copy_file(entry.path(), cold / "zuzod" / entry.path().filename());
    std::vector<std::string> env = dummy;
    env.back() = "XDG_CACHE_HOME=" + cold.string();
    coldMs.push_back(TimedStart({game, "--quit-after=1", data}, env).present);
    warmMs.push_back(TimedStart({game, "--quit-after=1", data}, dummy).present);
  }
  const Stats c = Of(coldMs), w = Of(warmMs);
  gRows.push_back({"first present with an empty sound cache", "<= 1.2x a warm start", Fmt("%.1f ms", c.median),
                   Fmt("warm %.1f ms", w.median), Fmt("%.2fx", c.median / w.median), c.median <= 1.2 * w.median});
}

// ---------------------------------------------------------------- in-process figures

// The game in this process: headless on the null device, drawn by the software renderer into a
// 540 x 960 surface, or in a real window (GameWindow, as the program opens it) of a given size;
// drawn ones through a recorder that can write a frame's draw list for the floor.
struct Game {
  enum class Mode { Headless, Drawn, Window };
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::GameWindow> window;
  std::unique_ptr<engine::RenderDevice> software;
  std::unique_ptr<engine::RenderDevice> device;
  std::unique_ptr<GameRuntime> runtime;
  bench::DrawListRecorder* recorder = nullptr;
  int pixelWidth = 0, pixelHeight = 0;
  std::string openError;  // why the window did not open

  explicit Game(Mode mode, int savedStage = 0, int width = 540, int height = 960) {
    engine::SetStderrLogging(false);
    engine = std::make_unique<engine::Engine>(MakeStandInServices(1));
    if (savedStage > 0) {
      engine->prefs().SetInt(GameManagerKnife::StateSavedPoint_PPK, savedStage);
      engine->prefs().SetInt(GameManagerKnife::BossState_PPK, savedStage);
    }
    engine::RenderDevice* drawn = nullptr;
    if (mode == Mode::Drawn) {
      software = engine::SdlRenderDevice::CreateSoftware(width, height, {1080.0f, 1920.0f});
      drawn = software.get();
    } else if (mode == Mode::Window) {
      window = std::make_unique<engine::GameWindow>();
      engine::WindowOptions options;
      options.width = width;
      options.height = height;
      options.vsync = false;  // the frame's own work is measured, not the display's refresh
      // A busy X server now and then refuses a connection: the window is asked for again.
      for (int attempt = 0; attempt < 3; ++attempt) {
        openError = window->Open(options);
        if (openError.empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
      if (!openError.empty()) {
        window.reset();
        return;
      }
      drawn = &window->device();
    }
    pixelWidth = width;
    pixelHeight = height;
    if (window) {
      const engine::Vec2 pixels = window->DrawableSize();
      pixelWidth = static_cast<int>(pixels.x);
      pixelHeight = static_cast<int>(pixels.y);
    }
    if (drawn) {
      auto rec = std::make_unique<bench::DrawListRecorder>(*drawn, pixelWidth, pixelHeight);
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
    device.reset();
    software.reset();
    window.reset();
    engine.reset();
  }
  bool ok() const { return runtime != nullptr; }
  void Step() {
    if (window)
      window->RunFrame(*engine, kFrame);
    else
      engine->Step(kFrame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  bool Press(const char* name) {
    engine::Button* b = engine::Button::FindByName(name);
    return b && b->Click();
  }
  void Tap() {
    engine->input().Queue({engine::InputEvent::Kind::PointerDown, {540.0f, 300.0f}});
    engine->input().Queue({engine::InputEvent::Kind::PointerUp, {540.0f, 300.0f}});
  }
  GameState State() const {
    GameManagerKnife* m = GameManagerKnife::Instance();
    return m ? m->GameState() : GameState::Prepare;
  }
  std::vector<double> TimeFrames(int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
      const auto start = Clock::now();
      Step();
      out.push_back(Ms(Clock::now() - start));
    }
    return out;
  }
};

// The screens a player sees, each reached from the home screen as a player reaches it.
struct Screen {
  const char* name;
  int savedStage;  // the saved game it starts from
  int frames;      // frames it stays on that screen while measured (the revive offer runs out)
  std::function<void(Game&)> reach;
};

const std::vector<Screen>& Screens() {
  static const std::vector<Screen> screens = {
      {"home", 0, 300, [](Game& g) { g.Frames(60); }},
      {"stage", 0, 300,
       [](Game& g) {
         g.Press("playBtn");
         g.Frames(90);
       }},
      {"boss", 5, 300,
       [](Game& g) {
         g.Press("playBtn");
         g.Frames(30);
         g.engine->LoadScene(kGameSceneName);  // the stage after the saved point's first load: its boss
         g.Frames(60);
         g.Press("playBtn");
         g.Frames(60);
       }},
      {"collection", 0, 300,
       [](Game& g) {
         g.Press("CharacterBtn");
         g.Frames(90);
       }},
      {"revive offer", 0, 120,
       [](Game& g) {
         g.Press("playBtn");
         g.Frames(60);
         for (int i = 0; i < 400 && g.State() != GameState::Revive && g.State() != GameState::GameOver; ++i) {
           g.Tap();
           g.Frames(3);
         }
         g.Frames(60);  // the offer's panel has faded in
       }},
  };
  return screens;
}

// The frames of `game` on its present screen beside the floor showing the same picture (one
// frame recorded as a draw list, drawn by floor_render in its own way, in a window too when
// the game is in one).
struct FrameFigure {
  Stats game, floor;
  double fps = 0.0;
  bool ok = false;
};

FrameFigure MeasureFrames(Game& game, int frames, const std::string& what) {
  FrameFigure out;
  const std::vector<double> times = game.TimeFrames(gQuick ? std::min(frames, 60) : frames);
  out.game = Of(times);
  double total = 0.0;
  for (double t : times) total += t;
  out.fps = total > 0.0 ? 1000.0 * static_cast<double>(times.size()) / total : 0.0;
  const fs::path list = gScratch / ("drawlist-" + what + ".txt");
  {
    std::ofstream file(list);
    game.recorder->RecordNextFrame(file);
    game.Frames(1);
  }
  std::vector<std::string> args = {(gBench / "floor_render").string(), list.string(), gQuick ? "60" : "300"};
  if (game.window) args.push_back("--window");
  std::string text;
  Run(args, {}, &text);
  out.ok = std::sscanf(text.c_str(), "%lf %lf", &out.floor.median, &out.floor.p99) == 2 && out.floor.median > 0.0;
  return out;
}

void SoftwareFigures() {
  for (const char* which : {"home", "boss"}) {
    const auto& screens = Screens();
    const Screen& screen = *std::find_if(screens.begin(), screens.end(),
                                         [which](const Screen& s) { return std::string(s.name) == which; });
    Game game(Game::Mode::Drawn, screen.savedStage);
    if (!game.recorder) {
      gRows.push_back({"software-rendered frame", "", "no software renderer", "", "", false});
      return;
    }
    screen.reach(game);
    const FrameFigure f = MeasureFrames(game, screen.frames, which);
    gRows.push_back({std::string("software-rendered frame, headless 540x960, ") + which,
                     "<= 1.5x floor, p99 <= 16.7 ms", Fmt("%.2f ms (p99 %.2f)", f.game.median, f.game.p99),
                     f.ok ? Fmt("%.2f ms", f.floor.median) : "floor failed",
                     f.ok ? Fmt("%.2fx", f.game.median / f.floor.median) : "",
                     f.ok && f.game.median <= 1.5 * f.floor.median && f.game.p99 <= 16.7});
  }
}

// A virtual X display of its own for the window figures; stopped when it goes.
struct VirtualDisplay {
  pid_t pid = 0;
  std::string name;
  VirtualDisplay() {
    for (int attempt = 0; attempt < 20 && name.empty(); ++attempt) {
      const int number = 300 + static_cast<int>((getpid() + attempt * 7919) % 600);
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
      if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
      std::string display = std::to_string(number);
      display.insert(display.begin(), ':');
      std::vector<std::string> args = {"/usr/bin/Xvfb", display, "-screen", "0", "1280x2560x24", "-nolisten", "tcp"};
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
      const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
      posix_spawn_file_actions_destroy(&actions);
      if (spawned != 0) return;
      // Waiting for a server to come up is the one wait a benchmark cannot avoid.
      for (int i = 0; i < 100 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (fs::exists(socket)) name = display;
    }
  }
  ~VirtualDisplay() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

// A tap in the software window, from the moment SDL has it (pushed as the display would) to
// the end of the present that shows the knife thrown: the frame that polls it steps the game,
// draws and presents it, so the knife must move in that frame and the time is that frame's.
void WindowTapFigure(int w, int h) {
  Game game(Game::Mode::Window, 0, w, h);
  const std::string figure = Fmt("tap to photon, software window %.0fx%.0f", w, h);
  if (!game.ok()) {
    gRows.push_back({figure, "", "no window: " + game.openError, "", "", false});
    return;
  }
  game.Press("playBtn");
  game.Frames(60);
  std::vector<double> times;
  int moved = 0, taps = 0;
  for (int i = 0; i < (gQuick ? 8 : 30); ++i) {
    // The next knife is ready: a try has been on for 40 frames (a stage just cleared brings
    // the next one in first).
    for (int on = 0, f = 0; on < 40 && f < 600; ++f) {
      game.Step();
      on = game.State() == GameState::Playing ? on + 1 : 0;
    }
    GameManagerKnife* m = GameManagerKnife::Instance();
    auto* knife = m ? m->currentDynamicKnifeControl.Get() : nullptr;
    if (!knife || game.State() != GameState::Playing) break;
    const float y = knife->transform().position().y;
    SDL_Event e{};
    e.button.windowID = SDL_GetWindowID(game.window->sdlWindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = w / 2;
    e.button.y = h / 8;
    e.button.clicks = 1;
    const auto start = Clock::now();
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    game.Step();
    times.push_back(Ms(Clock::now() - start));
    ++taps;
    moved += knife->transform().position().y > y;
  }
  const Stats t = Of(times.empty() ? std::vector<double>{0.0} : times);
  const bool met = taps > 0 && moved == taps && t.max <= 16.7;
  gRows.push_back({figure, "<= 1 frame (16.7 ms): the knife moves in the tap's frame",
                   Fmt("%.2f ms (max %.2f); ", t.median, t.max) + Fmt("moved in the tap's frame %.0f of %.0f taps", moved, taps),
                   "", "", met});
}

// Stage changes in the software window, played by taps: the frame that loads the next stage
// (its allocations at the C allocator) and the slowest frame drawn from it until the next
// stage is on (its new target, knives and texts are drawn then).
void WindowStageChangeFigure(int w, int h) {
  Game game(Game::Mode::Window, 0, w, h);
  const std::string figure = Fmt("stage change in the software window %.0fx%.0f", w, h);
  if (!game.ok()) {
    gRows.push_back({figure, "", "no window: " + game.openError, "", "", false});
    return;
  }
  game.Press("playBtn");
  game.Frames(60);
  std::vector<double> allocations, slowest;
  for (int frame = 0; frame < (gQuick ? 3000 : 9000) && slowest.size() < (gQuick ? 4u : 12u); ++frame) {
    if (game.State() == GameState::GameOver) game.Press("restartBtn");
    if (frame % 12 == 0 && game.State() == GameState::Playing) game.Tap();
    // The frame that leaves a finished stage loads the next one.
    const bool finished = game.State() == GameState::FinishState;
    const long before = bench::Allocations();
    game.Step();
    if (!finished || game.State() == GameState::FinishState) continue;
    allocations.push_back(static_cast<double>(bench::Allocations() - before));
    double worst = 0.0;
    for (int f = 0; f < 90; ++f) {  // the new stage comes in
      const auto start = Clock::now();
      game.Step();
      worst = std::max(worst, Ms(Clock::now() - start));
    }
    slowest.push_back(worst);
  }
  if (slowest.empty()) {
    gRows.push_back({figure, "", "no stage was cleared", "", "", false});
    return;
  }
  const Stats a = Of(allocations), t = Of(slowest);
  std::string measured = Fmt("%.0f stage changes; slowest frame drawn after a change p50 %.2f, max %.2f ms",
                             static_cast<double>(slowest.size()), t.median, t.max);
  if (bench::CountingAllocations()) measured += Fmt("; %.0f allocations in the change's frame (median)", a.median);
  gRows.push_back({figure, "<= 50 allocations in its frame; no frame over 8 ms", measured, "", "",
                   bench::CountingAllocations() && a.max <= 50 && t.max <= 8.0});
}

// The software window, as the program opens it (SDL_RENDER_DRIVER=software), at a phone's two
// sizes, on every screen.
void WindowFigures() {
  VirtualDisplay display;
  if (display.name.empty()) {
    gRows.push_back({"software window", "", "no virtual display (Xvfb)", "", "", false});
    return;
  }
  setenv("DISPLAY", display.name.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  auto listed = [](const std::string& list, const std::string& name) {
    return list.empty() || list.find("," + name + ",") != std::string::npos;
  };
  for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}}) {
    if (!listed(gSizes, std::to_string(w) + "x" + std::to_string(h))) continue;
    for (const Screen& screen : Screens()) {
      if (!listed(gScreens, screen.name)) continue;
      Game game(Game::Mode::Window, screen.savedStage, w, h);
      const std::string figure = Fmt("software window %.0fx%.0f, ", w, h) + screen.name;
      if (!game.ok() || !game.recorder) {
        gRows.push_back({figure, "", "no window: " + game.openError, "", "", false});
        continue;
      }
      screen.reach(game);
      if (std::getenv("FIGURES_NO_COMPOSITE")) game.window->device().SetCompositing(false);
      const FrameFigure f = MeasureFrames(game, screen.frames, Fmt("window-%.0f-", w) + screen.name);
      // FIGURES_SHOTS=DIR keeps each screen's last frame as the window showed it, to look at.
      if (const char* shots = std::getenv("FIGURES_SHOTS")) {
        std::string name = Fmt("window-%.0fx%.0f-", w, h) + screen.name + ".png";
        std::replace(name.begin(), name.end(), ' ', '-');
        game.device->SaveScreenshot((fs::path(shots) / name).string());
      }
      gRows.push_back({figure, ">= 60 fps, p99 <= 16.7 ms, <= 1.5x floor",
                       Fmt("%.0f fps, %.2f ms (p99 %.2f)", f.fps, f.game.median, f.game.p99),
                       f.ok ? Fmt("%.2f ms", f.floor.median) : "floor failed",
                       f.ok ? Fmt("%.2fx", f.game.median / f.floor.median) : "",
                       f.ok && f.fps >= 60.0 && f.game.p99 <= 16.7 && f.game.median <= 1.5 * f.floor.median});
    }
    WindowTapFigure(w, h);
    WindowStageChangeFigure(w, h);
  }
  unsetenv("SDL_RENDER_DRIVER");
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
}

// Allocations and times of real play: a simulated player (the bot the balance report uses, at
// `good` skill) plays from a fresh saved game, frame by frame, and every frame is put in the
// bucket of what was on: a try (throws, hits, bursts), the revive offer, the screens between
// tries, or the frame that loaded the next stage (a new game manager). The bot's own reading
// of the frame is in the counts too; it allocates nothing a frame once it has seen a screen.
struct RealPlay final : PlayerWatcher {
  struct Bucket {
    long allocations = 0;
    long frames = 0;
    double PerFrame() const { return frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0; }
  };
  Bucket play, revive, between;
  std::vector<double> changeMs;
  std::vector<double> changeAllocations;
  // The game's manager by its id, not its address: the manager of a reloaded scene may take the
  // freed one's place in memory, and its frame is a stage change all the same.
  engine::ObjectId manager;
  long lastAllocations = 0;
  Clock::time_point last;
  bool first = true;

  // Only the game's frame is counted and timed: the simulated player's reading of the screen
  // between frames is the bench's own work, not the game's.
  void OnFrameBegin() override {
    lastAllocations = bench::Allocations();
    last = Clock::now();
  }
  void OnFrame(engine::FrameRenderer&, double trySeconds) override {
    const long allocations = bench::Allocations() - lastAllocations;
    const double ms = Ms(Clock::now() - last);
    GameManagerKnife* m = GameManagerKnife::Instance();
    const engine::ObjectId id = m ? m->Id() : engine::ObjectId{};
    if (!first) {
      if (id != manager) {
        changeMs.push_back(ms);
        changeAllocations.push_back(static_cast<double>(allocations));
      } else {
        Bucket& b = m && m->GameState() == GameState::Revive ? revive : trySeconds >= 0.0 ? play : between;
        b.allocations += allocations;
        ++b.frames;
      }
    }
    first = false;
    manager = id;
  }
};

void RealPlayFigures() {
  static std::unique_ptr<SimulationWorld> world = SimulationWorld::Load(gAssets, {});
  RealPlay watch;
  PlayerPlan plan;
  plan.skill = world->bot.FindSkill("good");
  plan.stages = 1000;
  plan.maxPlayHours = gQuick ? 0.1 : 0.5;
  double simulated = 0.0;
  Tables tables;
  for (plan.seed = 1; simulated < plan.maxPlayHours * 3600.0 * 0.9; ++plan.seed) {
    watch.first = true;
    SimulatePlayer(*world, plan, tables, simulated, &watch);
  }
  if (!watch.changeMs.empty()) {  // the first is the splash opening the game
    watch.changeMs.erase(watch.changeMs.begin());
    watch.changeAllocations.erase(watch.changeAllocations.begin());
  }
  const Stats c = Of(watch.changeMs), ca = Of(watch.changeAllocations);
  gRows.push_back({"stage change in real play: the frame that loads the next stage, headless", "p99 <= 0.167 ms",
                   Fmt("p50 %.3f, p99 %.3f, max %.3f ms", c.median, c.p99, c.max) +
                       Fmt("; %.0f stage changes, %.0f allocations (median)", static_cast<double>(watch.changeMs.size()),
                           ca.median),
                   "", "", !watch.changeMs.empty() && c.p99 <= 0.167});
  if (!bench::CountingAllocations()) return;
  gRows.push_back({"allocations a frame in real play (malloc level): in a try / revive offer / between tries",
                   "0 a frame", Fmt("%.2f / %.2f / %.2f", watch.play.PerFrame(), watch.revive.PerFrame(),
                                    watch.between.PerFrame()) +
                                    Fmt(" over %.1f game hours", simulated / 3600.0),
                   "", "", watch.play.allocations + watch.revive.allocations + watch.between.allocations == 0});
}

// Allocations a frame over `frames` frames.
double AllocationsPerFrame(Game& game, int frames) {
  const long before = bench::Allocations();
  game.Frames(frames);
  return static_cast<double>(bench::Allocations() - before) / frames;
}

void AllocationFigures() {
  RealPlayFigures();
  if (!bench::CountingAllocations()) return;
  double home = 0.0, ad = 0.0, collection = 0.0;
  {
    Game game(Game::Mode::Headless);
    game.Frames(120);
    home = AllocationsPerFrame(game, 600);
    // A rewarded ad for a revive: lose a round, take the offer, watch, close.
    game.Press("playBtn");
    game.Frames(60);
    for (int i = 0; i < 400 && game.State() != GameState::Revive; ++i) {
      game.Tap();
      game.Frames(3);
    }
    game.Frames(60);
    game.Press("ReviveBtn");
    game.Frames(30);
    ad = AllocationsPerFrame(game, 300);
  }
  {
    // The knife collection: scrolled through and back, a knife picked now and then.
    Game game(Game::Mode::Headless);
    game.Press("CharacterBtn");
    game.Frames(60);
    const long before = bench::Allocations();
    for (int i = 0; i < 600; ++i) {
      if (i % 60 == 0)
        game.engine->input().Queue({engine::InputEvent::Kind::Wheel, {0.0f, i < 300 ? -2.0f : 2.0f}});
      if (i % 90 == 45) game.Tap();
      game.Step();
    }
    collection = static_cast<double>(bench::Allocations() - before) / 600.0;
  }
  gRows.push_back({"allocations a frame (malloc level): home / rewarded ad / knife collection", "0 a frame",
                   Fmt("%.2f / %.2f / %.2f", home, ad, collection), "", "",
                   home == 0.0 && ad == 0.0 && collection == 0.0});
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
    Game game(Game::Mode::Headless);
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
        {"stage change, the same scene reloaded from a settled stage: its frame", "p99 <= 0.167 ms", measured, "", "", l.p99 <= 0.167});
    gRows.push_back({"stage change, the same scene reloaded from a settled stage: the frame after", "p99 <= 0.167 ms",
                     Fmt("p50 %.3f, p99 %.3f, max %.3f ms", a.median, a.p99, a.max), "", "", a.p99 <= 0.167});
  }
  {
    // The heaviest stage of the shipped settings: the last record's range, played by throws.
    Game game(Game::Mode::Headless, 900000);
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

// The physics step of a stage in play beside plain Box2D doing the same step (floor_physics):
// the target turning 3 degrees a step with 16 things on its rim (stuck knives and obstacles
// solid, coins triggers) and a knife in flight moved up by position, starting again below once
// past the target, as bench/physics_bench.cpp builds it. Each side times the work between two
// steps and the step, with every list warm.
void PhysicsFloorFigure() {
  using engine::GameObject;
  using engine::RigidbodyType2D;
  engine::SetStderrLogging(false);
  engine::Engine eng(MakeStandInServices());
  engine::Physics2D physics(eng);
  GameObject* target = GameObject::Create("Target");
  target->transform().SetPosition(engine::Vec2{0.0f, 2.0f});
  target->AddComponent<engine::CircleCollider2D>()->SetRadius(1.0f);
  for (int i = 0; i < 16; ++i) {
    const float angle = 360.0f / 16.0f * static_cast<float>(i);
    GameObject* item = GameObject::Create("Item", target);
    item->transform().SetLocalPosition(engine::Rotate({0.0f, -1.4f}, angle));
    item->transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
    item->AddComponent<engine::Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    switch (i % 3) {
      case 0:
        item->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 1.2f});
        break;
      case 1:
        item->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-0.3f, 0.0f}, {0.0f, 0.3f}, {0.3f, 0.0f}});
        break;
      default: {
        auto* box = item->AddComponent<engine::BoxCollider2D>();
        box->SetSize({0.4f, 0.4f});
        box->SetIsTrigger(true);
      }
    }
  }
  GameObject* knife = GameObject::Create("Knife");
  knife->AddComponent<engine::Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  auto* blade = knife->AddComponent<engine::BoxCollider2D>();
  blade->SetSize({0.2f, 1.2f});
  blade->SetIsTrigger(true);
  knife->transform().SetPosition(engine::Vec2{0.0f, -4.0f});
  auto step = [&] {
    target->transform().Rotate(3.0f);
    engine::Vec3 p = knife->transform().position();
    p.y = p.y > 4.0f ? -4.0f : p.y + 0.3f;
    knife->transform().SetPosition(p);
    physics.FixedStep(engine::kFixedDeltaTime);
  };
  for (int i = 0; i < 2000; ++i) step();
  const int steps = gQuick ? 3000 : 30000;
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(steps));
  for (int i = 0; i < steps; ++i) {
    const auto start = Clock::now();
    step();
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  const Stats g = Of(us);
  std::string text;
  Run({(gBench / "floor_physics").string(), std::to_string(steps)}, {}, &text);
  Stats f;
  const bool ok = std::sscanf(text.c_str(), "%lf %lf", &f.median, &f.p99) == 2 && f.median > 0.0;
  gRows.push_back({"physics step, the target turning with 16 things on its rim and a knife in flight",
                   "<= 1.5x plain Box2D doing the same step",
                   Fmt("%.2f us (p99 %.2f)", g.median, g.p99),
                   ok ? Fmt("%.2f us (p99 %.2f): one body carries the target and its rim", f.median, f.p99) : "floor failed",
                   ok ? Fmt("%.2fx", g.median / f.median) : "", ok && g.median <= 1.5 * f.median});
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
    game.Step();
    if (GameManagerKnife* m = GameManagerKnife::Instance(); m && m->GameState() == GameState::GameOver)
      game.Press("restartBtn");
    if (residentEveryMinute && i % 3600 == 0) residentEveryMinute->push_back(ResidentKb());
  }
  return gameSeconds / (Ms(Clock::now() - start) / 1000.0);
}

// The long run of a memory figure, in a process of its own (this one has held other games
// before), headless or drawn into a 540 x 960 surface: prints the resident set at the end in kB,
// its growth in MB per game hour after the first minute, and the ratio of game time to wall time.
int MemoryRun(double hours, const std::string& how) {
  const Game::Mode mode = how == "window" ? Game::Mode::Window : how == "drawn" ? Game::Mode::Drawn : Game::Mode::Headless;
  Game game(mode);
  if (!game.ok()) return 1;
  game.Press("playBtn");
  std::vector<long> resident;
  const double speed = Play(game, hours * 3600.0, &resident);
  const long firstMinute = resident.size() > 1 ? resident[1] : resident.front();
  const long last = ResidentKb();
  const double growthPerHour = (static_cast<double>(last - firstMinute) / 1024.0) / (hours - 1.0 / 60.0);
  std::printf("%ld %f %f\n", last, growthPerHour, speed);
  return 0;
}

// What floor_memory is given: the settings folder, the font the game finds, the PCM of every
// sound effect as the game renders it and the music as an Ogg Vorbis file (encoded here, once,
// as a streaming program would have it on disk); for a drawn run also every picture of the art
// manifest at the size a 540 x 960 surface rasterises it (the layout's 1080 x 1920 at half scale).
std::vector<std::string> FloorMemoryArguments(bool drawn) {
  const fs::path art = gAssets / "art";
  const fs::path pcm = gScratch / "pcm";
  const fs::path music = gScratch / "music.ogg";
  if (!fs::exists(pcm)) {
    fs::create_directories(pcm);
    const auto sounds = engine::synth::SoundLibrary::Load(gAssets / "sounds", engine::DefaultSoundCacheFolder());
    for (const auto& [name, clip] : sounds.Clips()) {
      if (name == "background") {
        // The game's own cache may hold it as Ogg Vorbis already; the floor streams either way.
        std::string error;
        if (clip->Streamed())
          fs::copy_file(clip->StreamFile(), music, fs::copy_options::overwrite_existing);
        else if (!engine::synth::WriteOggVorbis(music.string(), clip->Samples(), clip->SampleRate(), clip->Channels(),
                                                0.4f, error))
          std::fprintf(stderr, "figures: %s\n", error.c_str());
        continue;
      }
      std::ofstream out(pcm / (name + ".raw"), std::ios::binary);
      out.write(reinterpret_cast<const char*>(clip->Samples().data()),
                static_cast<std::streamsize>(clip->Samples().size() * sizeof(std::int16_t)));
    }
  }
  std::string error;
  const std::string font = engine::TextRasterizer::FindFontFile(true, error);
  std::vector<std::string> args = {(gBench / "floor_memory").string(), (gAssets / "settings").string(), font,
                                   pcm.string(), music.string()};
  if (!drawn) return args;
  const nlohmann::json manifest = nlohmann::json::parse(std::ifstream(art / "manifest.json"));
  const double surfacePixelsPerUnit = 960.0 / 10.0;
  const fs::path list = gScratch / "art-list.txt";
  {
    std::ofstream out(list);
    for (const auto& [name, sprite] : manifest.at("sprites").items()) {
      const fs::path file = art / sprite.at("file").get<std::string>();
      const double ppu = sprite.value("pixelsPerUnit", manifest.at("pixelsPerUnit").get<double>());
      const engine::SvgSizeResult size = engine::ReadSvgSize(file.string());
      if (!size.ok) continue;
      const double scale = surfacePixelsPerUnit / ppu;
      out << file.string() << ' ' << std::max(1L, std::lround(size.size.x * scale)) << ' '
          << std::max(1L, std::lround(size.size.y * scale)) << '\n';
    }
  }
  args.push_back("--pictures");
  args.push_back(list.string());
  return args;
}

void MemoryAndSpeedFigures() {
  for (const bool drawn : {false, true}) {
    // A drawn frame costs milliseconds, so the drawn run is shorter; both pass the first minute.
    const double hours = drawn ? (gQuick ? 0.05 : 0.1) : (gQuick ? 0.25 : 2.0);
    std::string text;
    Run({(gBench / "figures").string(), "--memory-run", Fmt("%.3f", hours), drawn ? "drawn" : "headless"}, {}, &text);
    long lastKb = 0;
    double growthPerHour = 0.0, speed = 0.0;
    const bool ran = std::sscanf(text.c_str(), "%ld %lf %lf", &lastKb, &growthPerHour, &speed) == 3;
    std::string floorText;
    Run(FloorMemoryArguments(drawn), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, &floorText);
    const long floorKb = std::atol(floorText.c_str());
    const double mb = static_cast<double>(lastKb) / 1024.0, floorMb = static_cast<double>(floorKb) / 1024.0;
    const double limitMb = drawn ? 1e9 : 24.0, limitRatio = drawn ? 1.3 : 1e9;
    gRows.push_back({drawn ? "memory (RSS), drawn headless 540x960" : "memory (RSS), headless",
                     drawn ? "flat after the first minute, <= 1.3x floor" : "flat after the first minute, <= 24 MB",
                     ran ? Fmt("%.1f MB after %.2f game hours, %+.2f MB/h", mb, hours, growthPerHour) : "run failed",
                     floorKb > 0 ? Fmt("%.1f MB", floorMb) : "floor failed",
                     floorKb > 0 ? Fmt("%.2fx", mb / floorMb) : "",
                     ran && floorKb > 0 && mb <= limitMb && mb <= limitRatio * floorMb && growthPerHour < 0.1});
    if (!drawn)
      gRows.push_back({"headless simulation speed, shipped settings", ">= 2000x real time", Fmt("%.0fx", speed), "",
                       "", ran && speed >= 2000.0});
  }
  {
    // The window as the program opens it with OpenGL (Mesa's, in a virtual display), beside the
    // floor holding the same things in a window of the same size, every picture a texture of
    // that window's renderer at its drawn size.
    VirtualDisplay display;
    const std::vector<std::string> env = {"DISPLAY=" + display.name, "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=opengl",
                                          "SDL_AUDIODRIVER=dummy"};
    const double hours = gQuick ? 0.02 : 0.05;
    std::string text, floorText;
    long lastKb = 0, floorKb = 0;
    double growthPerHour = 0.0, speed = 0.0;
    bool ran = false;
    if (!display.name.empty()) {
      Run({(gBench / "figures").string(), "--memory-run", Fmt("%.3f", hours), "window"}, env, &text);
      ran = std::sscanf(text.c_str(), "%ld %lf %lf", &lastKb, &growthPerHour, &speed) == 3;
      std::vector<std::string> args = FloorMemoryArguments(true);
      args.push_back("--window");
      Run(args, env, &floorText);
      floorKb = std::atol(floorText.c_str());
    }
    const double mb = static_cast<double>(lastKb) / 1024.0, floorMb = static_cast<double>(floorKb) / 1024.0;
    gRows.push_back({"memory (RSS), window 540x960, OpenGL", "flat after the first minute, <= 1.1x floor",
                     ran ? Fmt("%.1f MB after %.2f game hours, %+.2f MB/h", mb, hours, growthPerHour)
                         : display.name.empty() ? "no virtual display (Xvfb)" : "run failed",
                     floorKb > 0 ? Fmt("%.1f MB", floorMb) : "floor failed", floorKb > 0 ? Fmt("%.2fx", mb / floorMb) : "",
                     ran && floorKb > 0 && mb <= 1.1 * floorMb && growthPerHour < 0.1});
  }
  {
    Game game(Game::Mode::Headless, 900000);
    game.Press("playBtn");
    const double speed = Play(game, gQuick ? 120.0 : 900.0, nullptr);
    gRows.push_back({"headless simulation speed, heaviest stage", ">= 1000x real time", Fmt("%.0fx", speed), "", "",
                     speed >= 1000.0});
  }
}

// Simulated players as the balance report runs them: how many times faster than real time one
// player plays per CPU second, for every skill, and how the speed of all cores together
// compares with one core's times the number of cores (processes, as `--simulate --jobs` runs).
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// In a child: plays `players` players of `skill` (five stages each) and prints the simulated
// seconds, the CPU seconds they took, and when the play began and ended (CLOCK_MONOTONIC,
// seconds): the scaling figure times the play itself, not the start of each process, which a
// long `--simulate` run pays once.
double MonotonicSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int SimulationRun(const char* skill, int players, std::uint64_t seed) {
  engine::SetStderrLogging(false);
  auto world = SimulationWorld::Load(gAssets, {});
  PlayerPlan plan;
  plan.skill = world->bot.FindSkill(skill);
  plan.stages = 5;
  double simulated = 0.0;
  Tables tables;
  const double cpu0 = ThreadCpuSeconds();
  const double began = MonotonicSeconds();
  for (int i = 0; i < players; ++i) {
    plan.seed = seed + static_cast<std::uint64_t>(i);
    tables = {};
    SimulatePlayer(*world, plan, tables, simulated);
  }
  const double ended = MonotonicSeconds();
  std::printf("%f %f %f %f\n", simulated, ThreadCpuSeconds() - cpu0, began, ended);
  return 0;
}

struct SimulationResult {
  double simulated = 0.0, cpu = 0.0, began = 0.0, ended = 0.0;
  bool ok = false;
};

SimulationResult ReadSimulation(const std::string& text) {
  SimulationResult r;
  r.ok = std::sscanf(text.c_str(), "%lf %lf %lf %lf", &r.simulated, &r.cpu, &r.began, &r.ended) == 4 && r.cpu > 0.0;
  return r;
}

void SimulationFigures() {
  const int players = gQuick ? 4 : 20;
  const std::string self = (gBench / "figures").string();
  for (const char* skill : {"casual", "good", "expert"}) {
    std::string text;
    Run({self, "--simulation-run", skill, std::to_string(players), "1"}, {}, &text);
    const SimulationResult r = ReadSimulation(text);
    const double rate = r.ok ? r.simulated / r.cpu : 0.0;
    gRows.push_back({std::string("simulated player per CPU second, ") + skill + " (first five stages)",
                     ">= 3000x real time", r.ok ? Fmt("%.0fx", rate) : "run failed", "", "", rate >= 3000.0});
  }
  // Every core at once, each process its own players (processes, as `--simulate --jobs` runs),
  // beside its floor: the same processes' players, each played by one process alone just
  // before, so the two sides play exactly the same games. The time of all cores runs from the
  // first process's first player to the last one's end.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  const int each = 20;  // enough play per process that the slowest one's luck counts little
  auto argsFor = [&](int i) {
    return std::vector<std::string>{self, "--simulation-run", "casual", std::to_string(each),
                                    std::to_string(1 + i * each)};
  };
  double aloneSeconds = 0.0;  // wall time of every process's players, one process at a time
  for (int i = 0; i < cores; ++i) {
    std::string text;
    Run(argsFor(i), {}, &text);
    const SimulationResult r = ReadSimulation(text);
    if (r.ok) aloneSeconds += r.ended - r.began;
  }
  double load = 0.0;
  std::ifstream("/proc/loadavg") >> load;
  std::vector<pid_t> children;
  std::vector<fs::path> outputs;
  for (int i = 0; i < cores; ++i) {
    outputs.push_back(gScratch / ("sim-" + std::to_string(i) + ".txt"));
    std::vector<std::string> args = argsFor(i);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputs.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) children.push_back(pid);
    posix_spawn_file_actions_destroy(&actions);
  }
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  double simulated = 0.0, cpu = 0.0, began = 1e300, ended = 0.0;
  int ran = 0;
  for (const fs::path& out : outputs) {
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    const SimulationResult r = ReadSimulation(text.str());
    if (!r.ok) continue;
    ++ran;
    simulated += r.simulated;
    cpu += r.cpu;
    began = std::min(began, r.began);
    ended = std::max(ended, r.ended);
  }
  const bool ok = ran == cores && ended > began && aloneSeconds > 0.0;
  const double all = ok ? simulated / (ended - began) : 0.0;
  const double linear = ok ? simulated / aloneSeconds * cores : 0.0;
  const double share = ok ? all / linear : 0.0;
  gRows.push_back({Fmt("simulation on all %.0f cores, casual", cores), ">= 80 % of linear",
                   ok ? Fmt("%.0fx real time, %.0fx per CPU second; load average %.1f before", all, simulated / cpu, load)
                      : "run failed",
                   ok ? Fmt("%.0fx (the same players one process at a time, x cores)", linear) : "",
                   ok ? Fmt("%.0f %% of linear", 100.0 * share) : "", share >= 0.8});
}

void TapFigure() {
  Game game(Game::Mode::Headless);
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
    if (arg.rfind("--screens=", 0) == 0) gScreens.assign(1, ',').append(arg, 10).push_back(',');
    if (arg.rfind("--sizes=", 0) == 0) gSizes.assign(1, ',').append(arg, 8).push_back(',');
  }
  auto wanted = [&only](const char* name) {
    return only.empty() || only.find(std::string(1, ',').append(name).append(1, ',')) != std::string::npos;
  };
  gBench = fs::canonical("/proc/self/exe").parent_path();
  gBin = gBench.parent_path();
  gAssets = FindAssetsDirectory();
  engine::SetStderrLogging(false);
  if (argc == 4 && std::string(argv[1]) == "--memory-run")
    return MemoryRun(std::atof(argv[2]), argv[3]);
  if (argc == 5 && std::string(argv[1]) == "--simulation-run")
    return SimulationRun(argv[2], std::atoi(argv[3]), std::strtoull(argv[4], nullptr, 10));
  gScratch = fs::temp_directory_path() / ("zuzod-figures-" + std::to_string(getpid()));
  fs::create_directories(gScratch);

  double load = 0.0;
  std::ifstream("/proc/loadavg") >> load;
  if (wanted("start")) StartFigures();
  if (wanted("software")) SoftwareFigures();
  if (wanted("window")) WindowFigures();
  if (wanted("allocations")) AllocationFigures();
  if (wanted("stage")) StageAndFrameFigures();
  if (wanted("stage") || wanted("physics")) PhysicsFloorFigure();
  if (wanted("memory")) MemoryAndSpeedFigures();
  if (wanted("simulation")) SimulationFigures();
  if (wanted("tap")) TapFigure();
  // FIGURES_KEEP=1 keeps the scratch folder (the recorded draw lists, the floors' inputs).
  if (std::getenv("FIGURES_KEEP"))
    std::printf("kept %s\n", gScratch.c_str());
  else
    fs::remove_all(gScratch);

  double loadAfter = 0.0;
  std::ifstream("/proc/loadavg") >> loadAfter;
  std::printf("load average (1 min) %.1f at the start, %.1f at the end, on %u cores\n\n", load, loadAfter,
              std::thread::hardware_concurrency());
  std::printf("| figure | goal | measured | floor | ratio | goal met |\n|---|---|---|---|---|---|\n");
  bool all = true;
  for (const Row& r : gRows) {
    std::printf("| %s | %s | %s | %s | %s | %s |\n", r.figure.c_str(), r.goal.c_str(), r.measured.c_str(),
                r.floor.c_str(), r.ratio.c_str(), r.met ? "yes" : "no");
    all = all && r.met;
  }
  return all ? 0 : 1;
}
