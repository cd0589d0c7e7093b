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

// How a player plays: when they judge a throw safe and how their hand follows.
struct Skill {
  std::string name;
  float reactionMean = 0.25f;    // seconds from deciding to the finger touching the screen
  float reactionSpread = 0.05f;  // the standard deviation of that delay
  float clearance = 20.0f;       // degrees kept free on each side of the landing spot
  float mistakeRate = 0.01f;     // chance per knife of throwing without looking
  float patience = 4.0f;         // seconds of waiting after which the clearance shrinks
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

// How the simulated players come and go.
struct PlayerHabits {
  int triesPerStage = 5;         // losses at one stage after which a player gives up
  float sessionMinutes = 15.0f;  // a player leaves at the next game over after this much play
  float breakHoursMin = 2.0f;    // and comes back this many hours later (drawn evenly)
  float breakHoursMax = 20.0f;
};

struct BotSettings {
  Looks looks;
  float knifeSpeedGuess = 3000.0f;  // screen pixels per second, until a throw has been watched
  PlayerHabits players;
  std::vector<Skill> skills;  // casual, good and expert (in that order), then any others by name

  // The skill of that name, or null.
  const Skill* FindSkill(std::string_view name) const;
};

// Reads and validates the file. Throws BotSettingsError on any breach.
BotSettings LoadBotSettings(const std::filesystem::path& file);
BotSettings ParseBotSettings(std::string_view text, const std::string& fileName);

}  // namespace bot
