#include "app/Program.h"

#include <cstdio>
#include <memory>

#include "app/HeadlessRun.h"
#include "app/Script.h"
#include "app/Simulation.h"
#include "app/Startup.h"
#include "platform/analytics/file/FileAnalytics.h"
#include "platform/base/Log.h"
#include "platform/device/DeviceServices.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/window/GameWindow.h"

namespace {

// The game in a window, with sound, the user's folders and the machine's devices.
int RunWindowed(const Options& options, const char* programPath) {
  engine::WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.fullscreen = options.fullscreen;
  if (!options.safeArea.empty()) {
    try {
      windowOptions.safeArea = engine::ParseSafeArea(options.safeArea);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zuzod: --safe-area: %s\n", e.what());
      return 2;
    }
  }

  engine::EngineServices services = MakeStandInServices();
  services.prefs = MakePreferences(options);
  services.devices = std::make_unique<engine::DeviceServices>(engine::MakeSystemDeviceServices());
  if (options.offline) services.devices->network->ForceReachability(engine::NetworkReachability::NotReachable);
  if (const engine::ResolvedDirectory state = engine::ResolveStateDirectory(); state) {
    if (const std::string error = engine::CreatePrivateDirectories(state.path); !error.empty())
      engine::LogWarning(error);
    services.analytics = std::make_unique<engine::FileAnalytics>(state.path);
  }
  engine::Engine engine(std::move(services));

  engine::GameWindow window;
  if (const std::string error = window.Open(windowOptions); !error.empty()) {
    std::fprintf(stderr, "zuzod: cannot open a window (%s); run 'zuzod --headless' instead\n", error.c_str());
    return 1;
  }
  const std::filesystem::path assets = FindAssetsDirectory(programPath);
  std::unique_ptr<GameRuntime> game;
  try {
    game = std::make_unique<GameRuntime>(engine, window.device(), engine::AudioOutput::Device, assets, options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    return 2;
  }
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
  game->Start(engine);
  return window.Run(engine);
}

}  // namespace

int RunProgram(const Options& options, const char* programPath) {
  if (options.simulate) return RunSimulation(options, programPath);
  if (!options.demo.empty()) return RunDemo(options, programPath);
  std::vector<ScriptAction> script;
  if (!options.script.empty()) {
    try {
      script = LoadScript(options.script);
    } catch (const ScriptError& e) {
      std::fprintf(stderr, "zuzod: %s\n", e.what());
      return 2;
    }
  }
  if (!options.headless) return RunWindowed(options, programPath);
  return RunHeadless(options, programPath, script);
}
