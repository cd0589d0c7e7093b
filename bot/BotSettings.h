#pragma once
// The bot's settings: how it tells the pictures apart, the skills it can play at and how its
// simulated players come and go. Read from assets/settings/bot.json and validated like the
// game's settings, through the checked JSON reader: a breach throws BotSettingsError with the
// one line "file: path: rule" (the program stops with exit status 2).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/CheckedJson.h"

namespace bot {

class BotSettingsError : public engine::JsonError {
 public:
  using engine::JsonError::JsonError;
  explicit BotSettingsError(const engine::JsonError& e) : engine::JsonError(e) {}
};

// How the simulated players of a skill come and go: a session lasts a drawn length (the player
// leaves at the next game over after it), a break a drawn number of hours; a player quits for
// good at a stage it lost `giveUpAfter` times, and declines a share of the revive offers.
struct PlayerHabits {
  int giveUpAfter = 5;
  float sessionMinutesMin = 15.0f;
  float sessionMinutesMax = 15.0f;
  float breakHoursMin = 2.0f;
  float breakHoursMax = 20.0f;
  float declineRevive = 0.3f;
};

// How a player plays: when they judge a throw safe and how their hand follows.
struct Skill {
  std::string name;
  float reactionMean = 0.25f;    // seconds from deciding to the finger touching the screen
  float reactionSpread = 0.05f;  // the standard deviation of that delay
  float clearance = 20.0f;       // degrees kept free on each side of the landing spot
  float mistakeRate = 0.01f;     // chance per knife of throwing without looking
  float patience = 4.0f;         // seconds of waiting after which the clearance shrinks
  PlayerHabits habits;           // the file's "players", with the skill's own changes
};

// Which pictures are which, by sprite name: an entry ending in '_' is a prefix, any other
// entry is a whole name.
struct Looks {
  std::vector<std::string> target{"target_log", "target_orange"};
  std::vector<std::string> knife{"knife_"};
  std::vector<std::string> obstacle{"obstacle_"};
  std::vector<std::string> coin{"coin"};

  enum class Kind { Other, Target, Knife, Obstacle, Coin };
  Kind Classify(std::string_view sprite) const;
};

struct BotSettings {
  Looks looks;
  float knifeSpeedGuess = 3000.0f;  // screen pixels per second, until a throw has been watched
  PlayerHabits players;  // every skill's habits unless the skill says otherwise
  std::vector<Skill> skills;  // casual, good and expert (in that order), then any others by name

  // The skill of that name, or null.
  const Skill* FindSkill(std::string_view name) const;
};

// Reads and validates the file. Throws BotSettingsError on any breach.
BotSettings LoadBotSettings(const std::filesystem::path& file);
BotSettings ParseBotSettings(std::string_view text, const std::string& fileName);

}  // namespace bot
