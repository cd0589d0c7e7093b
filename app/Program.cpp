#include "app/Program.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "app/AccessStore.h"
#include "app/HeadlessRun.h"
#include "app/PlayerConfig.h"
#include "app/Recorder.h"
#include "app/Reminders.h"
#include "app/RunFiles.h"
#include "app/RunningGame.h"
#include "app/Script.h"
#include "app/Simulation.h"
#include "app/Startup.h"
#include "app/Trace.h"
#include "app/TraceHooks.h"
#include "platform/analytics/file/FileAnalytics.h"
#include "platform/base/Log.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/system/SystemClock.h"
#ifndef __EMSCRIPTEN__
#include "platform/device/desktop/DesktopMotion.h"
#endif
#include "platform/engine/Access.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/reminders/ReminderList.h"
#include "platform/sound/AudioSystem.h"
#include "platform/window/GameWindow.h"
#include "platform/window/QuitSignals.h"
#include "platform/window/WindowSettings.h"
#include "ui/HowToPlay.h"
#include "ui/LanguageSetting.h"

namespace {

// The pending reminders file of the state folder, or empty (then `why` says why).
std::filesystem::path ReminderListFile(std::string& why) {
  const engine::ResolvedDirectory state = engine::ResolveStateDirectory();
  if (!state) {
    why = state.error;
    return {};
  }
  return state.path / engine::kReminderListFile;
}

}  // namespace

// The pending reminders of the state folder, for `option`: 0, or the exit status after one line
// saying why they cannot be read.
int ReadReminderList(const char* option, std::filesystem::path& file, std::vector<engine::PendingReminder>& list) {
  std::string why;
  file = ReminderListFile(why);
  if (file.empty()) {
    std::fprintf(stderr, "zuzod: %s: no state folder (%s)\n", option, why.c_str());
    return 2;
  }
  try {
    list = engine::LoadReminderList(file);
  } catch (const engine::JsonError& e) {
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    return 2;
  }
  return 0;
}

namespace {

// "2026-01-01 16:00:00 +0100": a UTC moment in the machine's zone.
std::string LocalTime(const engine::Clock& clock, std::int64_t utcTicks) {
  const std::int32_t offset = clock.UtcOffsetSecondsAt(utcTicks);
  std::string text = engine::FormatDateTime(utcTicks + std::int64_t{offset} * engine::kTicksPerSecond);
  text[10] = ' ';
  const std::int32_t minutes = (offset < 0 ? -offset : offset) / 60;
  char zone[16];
  std::snprintf(zone, sizeof zone, " %c%02d%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return text + zone;
}

// zuzod --reminders: the reminders still to come, in the order they come.
int PrintReminders() {
  std::filesystem::path file;
  std::vector<engine::PendingReminder> list;
  if (const int status = ReadReminderList("--reminders", file, list); status != 0) return status;
  const engine::SystemClock clock;
  const std::int64_t now = clock.UtcNowTicks();
  std::erase_if(list, [now](const engine::PendingReminder& r) { return r.dueUtcTicks <= now; });
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a.dueUtcTicks < b.dueUtcTicks; });
  if (list.empty()) {
    std::printf("No reminders are pending (%s).\n", engine::QuoteForLog(file.string(), kShownPathChars).c_str());
    return 0;
  }
  std::printf("%zu reminder%s pending (%s):\n", list.size(), list.size() == 1 ? "" : "s",
              engine::QuoteForLog(file.string(), kShownPathChars).c_str());
  for (const engine::PendingReminder& r : list) {
    const std::int64_t minutes = (r.dueUtcTicks - now + 30 * engine::kTicksPerSecond) / (60 * engine::kTicksPerSecond);
    char in[32];
    std::snprintf(in, sizeof in, "in %lld h %02lld min", static_cast<long long>(minutes / 60),
                  static_cast<long long>(minutes % 60));
    std::printf("%s  %-16s  %s  %s\n", LocalTime(clock, r.dueUtcTicks).c_str(), in,
                engine::QuoteForLog(r.title, 200).c_str(), engine::QuoteForLog(r.text, 200).c_str());
  }
  return 0;
}

// Where a window of `pixels` keeps the picture of its first frame for the next start to show at
// once: in the cache folder, under a name made of what that picture depends on (the game's
// version, the size, the safe area asked for, the language, and the splash's art as it lies on
// disk), so a change of any of them looks for another file. Empty without a cache folder.
std::filesystem::path FirstFramePicture(const std::filesystem::path& assets, const Options& options,
                                        engine::Vec2 pixels) {
  const std::filesystem::path sounds = engine::DefaultSoundCacheFolder();
  if (sounds.empty()) return {};
  std::string key = std::string(ZUZOD_VERSION) + ' ' + std::to_string(static_cast<int>(pixels.x)) + 'x' +
                    std::to_string(static_cast<int>(pixels.y)) + ' ' + options.safeArea;
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    key += std::string(" ") + (value ? value : "");
  }
  for (const char* file : {"manifest.json", "splash.svg", "splash_backdrop.svg"}) {
    std::error_code error;
    const std::filesystem::path path = assets / "art" / file;
    const auto size = std::filesystem::file_size(path, error);
    const auto written = std::filesystem::last_write_time(path, error);
    // The clock's count is a 128-bit integer in the browser's C++ library, which to_string lacks.
    key += ' ' + std::to_string(error ? 0 : size) + ':' +
           std::to_string(static_cast<long long>(written.time_since_epoch().count()));
  }
  std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
  for (const char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  char name[40];
  std::snprintf(name, sizeof name, "first-frame-%016llx.png", static_cast<unsigned long long>(hash));
  return sounds.parent_path() / name;
}

// Has the first frame saved as `file` (through a temporary file, as every screenshot is) when
// it is drawn, in place of any first frame kept for another size or version.
void KeepFirstFrame(engine::FrameRenderer& renderer, const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("first-frame-") && name.ends_with(".png")) std::filesystem::remove(entry.path(), error);
  }
  renderer.RequestScreenshot(file.string());
}

// The game in a window, with sound, the user's folders and the machine's devices.
int RunWindowed(const Options& options, const std::filesystem::path& assets) {
  // Before anything starts SDL, so SIGTERM ends a start-up that is stuck and quits a game that
  // plays as its close button does.
  engine::QuitSignals signals;
  engine::WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.fullscreen = options.fullscreen;
  // The window opens as the player last left it, unless the command line says otherwise.
  std::filesystem::path windowFile;
  std::filesystem::path accessFile;
  PlayerConfig playerConfig;
  if (const engine::ResolvedDirectory config = engine::ResolveConfigDirectory(); config) {
    windowFile = config.path / "window.json";
    accessFile = config.path / kAccessFile;
    if (const std::string error = ReadPlayerConfig(config.path / kPlayerConfigFile, playerConfig); !error.empty()) {
      std::fprintf(stderr, "zuzod: %s\n", error.c_str());
      return 2;
    }
  }
  if (!windowFile.empty())
    engine::ApplyRemembered(engine::LoadWindowSettings(windowFile), options.sizeGiven, options.fullscreenGiven,
                            windowOptions);
  windowOptions.appId = "org.zuzod.Zuzod";  // the desktop entry's id
  windowOptions.iconFile = (assets / "art" / "icon.svg").string();
  if (!options.safeArea.empty()) {
    try {
      // In the layout's pixels of the window's shape as it opens (the screen clips the area to
      // the layout of the moment as the window is resized).
      const engine::Vec2 layout = HeadlessScreenFor(options);
      windowOptions.safeArea =
          engine::ParseSafeArea(options.safeArea, static_cast<int>(layout.x), static_cast<int>(layout.y));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zuzod: --safe-area: %s\n", e.what());
      return 2;
    }
  }

  // Every log line of the run, whatever reaches the console.
  std::unique_ptr<engine::LogFile> logFile;
  engine::EngineServices services = MakeStandInServices();
  try {
    services.prefs = MakePreferences(options);
  } catch (const GameAlreadyRunning& e) {
    // Clicked while the game runs: the running game shows the message when it comes back.
    if (!options.reminderOpened.empty()) return HandReminderClickToRunningGame(options.reminderOpened);
    // The player wanted the game: the one that runs comes to the front.
    if (AskRunningGameToShow(engine::ResolveDataDirectory(options.dataDir).path)) {
      std::fprintf(stderr, "zuzod: the game is already running; its window is brought to the front\n");
      return 0;
    }
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    // Started from the desktop's menu, the player reads no standard error.
    std::string text = e.what();
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    engine::ShowStartProblem("Zuzod is already running", text + ".");
    return 1;
  }
  services.devices = std::make_unique<engine::DeviceServices>(engine::MakeSystemDeviceServices());
  // A recording reads the machine's devices once a frame, so its replay can feed the same values.
  std::optional<Recorder> recorder;
  if (!options.record.empty()) {
    recorder.emplace(options.record, *services.devices);
    if (!recorder->error().empty()) {
      std::fprintf(stderr, "zuzod: %s\n", recorder->error().c_str());
      return 2;
    }
  }
  TraceOutput traceOutput;
  if (!OpenTrace(traceOutput, options)) return 2;
  std::ostream* traceOut = traceOutput.stream();
  Trace trace(traceOut);
  if (options.offline) services.devices->network->ForceReachability(engine::NetworkReachability::NotReachable);
  if (const engine::ResolvedDirectory state = engine::ResolveStateDirectory(); state) {
    if (const std::string error = engine::CreatePrivateDirectories(state.path); !error.empty())
      engine::LogWarning(error);
    // The event log stays on this machine; the player may keep none (the stand-in in memory
    // still feeds a trace that was asked for).
    if (!options.noAnalytics && playerConfig.analytics)
      services.analytics = std::make_unique<engine::FileAnalytics>(state.path);
    logFile = std::make_unique<engine::LogFile>(state.path / "zuzod.log");
    if (!logFile->error().empty()) engine::LogWarning(logFile->error());
  }
  engine::GameWindow window;
  if (const std::string error = window.Open(windowOptions); !error.empty()) {
    std::fprintf(stderr, "zuzod: cannot open a window (%s); run 'zuzod --headless' instead\n", error.c_str());
    return 1;
  }
  // The first picture comes at once: the first frame the last start drew at this size, if it
  // left one; everything else loads after it is on the screen.
  const std::filesystem::path firstFrame = FirstFramePicture(assets, options, window.DrawableSize());
  const bool firstFrameShown = !firstFrame.empty() && window.ShowPicture(firstFrame.string());
  engine::Engine engine(std::move(services));

  // A second start on this data folder asks this window to come to the front.
  struct RaiseOnRequest final : engine::FrameHook {
    RaiseOnRequest(engine::GameWindow& w, const std::filesystem::path& dataFolder) : window(w), listener(dataFolder) {}
    void Present() override {
      if (listener.TakeRequest()) {
        engine::Log("window: brought to the front for another start of the game");
        window.Raise();
      }
    }
    engine::GameWindow& window;
    RunningGameListener listener;
  } raise(window, engine::ResolveDataDirectory(options.dataDir).path);
  engine.AddFrameHook(&raise);
  struct Unhook {
    engine::Engine& engine;
    engine::FrameHook* hook;
    ~Unhook() { engine.RemoveFrameHook(hook); }
  } unhook{engine, &raise};
  std::unique_ptr<GameRuntime> game =
      StartRuntime(engine, window.device(), engine::AudioOutput::Device, assets, options);
  if (!game) return 2;
  // Away from the window the game holds still and silent.
  window.onFocusChanged = [&game](bool focused) { game->audio->SetPausedMuted(!focused); };
  // After a resize or F11 the art is drawn again at the new size, so it stays sharp; sprites
  // keep their identity, so everything showing them shows the new pictures.
  window.onPixelScaleChanged = [&](float) {
    try {
      game->content->sprites.Load(window.device(), (assets / "art" / "manifest.json").string());
    } catch (const std::exception& e) {
      engine::LogError(e.what());
    }
  };
  // The trace numbers each frame as the headless driver does, so a replay's trace matches it.
  std::optional<TraceHooks> hooks;
  if (traceOut) hooks.emplace(engine, *game, trace);
  // The player's access settings, and whether the desktop asks for less motion.
  if (accessFile.empty())
    KeepAccessInPreferences();
  else
    KeepAccessInFile(accessFile);
#ifndef __EMSCRIPTEN__
  // The browser's page asks through its own media query (app/web/BrowserMain.cpp).
  engine::Access::SetDeviceAsksReducedMotion(engine::DesktopAsksReducedMotion());
#endif
  HowToPlay::EnableFirstTimeGuide();
  if (recorder) {
    recorder->Begin(options, engine.prefs());
    recorder->Attach(engine);
  }
  ConnectToWindow(window, engine, trace, recorder ? &*recorder : nullptr);
  engine::Random::ResetState();
  game->Start(engine, options.quitAfterFrames);
  if (!firstFrameShown && !firstFrame.empty()) KeepFirstFrame(game->renderer, firstFrame);
  signals.StartFrames();
  int status = window.Run(engine);
  if (recorder) {
    recorder->End();
    // A recording cut short must not pass for a whole one.
    if (!recorder->error().empty()) {
      std::fprintf(stderr, "zuzod: %s\n", recorder->error().c_str());
      if (status == 0) status = 2;
    }
  }
  if (const std::string error = traceOutput.Finish(); !error.empty()) {
    std::fprintf(stderr, "zuzod: %s\n", error.c_str());
    if (status == 0) status = 2;
  }
  // Nothing plays any more; the player should not wait on SDL's audio thread to close.
  game->audio->LeaveDeviceToProcessExit();
  if (!windowFile.empty())
    if (const std::string error = engine::SaveWindowSettings(windowFile, window.CurrentSettings()); !error.empty())
      engine::LogWarning("window settings: " + error);
  return status;
}

// Why the folder given for the saved game cannot hold it, or empty. A path that is (or lies
// under) a file would leave the game playing on in memory and losing the progress at exit.
std::string CheckDataDirectory(const std::string& dataDir) {
  if (dataDir.empty()) return {};
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::absolute(dataDir, error);
  if (error) return {};
  // The nearest part of the path that exists must be a folder; the rest is made when the store
  // opens.
  for (std::filesystem::path p = folder;; p = p.parent_path()) {
    const std::filesystem::file_status status = std::filesystem::status(p, error);
    if (std::filesystem::is_directory(status)) return {};
    if (std::filesystem::exists(status)) {
      const std::string where =
          p == folder ? "is not a folder"
                      : "lies under '" + engine::EscapeForLog(p.string(), kShownPathChars) + "', which is not a folder";
      return "--data-dir: '" + engine::EscapeForLog(dataDir, kShownPathChars) + "' " + where;
    }
    // Anything else (no permission to look) is the store's to report when it opens.
    if (status.type() != std::filesystem::file_type::not_found || p == p.parent_path()) return {};
  }
}

}  // namespace

int RunProgram(const Options& options) {
  // The game's plain lines ("CurrentState3", the analytics notes) are for the log file and the
  // trace; the console shows them only on request, warnings and errors always.
  engine::SetStderrLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
  if (const std::string error = CheckDataDirectory(options.dataDir); !error.empty()) {
    std::fprintf(stderr, "zuzod: %s\n", error.c_str());
    return 2;
  }
  // Before anything is opened: an output named like an input would be emptied by opening it.
  if (const std::string error = RunFiles(options).CheckOutputs(); !error.empty()) {
    std::fprintf(stderr, "zuzod: %s\n", error.c_str());
    return 2;
  }
  // The catalogues of the game's languages, beside the program (English without them).
  LanguageSetting::UseCataloguesBesideProgram();
  LanguageSetting::UseFontsBesideProgram();
  if (options.listReminders) return PrintReminders();
  if (options.cancelReminders) return CancelReminders();
  std::string looked;
  const std::filesystem::path assets = FindAssetsDirectory(&looked);
  if (assets.empty()) {
    std::fprintf(stderr,
                 "zuzod: cannot find the game's assets (looked in %s); set ZUZOD_ASSETS to the folder that holds "
                 "art/, settings/ and sounds/\n",
                 looked.c_str());
    return 2;
  }
  if (!options.remind.empty()) return Remind(options.remind, assets);
  if (options.simulate) return RunSimulation(options, assets);
  if (!options.demo.empty()) return RunDemo(options, assets);
  std::vector<ScriptAction> script;
  if (!options.script.empty()) {
    try {
      script = LoadScript(options.script, options.frameTime);
    } catch (const ScriptError& e) {
      std::fprintf(stderr, "zuzod: %s\n", e.what());
      return 2;
    }
  }
  if (!options.headless) return RunWindowed(options, assets);
  return RunHeadless(options, assets, script);
}
