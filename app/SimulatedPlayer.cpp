#include "app/SimulatedPlayer.h"

#include <algorithm>
#include <map>
#include <random>

#include "app/Driver.h"
#include "app/HeadlessRun.h"
#include "app/MenuChoices.h"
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
#include "platform/ads/AdService.h"
#include "platform/engine/Input.h"
#include "platform/sound/AudioSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A person takes a moment between one button and the next.
constexpr double kMenuPause = 0.6;
// Without a try starting for this long the game is taken to be stuck (a bug, reported).
constexpr double kStuckSeconds = 120.0;
// How often a person takes in the menus: every few frames is enough to act on them.
constexpr int kGlanceFrames = 10;

// Hands each frame's pictures to the bot and keeps its decision for the next frame.
class BotEyes final : public engine::PictureObserver {
 public:
  // Keeps a reference, so the bot must outlive this object.
  explicit BotEyes(bot::Bot& bot) : bot_(bot) {}
  void OnPicturesDrawn(std::span<const engine::DrawnPicture> pictures) override {
    // A frame without a decision leaves an earlier one standing; only TakeTap clears it.
    if (bot_.See(kFrame, pictures)) tap_ = true;
  }
  // Reading also resets the flag, so one decision gives one tap.
  bool TakeTap() { return std::exchange(tap_, false); }

 private:
  bot::Bot& bot_;
  bool tap_ = false;
};

// The splitmix64 step: neighbouring inputs, such as the seeds of players 7 and 8, come out
// unrelated. Each operation can be undone, so two different seeds never give the same 64-bit
// result.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

double Even(std::mt19937_64& random) { return static_cast<double>(random() >> 11) * (1.0 / 9007199254740992.0); }

}  // namespace

std::uint64_t PlayerSeed(std::uint64_t runSeed, std::string_view skill, int player) {
  std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a of the skill's name
  for (const char c : skill) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  return Mix(Mix(runSeed) ^ Mix(h) ^ static_cast<std::uint64_t>(player));
}

std::filesystem::path BotSettingsFile(const std::filesystem::path& assets, const std::filesystem::path& settingsDir) {
  std::error_code error;
  const std::filesystem::path folder =
      std::filesystem::is_regular_file(settingsDir, error) ? settingsDir.parent_path() : settingsDir;
  if (!settingsDir.empty() && std::filesystem::exists(folder / "bot.json", error)) return folder / "bot.json";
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
  for (const BossStateConfig& boss : world->content->settings->listBossStateConfig)
    world->bossStages.push_back(boss.FinishedState);
  std::sort(world->bossStages.begin(), world->bossStages.end());
  return world;
}

// Adds the bosses already passed to the stage number. With bosses after 5 and 10, ordinary stage 5
// has none before it and gives 5, the boss after 5 counts itself and gives 6, and ordinary stage 6
// gives 7.
int SimulationWorld::StageIndex(int number, bool boss) const {
  const auto before = boss ? std::upper_bound(bossStages.begin(), bossStages.end(), number)
                           : std::lower_bound(bossStages.begin(), bossStages.end(), number);
  return number + static_cast<int>(before - bossStages.begin());
}

namespace {

// One player's game from its first start to its end, in steps: a frame, the try's bookkeeping,
// the menus, a break.
class PlayerRun {
 public:
  PlayerRun(const SimulationWorld& world, const PlayerPlan& plan, Tables& tables, PlayerWatcher* watcher)
      : world_(world),
        plan_(plan),
        habits_(plan.skill->habits),
        tables_(tables),
        watcher_(watcher),
        random_(Mix(plan.seed ^ 0x5e55)),
        // The shared generator carries over from whatever ran before in this process; every
        // player starts it from its own seed so a split into processes changes nothing.
        seeded_((engine::Random::InitState(static_cast<std::int32_t>(Mix(plan.seed) & 0x7fffffff)), true)),
        engine_(MakeStandInServices(plan.seed)),
        screenSized_(ShapeScreen(engine_, world.device->OutputSize())),
        physics_(engine_),
        audio_(AudioOptions()),
        renderer_(engine_, *world.device),
        overlay_(renderer_),
        ads_(MakeHouseAds(*world.content)),
        bot_(*plan.skill, world.bot.looks, world.bot.knifeSpeedGuess, Mix(plan.seed ^ 0xb07)),
        eyes_(bot_),
        driver_(engine_, DriverOptions(), trace_, renderer_),
        phases_(GameManagerKnife::GameStateChanged(), [this](GameState state) { OnPhase(state); }) {
    renderer_.SetPictureObserver(&eyes_);
    result_.player = plan.player;
    result_.seed = plan.seed;
    result_.skill = plan.skill->name;
  }
  ~PlayerRun() { renderer_.SetPictureObserver(nullptr); }

  PlayerRecord Play(double& simulatedSeconds) {
    RegisterGameScenes(*world_.content);
    engine_.LoadSceneNow(kSplashSceneIndex);
    StartSession();
    while (!engine_.QuitRequested() && result_.end.empty()) Frame();
    if (result_.end.empty()) result_.end = "stuck";
    if (sessionOpen_) EndSession(result_.end);
    result_.coins = Wallet();
    result_.playMinutes = Now() / 60.0;
    simulatedSeconds += Now();
    return result_;
  }

 private:
  // The phone has the shape the world's device draws (the reference unless --size gave another).
  static bool ShapeScreen(engine::Engine& engine, engine::Vec2 layout) {
    engine.devices().simulated.screen->SetSize(static_cast<int>(layout.x), static_cast<int>(layout.y));
    engine::Camera::SetScreenSize(layout);
    return true;
  }
  static engine::AudioSystemOptions AudioOptions() {
    engine::AudioSystemOptions options;
    options.output = engine::AudioOutput::Recording;
    options.soundsFolder.clear();  // the clips come with the shared content
    return options;
  }
  static const Options& DriverOptions() {
    static const Options options = [] {
      Options o;
      o.frameTime = kFrame;
      return o;
    }();
    return options;
  }
  double Now() const { return static_cast<double>(frames_) * kFrame; }
  static int Wallet() {
    auto* wallet = knifeByTolvrin::CoinManager::Instance();
    return wallet ? wallet->currentCoins : 0;
  }

  // One frame: the game steps, the bot's tap goes in, the coins are counted, and now and then
  // the player looks at the menus.
  void Frame() {
    if (watcher_) watcher_->OnFrameBegin();
    driver_.Step(kFrame);
    // A person's own time: it runs on while the game pauses (under a video or an ad).
    const double now = static_cast<double>(++frames_) * kFrame;
    if (watcher_) watcher_->OnFrame(renderer_, inTry_ ? engine_.time() - current_.seconds : -1.0);
    if (inTry_) lastTryActivity_ = now;
    CountCoins();
    if (eyes_.TakeTap()) {
      driver_.QueueTap(bot_.TapPoint());
      return;
    }
    if (result_.stagesCleared >= plan_.stages) {
      result_.end = "cleared";
    } else if (now > plan_.maxPlayHours * 3600.0) {
      result_.end = "time limit";
    } else if (now - lastTryActivity_ > kStuckSeconds) {
      result_.end = "stuck";
    } else if (frames_ % kGlanceFrames == 0) {
      LookAtMenus(now);
    }
  }

  // Coins in and out, as the wallet moves: a drop is a knife bought.
  void CountCoins() {
    const int coins = Wallet();
    const int delta = coins - lastCoins_;
    lastCoins_ = coins;
    if (delta > 0) {
      result_.coinsEarned += delta;
      session_.coinsEarned += delta;
    } else if (delta < 0) {
      result_.coinsSpent -= delta;
      ++result_.knivesBought;
      ++session_.knivesBought;
      KnifeRecord k;
      k.player = plan_.player;
      k.seed = plan_.seed;
      k.skill = plan_.skill->name;
      k.order = result_.knivesBought;
      k.price = -delta;
      k.session = session_.session;
      k.playMinutes = Now() / 60.0;
      k.coinsEarned = result_.coinsEarned;
      tables_.knives.push_back(k);
    }
  }

  // The bookkeeping of a try: from the start of play to the stage's end.
  void OnPhase(GameState state) {
    GameManagerKnife* game = GameManagerKnife::Instance();
    if (state == GameState::Playing && !inTry_ && game) {
      inTry_ = true;
      auto* states = knifeByTolvrin::StateManager::Instance();
      current_ = TryRecord{};
      current_.player = plan_.player;
      current_.seed = plan_.seed;
      current_.skill = plan_.skill->name;
      current_.stateNumber = states ? states->CurrentState() : 0;
      current_.boss = game->IsBossState();
      current_.stage = world_.StageIndex(current_.stateNumber, current_.boss);
      current_.attempt = ++attempts_[current_.stage];
      current_.knives = game->knifeCount;
      current_.coinsBefore = Wallet();
      current_.seconds = engine_.time();
    } else if (state == GameState::FinishState) {
      EndTry(true);
    } else if (state == GameState::GameOver) {
      EndTry(false);
    }
  }

  void EndTry(bool won) {
    if (!inTry_) return;
    inTry_ = false;
    current_.won = won;
    current_.seconds = engine_.time() - current_.seconds;
    current_.coinsAfter = Wallet();
    current_.playMinutes = Now() / 60.0;
    ++result_.tries;
    result_.furthestStage = std::max(result_.furthestStage, current_.stage);
    if (won) result_.stagesCleared = std::max(result_.stagesCleared, current_.stage);
    tables_.tries.push_back(current_);
    if (watcher_) watcher_->OnTryEnded(current_);
  }

  // The menus, as the screen shows them. A person acts on a screen that has settled: the same
  // choice in view for a moment, and a moment after the last press.
  void LookAtMenus(double now) {
    const std::vector<ShownElement> screen = ReadScreen();
    mind_.sessionOver = now - sessionStart_ >= sessionLength_;
    MenuChoice choice = DecideOnMenus(screen, mind_);
    if (choice.screen != shownScreen_) OnScreenShown(choice, now);
    if (choice.act == MenuChoice::Act::Wait) {
      settling_ = {};
      return;
    }
    const std::pair<MenuChoice::Act, MenuChoice::For> seen{choice.act, choice.purpose};
    if (seen != settling_) {
      settling_ = seen;
      settledSince_ = now;
    }
    if (now - settledSince_ < kMenuPause || now - lastMenuAction_ < kMenuPause) return;
    lastMenuAction_ = now;
    settling_ = {};
    Carry(choice);
  }

  // A screen comes into view: what it means for the player.
  void OnScreenShown(MenuChoice& choice, double now) {
    shownScreen_ = choice.screen;
    if (choice.screen == MenuScreen::ReviveOffer) {
      ++result_.reviveOffers;
      ++session_.reviveOffers;
      mind_.watchRevive = Even(random_) >= habits_.declineRevive;
      choice = DecideOnMenus(ReadScreen(), mind_);
    } else if (choice.screen == MenuScreen::GameOver) {
      // A loss, at the stage the title names (a boss by the stage before it).
      const std::string stage = choice.title == "BOSS FIGHT" ? choice.title + " after " + lastStageTitle_ : choice.title;
      if (!choice.title.starts_with("BOSS")) lastStageTitle_ = choice.title;
      if (++losses_[stage] >= habits_.giveUpAfter && !mind_.quit) {
        mind_.quit = true;
        result_.gaveUpAt = current_.stage;
        choice = DecideOnMenus(ReadScreen(), mind_);
      }
    } else if (choice.screen == MenuScreen::Collection) {
      mind_.scrolls = 0;
    }
    (void)now;
  }

  void Carry(const MenuChoice& choice) {
    switch (choice.act) {
      case MenuChoice::Act::Wait:
        return;
      case MenuChoice::Act::Press:
        driver_.QueueTap(choice.at);
        break;
      case MenuChoice::Act::ScrollDown:
        engine_.input().Queue({engine::InputEvent::Kind::PointerMove, choice.at});
        engine_.input().Queue({engine::InputEvent::Kind::Wheel, {0.0f, -3.0f}});
        ++mind_.scrolls;
        break;
      case MenuChoice::Act::Leave:
        TakeBreak();
        return;
      case MenuChoice::Act::Quit:
        result_.end = "gave up";
        return;
    }
    if (choice.screen == MenuScreen::Collection) mind_.cheapestLocked = choice.cheapestLocked;
    switch (choice.purpose) {
      case MenuChoice::For::Revive:
        ++result_.revives;
        ++session_.revives;
        current_.revived = true;
        break;
      case MenuChoice::For::Gift:
        ++result_.gifts;
        ++session_.gifts;
        break;
      case MenuChoice::For::Buy:
        mind_.cheapestLocked = -1;  // look again: the next knife costs more
        break;
      default:
        break;
    }
  }

  void StartSession() {
    session_ = SessionRecord{};
    session_.player = plan_.player;
    session_.seed = plan_.seed;
    session_.skill = plan_.skill->name;
    session_.session = ++result_.sessions;
    session_.startHours = awayHours_ + Now() / 3600.0;
    sessionOpen_ = true;
    sessionStart_ = Now();
    sessionLength_ = 60.0 * (habits_.sessionMinutesMin +
                             Even(random_) * (habits_.sessionMinutesMax - habits_.sessionMinutesMin));
  }

  void EndSession(const std::string& end) {
    sessionOpen_ = false;
    session_.minutes = (Now() - sessionStart_) / 60.0;
    session_.coinsAfter = Wallet();
    session_.end = end;
    tables_.sessions.push_back(session_);
  }

  // Gone for some hours: the clock and the tick count move on while the game waits at home.
  void TakeBreak() {
    EndSession("left");
    const double away = habits_.breakHoursMin + Even(random_) * (habits_.breakHoursMax - habits_.breakHoursMin);
    engine_.devices().simulated.clock->AdvanceSeconds(away * 3600.0);
    engine_.devices().simulated.tickCount->AdvanceSeconds(away * 3600.0);
    awayHours_ += away;
    if (awayHours_ + Now() / 3600.0 >= plan_.maxDays * 24.0) {
      result_.end = "a week";
      return;
    }
    StartSession();
  }

  const SimulationWorld& world_;
  const PlayerPlan& plan_;
  const bot::PlayerHabits& habits_;
  Tables& tables_;
  PlayerWatcher* watcher_;
  std::mt19937_64 random_;
  bool seeded_;
  engine::Engine engine_;
  bool screenSized_;
  engine::Physics2D physics_;
  engine::AudioSystem audio_;
  engine::FrameRenderer renderer_;
  engine::UiOverlay overlay_;
  std::unique_ptr<engine::AdService> ads_;
  bot::Bot bot_;
  BotEyes eyes_;
  Trace trace_{nullptr};
  Driver driver_;
  engine::ScopedConnection<GameState> phases_;

  PlayerRecord result_;
  SessionRecord session_;
  bool inTry_ = false;
  TryRecord current_;
  std::map<int, int> attempts_;
  std::map<std::string, int> losses_;  // by the stage title the game-over screen showed
  std::string lastStageTitle_;
  MenuMind mind_;
  MenuScreen shownScreen_ = MenuScreen::None;
  std::pair<MenuChoice::Act, MenuChoice::For> settling_{};
  double settledSince_ = 0.0;
  double lastMenuAction_ = -kMenuPause;
  double lastTryActivity_ = 0.0;
  double sessionStart_ = 0.0;
  double sessionLength_ = 0.0;
  double awayHours_ = 0.0;
  bool sessionOpen_ = false;
  int lastCoins_ = 0;
  long frames_ = 0;
};

}  // namespace

PlayerRecord SimulatePlayer(const SimulationWorld& world, const PlayerPlan& plan, Tables& tables,
                            double& simulatedSeconds, PlayerWatcher* watcher) {
  PlayerRun run(world, plan, tables, watcher);
  return run.Play(simulatedSeconds);
}
