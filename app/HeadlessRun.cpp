#include "app/HeadlessRun.h"

#include <cstdio>
#include <memory>

#include "app/AccessStore.h"
#include "app/Driver.h"
#include "app/Startup.h"
#include "app/Trace.h"
#include "app/TraceHooks.h"
#include "platform/base/Log.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/sim/SimulatedNetwork.h"
#include "platform/device/sim/SimulatedScreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/LayoutScreen.h"
#include "platform/render/null/NullRenderDevice.h"
#include "platform/render/sdl/SdlRenderDevice.h"

engine::Vec2 HeadlessScreenFor(const Options& options) {
  if (!options.sizeGiven) return kHeadlessScreen;
  return engine::LayoutScreenFor({static_cast<float>(options.width), static_cast<float>(options.height)});
}

int RunHeadless(const Options& options, const std::filesystem::path& assets, const std::vector<ScriptAction>& script) {
  engine::EngineServices services = MakeStandInServices(options.seed);
  try {
    services.prefs = MakePreferences(options);
  } catch (const GameAlreadyRunning& e) {
    // A scripted run on a folder in use would play on a store it cannot save: a usage error.
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    return 2;
  }
  // A phone of that size: the safe area (--safe-area) is in its pixels.
  if (options.sizeGiven) services.devices->simulated.screen->SetSize(options.width, options.height);
  if (options.offline) services.devices->simulated.network->SetReachability(engine::NetworkReachability::NotReachable);
  if (!options.safeArea.empty()) {
    try {
      // On the screen of --size when one is given (a 9:20 phone's safe area is taller than the
      // reference's).
      services.devices->screen->SetSafeAreaOverride(engine::ParseSafeArea(
          options.safeArea, options.sizeGiven ? options.width : static_cast<int>(kHeadlessScreen.x),
          options.sizeGiven ? options.height : static_cast<int>(kHeadlessScreen.y)));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zuzod: --safe-area: %s\n", e.what());
      return 2;
    }
  }
  engine::Engine engine(std::move(services));

  std::unique_ptr<engine::RenderDevice> device;
  // Screenshots at the size asked for (at half the reference's, 540 x 960, without --size), the
  // whole picture in the shape of the screen.
  if (ScriptTakesScreenshots(script)) {
    auto software = engine::SdlRenderDevice::CreateSoftware(options.width, options.height);
    if (software) software->FollowOutputShape();
    device = std::move(software);
  }
  if (!device) device = std::make_unique<engine::NullRenderDevice>(HeadlessScreenFor(options));
  engine::Camera::SetScreenSize(device->OutputSize());

  std::unique_ptr<GameRuntime> game = StartRuntime(engine, *device, engine::AudioOutput::Recording, assets, options);
  if (!game) return 2;

  TraceOutput traceOutput;
  if (!OpenTrace(traceOutput, options)) return 2;
  std::ostream* traceOut = traceOutput.stream();
  Trace trace(traceOut);
  Driver driver(engine, options, trace, game->renderer);
  // The saved values a recording started with are the store the game opens, not writes of its own.
  if (!driver.ApplyOpening(script, engine::EscapeForLog(options.script, kShownPathChars))) {
    trace.Write("error", {{"text", driver.error()}});
    std::fprintf(stderr, "zuzod: %s\n", driver.error().c_str());
    return 2;
  }
  int status = 0;
  {
    TraceHooks hooks(engine, *game, trace);
    if (traceOut) engine::SetStderrLogging(false);
    engine::Random::ResetState();
    KeepAccessInPreferences();
    game->Start(engine, options.quitAfterFrames);
    if (script.empty()) {
      for (int i = 0; i < 60; ++i) driver.Step();
      engine.Quit();
    } else {
      status = driver.Run(script, engine::EscapeForLog(options.script, kShownPathChars));
    }
  }
  engine::SetStderrLogging(true);
  if (const std::string error = traceOutput.Finish(); !error.empty()) {
    std::fprintf(stderr, "zuzod: %s\n", error.c_str());
    if (status == 0) status = 2;
  }
  return status;
}
