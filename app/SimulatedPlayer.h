#pragma once
// One simulated player: a fresh saved game, the whole game headless on a fixed frame time and a
// simulated clock, with house ads, and a bot (bot/Bot.h) at the controls. The bot sees the
// pictures of each frame and taps through the driver's input path; the player around it walks
// the menus as a person would (app/MenuChoices.h) from the pictures and labels the UI drew: it
// watches the revive video or declines it (its skill's share), buys the cheapest locked knife its
// coins pay for when it goes home, takes the gift when it is offered, gives up at a stage it lost
// too often (going by the stage's title), and leaves after its session for a break, its clock
// moving on. Only the bookkeeping (which stage a try was, the coins) reads the game; no decision
// does.
//
// Every draw of a player follows from its seed, so the same seed gives the same records in any
// process and on any machine.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "app/BalanceTables.h"
#include "bot/BotSettings.h"
#include "platform/render/RenderDevice.h"
#include "platform/sound/synth/SoundLibrary.h"
#include "scenes/GameContent.h"

namespace engine {
class FrameRenderer;
}

// What every player of one process shares: the bot's settings and the game's content, loaded
// once. Load throws with one line naming the file, the field and the rule of a broken setting.
struct SimulationWorld {
  bot::BotSettings bot;
  std::unique_ptr<engine::RenderDevice> device;  // null pictures, or a software surface for screenshots
  std::unique_ptr<engine::synth::SoundLibrary> sounds;
  std::unique_ptr<GameContent> content;
  std::vector<int> bossStages;  // the stage numbers after which a boss comes, ascending

  // `device` null: the null device (no pictures kept).
  static std::unique_ptr<SimulationWorld> Load(const std::filesystem::path& assets,
                                               const std::filesystem::path& settingsDir,
                                               std::unique_ptr<engine::RenderDevice> device = nullptr);
  // The place of a stage on the road: ordinary stage `number`, or the boss after it.
  int StageIndex(int number, bool boss) const;
};

// The bot's settings file: bot.json in `settingsDir` when given and present, else the shipped one.
std::filesystem::path BotSettingsFile(const std::filesystem::path& assets, const std::filesystem::path& settingsDir);

struct PlayerPlan {
  const bot::Skill* skill = nullptr;
  int stages = 62;  // stop after clearing this many places of the road ("cleared")
  std::uint64_t seed = 0;
  int player = 0;
  double maxPlayHours = 8.0;  // a player that plays this long stops ("time limit")
  double maxDays = 7.0;       // or whose clock passes this many days since its first start ("a week")
};

// The seed of player `player` of `skill` in a run started from `runSeed`: the same whichever
// settings are played and however the players are split into shards.
std::uint64_t PlayerSeed(std::uint64_t runSeed, std::string_view skill, int player);

// Told how a player's game goes (the headless demo prints lines and takes pictures here).
struct PlayerWatcher {
  virtual ~PlayerWatcher() = default;
  // Before every frame the game steps, so a watcher can tell the game's frame from the player's
  // own reading of the screen after it.
  virtual void OnFrameBegin() {}
  // After every frame; `trySeconds` is the time into the present try, negative between tries.
  virtual void OnFrame(engine::FrameRenderer& /*renderer*/, double /*trySeconds*/) {}
  virtual void OnTryEnded(const TryRecord& /*record*/) {}
};

// Plays one player to its end; appends its tries, sessions and knives to `tables` and returns
// its record. The seconds of simulated play are added to `simulatedSeconds`.
PlayerRecord SimulatePlayer(const SimulationWorld& world, const PlayerPlan& plan, Tables& tables,
                            double& simulatedSeconds, PlayerWatcher* watcher = nullptr);
