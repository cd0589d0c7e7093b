#pragma once
// What a window run and a headless run share: the services handed to the engine, and one
// start-up that owns the audio, the content, the renderer, the UI overlay and the physics world
// and then opens the splash. Only app/ chooses backends; everything below gets them handed in.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/Options.h"
#include "app/Trace.h"
#include "platform/ads/AdService.h"
#include "platform/engine/EngineServices.h"
#include "platform/engine/StandInServices.h"
#include "platform/gui/UiOverlay.h"
#include "platform/physics/Physics2D.h"
#include "platform/reminders/ReminderScheduler.h"
#include "platform/render/FrameRenderer.h"
#include "platform/sound/AudioSystem.h"
#include "scenes/GameContent.h"

namespace engine {
class Engine;
class RenderDevice;
}  // namespace engine

// The stand-ins of a run without the machine (platform/engine/StandInServices.h).
using engine::MakeStandInServices;

// Another running game uses the store of the data folder; what() is the one line to print.
class GameAlreadyRunning : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The store the options ask for: in memory for a headless run without --data-dir, else SQLite
// in the data folder (the user's by default). Throws GameAlreadyRunning when another running
// game holds that store, before anything of it is read.
std::unique_ptr<engine::Preferences> MakePreferences(const Options& options);

// The house-ad service the settings describe, with the game's art.
std::unique_ptr<engine::AdService> MakeHouseAds(const GameContent& content);

// The reminder scheduler the options ask for: kept in memory for a headless run (the driver
// opens the game from a reminder by hand) or when $ZUZOD_REMINDERS is "memory" (tests), else
// the machine's (MakeMachineReminders, app/Reminders.h): on a desktop systemd user timers that
// show desktop notifications, the list in the state folder; in a browser the page's
// notifications. --reminder-opened tells it the click that started the game.
std::unique_ptr<engine::ReminderScheduler> MakeReminders(const Options& options);

// The game's running parts, built in the order they depend on one another and torn down in
// the reverse order. Building throws std::exception with one line (a broken settings file or
// sound recipe names the file, the field and the rule).
class GameRuntime {
 public:
  GameRuntime(engine::Engine& engine, engine::RenderDevice& device, engine::AudioOutput output,
              const std::filesystem::path& assets, const Options& options);

  // Registers the scenes and opens the splash; with `quitAfterFrames` the game quits as a
  // player would once that many frames have been presented.
  void Start(engine::Engine& engine, long quitAfterFrames = 0);
  ~GameRuntime();

  std::unique_ptr<engine::AudioSystem> audio;
  std::unique_ptr<GameContent> content;
  engine::FrameRenderer renderer;
  engine::UiOverlay overlay;
  engine::Physics2D physics;
  // The house-ad service, drawn over the game (after the overlay, so its canvas exists).
  std::unique_ptr<engine::AdService> ads;
  std::unique_ptr<engine::ReminderScheduler> reminders;

 private:
  // Counts presented frames and quits after the last one asked for.
  struct FrameLimit final : engine::FrameHook {
    engine::Engine* engine = nullptr;
    long left = 0;
    void Present() override {
      if (left > 0 && --left == 0) engine->Quit();
    }
  };
  FrameLimit frameLimit_;
  bool limitAdded_ = false;
};

// What a window run and a headless run both do at start-up, each printing the one line a player
// reads when it fails ("zuzod: ..."; the run then ends with status 2).
// The game's running parts on `device`, or null.
std::unique_ptr<GameRuntime> StartRuntime(engine::Engine& engine, engine::RenderDevice& device,
                                          engine::AudioOutput output, const std::filesystem::path& assets,
                                          const Options& options);
// The destination of --trace opened into `output`; false when it cannot be written.
bool OpenTrace(TraceOutput& output, const Options& options);
