#include "app/SimulatedPlayer.h"

#include <algorithm>
#include <map>
#include <random>

#include "app/Driver.h"
#include "app/HeadlessRun.h"
#include "app/Startup.h"
#include "bot/Bot.h"
#include "core/GameManagerKnife.h"
#include "core/StateManager.h"
#include "economy/CoinManager.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/sim/SimulatedClock.h"
#include "platform/device/sim/SimulatedScreen.h"
#include "platform/device/sim/SimulatedTickCount.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/gui/UiOverlay.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/null/NullRenderDevice.h"
#include "platform/sound/AudioSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A person takes a moment between one button and the next.
constexpr double kMenuPause = 0.6;
// Without a try starting for this long the game is taken to be stuck (a bug, reported).
constexpr double kStuckSeconds = 120.0;

// Hands each frame's pictures to the bot and keeps its decision for the next frame.
class BotEyes final : public engine::PictureObserver {
 public:
  explicit BotEyes(bot::Bot& bot) : bot_(bot) {}
  void OnPicturesDrawn(std::span<const engine::DrawnPicture> pictures) override {
    if (bot_.See(kFrame, pictures)) tap_ = true;
  }
  bool TakeTap() { return std::exchange(tap_, false); }

 private:
  bot::Bot& bot_;
  bool tap_ = false;
};

std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

}  // namespace

std::filesystem::path BotSettingsFile(const std::filesystem::path& assets, const std::filesystem::path& settingsDir) {
  if (!settingsDir.empty() && std::filesystem::exists(settingsDir / "bot.json")) return settingsDir / "bot.json";
  return assets / "settings" / "bot.json";
}

std::unique_ptr<SimulationWorld> SimulationWorld::Load(const std::filesystem::path& assets,
                                                       const std::filesystem::path& settingsDir,
                                                       std::unique_ptr<engine::RenderDevice> device) {
  auto world = std::make_unique<SimulationWorld>();
  world->bot = bot::LoadBotSettings(BotSettingsFile(assets, settingsDir));
  world->device = device ? std::move(device) : std::make_unique<engine::NullRenderDevice>(kHeadlessScreen);
  world->sounds = std::make_unique<engine::synth::SoundLibrary>(
      engine::synth::SoundLibrary::Load(assets / "sounds", engine::DefaultSoundCacheFolder()));
  world->content = GameContent::Load(*world->device, *world->sounds, assets, settingsDir);
  for (const BossStageSettings& boss : world->content->settings->listBossStateConfig)
    world->bossStages.push_back(boss.config.FinishedState);
  std::sort(world->bossStages.begin(), world->bossStages.end());
  return world;
}

int SimulationWorld::StageIndex(int number, bool boss) const {
  const auto before = boss ? std::upper_bound(bossStages.begin(), bossStages.end(), number)
                           : std::lower_bound(bossStages.begin(), bossStages.end(), number);
  return number + static_cast<int>(before - bossStages.begin());
}

PlayerRecord SimulatePlayer(const SimulationWorld& world, const PlayerPlan& plan, std::vector<TryRecord>& tries,
                            double& simulatedSeconds, PlayerWatcher* watcher) {
  const bot::Skill& skill = *plan.skill;
  const bot::PlayerHabits& habits = world.bot.players;
  PlayerRecord result;
  result.player = plan.player;
  result.seed = plan.seed;
  result.skill = skill.name;
  result.sessions = 1;

  // The shared generator carries over from whatever ran before in this process; every player
  // starts it from its own seed so a split into processes changes nothing.
  engine::Random::InitState(static_cast<std::int32_t>(Mix(plan.seed) & 0x7fffffff));
  engine::Engine engine(MakeStandInServices(plan.seed));
  // The phone has the shape the world's device draws (the reference unless --size gave another).
  const engine::Vec2 layout = world.device->OutputSize();
  engine.devices().simulated.screen->SetSize(static_cast<int>(layout.x), static_cast<int>(layout.y));
  engine::Camera::SetScreenSize(layout);
  engine::Physics2D physics(engine);
  engine::AudioSystemOptions audioOptions;
  audioOptions.output = engine::AudioOutput::Recording;
  audioOptions.soundsFolder.clear();  // the clips come with the shared content
  engine::AudioSystem audio(audioOptions);
  engine::FrameRenderer renderer(engine, *world.device);
  engine::UiOverlay overlay(renderer);

  bot::Bot player(skill, world.bot.looks, world.bot.knifeSpeedGuess, Mix(plan.seed ^ 0xb07));
  BotEyes eyes(player);
  renderer.SetPictureObserver(&eyes);
  std::mt19937_64 habitsRandom(Mix(plan.seed ^ 0x5e55));

  Options options;
  options.frameTime = kFrame;
  Trace trace(nullptr);
  Driver driver(engine, options, trace, renderer);

  // The bookkeeping: a try runs from the start of play to the stage's end.
  bool inTry = false;
  TryRecord current;
  std::map<int, int> attempts, losses;
  bool gaveUp = false;
  auto endTry = [&](bool won) {
    if (!inTry) return;
    inTry = false;
    current.won = won;
    current.seconds = engine.time() - current.seconds;
    auto* wallet = knifeByTolvrin::CoinManager::Instance();
    current.coinsAfter = wallet ? wallet->currentCoins : current.coinsBefore;
    current.playMinutes = engine.time() / 60.0;
    ++result.tries;
    result.furthestStage = std::max(result.furthestStage, current.stage);
    if (won) {
      result.stagesCleared = std::max(result.stagesCleared, current.stage);
    } else if (++losses[current.stage] >= habits.triesPerStage) {
      gaveUp = true;
    }
    tries.push_back(current);
    if (watcher) watcher->OnTryEnded(current);
  };
  engine::ScopedConnection<GameState> phases(GameManagerKnife::GameStateChanged(), [&](GameState state) {
    GameManagerKnife* game = GameManagerKnife::Instance();
    if (state == GameState::Playing && !inTry && game) {
      inTry = true;
      auto* states = knifeByTolvrin::StateManager::Instance();
      auto* wallet = knifeByTolvrin::CoinManager::Instance();
      current = TryRecord{};
      current.player = plan.player;
      current.seed = plan.seed;
      current.skill = skill.name;
      current.stateNumber = states ? states->CurrentState() : 0;
      current.boss = game->IsBossState();
      current.stage = world.StageIndex(current.stateNumber, current.boss);
      current.attempt = ++attempts[current.stage];
      current.knives = game->knifeCount;
      current.coinsBefore = wallet ? wallet->currentCoins : 0;
      current.seconds = engine.time();
    } else if (state == GameState::FinishState) {
      endTry(true);
    } else if (state == GameState::GameOver) {
      endTry(false);
    }
  });

  RegisterGameScenes(*world.content);
  engine.LoadSceneNow(kSplashSceneIndex);

  double sessionStart = 0.0;
  double lastMenuAction = -kMenuPause;
  double lastTryActivity = 0.0;
  const char* shownScreen = nullptr;
  double shownSince = 0.0;
  const double limit = plan.maxPlayHours * 3600.0;
  while (!engine.QuitRequested()) {
    driver.Step(kFrame);
    const double now = engine.time();
    if (watcher) watcher->OnFrame(renderer, inTry ? now - current.seconds : -1.0);
    if (inTry) lastTryActivity = now;
    if (eyes.TakeTap()) {
      driver.QueueTap(player.TapPoint());
      continue;
    }
    if (result.stagesCleared >= plan.stages) {
      result.end = "cleared";
      break;
    }
    if (now > limit) {
      result.end = "time limit";
      break;
    }
    if (now - lastTryActivity > kStuckSeconds) {
      result.end = "stuck";
      break;
    }
    if (inTry) {
      shownScreen = nullptr;
      continue;
    }
    // A person acts on a screen that has settled: the same button in reach for a moment.
    const char* screen = Driver::ButtonReachable("restartBtn") ? "restartBtn"
                         : Driver::ButtonReachable("playBtn")  ? "playBtn"
                                                               : nullptr;
    if (!screen || screen != shownScreen) shownSince = now;
    shownScreen = screen;
    if (!screen || now - shownSince < kMenuPause || now - lastMenuAction < kMenuPause) continue;
    if (screen == std::string_view("restartBtn")) {
      if (gaveUp) {
        result.end = "gave up";
        break;
      }
      if (now - sessionStart >= habits.sessionMinutes * 60.0 && driver.QueuePress("BackTo_HomePage")) {
        // Gone for some hours: the clock and the tick count move on while the game waits.
        const double even = static_cast<double>(habitsRandom() >> 11) * (1.0 / 9007199254740992.0);
        const double away = habits.breakHoursMin + even * (habits.breakHoursMax - habits.breakHoursMin);
        engine.devices().simulated.clock->AdvanceSeconds(away * 3600.0);
        engine.devices().simulated.tickCount->AdvanceSeconds(away * 3600.0);
        sessionStart = now;
        ++result.sessions;
      } else {
        driver.QueuePress("restartBtn");
      }
      lastMenuAction = now;
    } else {
      if (Driver::ButtonReachable("dailyRewardBtn") && driver.QueuePress("dailyRewardBtn")) {
        ++result.gifts;
      } else {
        driver.QueuePress("playBtn");
      }
      lastMenuAction = now;
    }
  }
  auto* wallet = knifeByTolvrin::CoinManager::Instance();
  result.coins = wallet ? wallet->currentCoins : 0;
  result.playMinutes = engine.time() / 60.0;
  simulatedSeconds += engine.time();
  renderer.SetPictureObserver(nullptr);
  return result;
}
