/*
 * Turns the options into concrete backends and assembles them into one running game. StartRuntime
 * constructs a GameRuntime, whose initializer list calls the audio, house-ad and reminder
 * factories, and it reduces an exception from any of them to a printed line and null. Start is a
 * second step, called on a finished object, that leads into the first scene. MakePreferences
 * stands outside that chain and lets its exception reach the caller.
 */
#include "app/Startup.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/Reminders.h"
#include "platform/ads/house/HouseAdService.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/memory/MemoryPreferenceBackend.h"
#include "platform/prefs/sqlite/SqlitePreferenceBackend.h"
#include "ui/LanguageSetting.h"
#include "platform/reminders/sim/SimulatedReminderScheduler.h"

namespace {

std::unique_ptr<engine::AudioSystem> MakeAudio(engine::AudioOutput output, const std::filesystem::path& assets) {
  engine::AudioSystemOptions audioOptions;
  audioOptions.output = output;
  audioOptions.soundsFolder = assets / "sounds";
  // A window's first frame does not wait for the music loop to render; a headless run has
  // every sound before its first frame, so its trace is the same on any machine.
  audioOptions.loadInBackground = output == engine::AudioOutput::Device;
  return std::make_unique<engine::AudioSystem>(audioOptions);
}

}  // namespace

std::unique_ptr<engine::Preferences> MakePreferences(const Options& options) {
  // Both conditions matter: a headless run given a data folder still goes to SQLite, so its
  // progress is stored there.
  if (options.headless && options.dataDir.empty())
    return std::make_unique<engine::Preferences>(std::make_unique<engine::MemoryPreferenceBackend>());
  const engine::ResolvedDirectory folder = engine::ResolveDataDirectory(options.dataDir);
  // The backend is asked about another holder while it is still in hand; the throw below destroys
  // it before any Preferences is built over it.
  auto backend = engine::SqlitePreferenceBackend::InDirectory(folder);
  // Two games on one store would each save over the other's progress.
  if (backend->HeldByAnotherGame()) {
    throw GameAlreadyRunning("the game is already running with the data folder " + folder.path.string() +
                             "; close it first, or give this one another --data-dir");
  }
  return std::make_unique<engine::Preferences>(std::move(backend));
}

std::unique_ptr<engine::AdService> MakeHouseAds(const GameContent& content) {
  const AdsSettings& a = content.ads;
  engine::HouseAdSettings house;
  house.initializeDelay = a.initializeDelay;
  house.loadDelay = a.loadDelay;
  house.fill = a.fill;
  house.interstitialCloseDelay = a.interstitialCloseDelay;
  house.rewardedLength = a.rewardedLength;
  house.settleSeconds = a.settleSeconds;
  house.bannerText = a.bannerText;
  // Creatives keep the order of the settings, and each picture name is looked up in the content,
  // which must therefore be loaded already.
  for (const HouseAdEntry& entry : a.houseAds)
    house.creatives.push_back({content.Sprite(entry.picture), entry.headline, entry.line});
  house.closeIcon = content.Sprite("icon_close");
  house.closeBackground = content.Sprite("button_round");
  house.bannerIcon = content.Sprite("icon");
  return std::make_unique<engine::HouseAdService>(std::move(house));
}

std::unique_ptr<engine::ReminderScheduler> MakeReminders(const Options& options) {
  const char* mode = std::getenv("ZUZOD_REMINDERS");
  // The null test comes first because building a string_view from a null pointer is undefined. Any
  // value other than exactly "memory" leaves the choice to the headless flag.
  if (options.headless || (mode && std::string_view(mode) == "memory")) {
    auto simulated = std::make_unique<engine::SimulatedReminderScheduler>();
    if (!options.reminderOpened.empty()) simulated->OpenFromNotification(options.reminderOpened);
    return simulated;
  }
  return MakeMachineReminders(options);
}

// Members are initialized in the order the class declares them, whatever the order of this list.
// That order must keep audio before content, content before ads and renderer before overlay, as
// each later one uses the earlier. If one throws, those already built are destroyed in reverse.
GameRuntime::GameRuntime(engine::Engine& engine, engine::RenderDevice& device, engine::AudioOutput output,
                         const std::filesystem::path& assets, const Options& options)
    : audio(MakeAudio(output, assets)),
      content(GameContent::Load(device, audio->sounds(), assets, options.settingsDir)),
      renderer(engine, device),
      overlay(renderer),
      physics(engine),
      ads(MakeHouseAds(*content)),
      reminders(MakeReminders(options)) {}

void GameRuntime::Start(engine::Engine& engine, long quitAfterFrames) {
  // Zero or a negative count means no limit. With 3, the hook counts 3, 2, 1 and quits in the
  // third Present; later calls find 0 and do nothing.
  if (quitAfterFrames > 0) {
    frameLimit_.engine = &engine;
    frameLimit_.left = quitAfterFrames;
    engine.AddFrameHook(&frameLimit_);
    limitAdded_ = true;
  }
  // The saved game's language, else the system's, before the first text is set.
  LanguageSetting::Apply();
  // Registration must come before the load, which picks the splash by its index.
  RegisterGameScenes(*content);
  engine.LoadSceneNow(kSplashSceneIndex);
}

GameRuntime::~GameRuntime() {
  // The engine was given the address of a member of this object, so the hook has to be taken out
  // before that memory goes. The engine must therefore outlive the runtime.
  if (limitAdded_) frameLimit_.engine->RemoveFrameHook(&frameLimit_);
}

std::unique_ptr<GameRuntime> StartRuntime(engine::Engine& engine, engine::RenderDevice& device,
                                          engine::AudioOutput output, const std::filesystem::path& assets,
                                          const Options& options) {
  try {
    return std::make_unique<GameRuntime>(engine, device, output, assets, options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    return nullptr;
  }
}

bool OpenTrace(TraceOutput& output, const Options& options) {
  // An empty message means success, which includes a run without --trace: the output's stream then
  // stays null and Trace drops its records.
  if (const std::string error = output.Open(options.trace); !error.empty()) {
    std::fprintf(stderr, "zuzod: %s\n", error.c_str());
    return false;
  }
  return true;
}
