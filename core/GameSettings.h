#pragma once
// The game scene's settings: what a scene editor would hold (stage records, timings, colours,
// the target and its pieces, the knife collection, the sounds). Read from a JSON file once,
// validated against the rules that keep a round's flow sound and every number within what a
// playable game needs, and cached until the file changes. A breach throws SettingsError naming
// the file, the field path and the rule. Every default lives in the declarations below: a
// field the file leaves out keeps it.

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/StateConfigs.h"
#include "platform/base/CheckedJson.h"
#include "platform/base/Math.h"

// "assets/settings/knifegame.json: listNormalStateConfig[3].maxCoinNumber: rim objects exceed 16"
class SettingsError : public engine::JsonError {
 public:
  using engine::JsonError::JsonError;
  explicit SettingsError(const engine::JsonError& e) : engine::JsonError(e) {}
};

struct TargetPieceSettings {
  std::string sprite;
  float mass = 1.0f;
  float inertia = 0.0f;  // rotational inertia once it flies; 0: from its shape
  float gravityScale = 1.0f;
  // Where the piece lies from the target's centre, in degrees counter-clockwise from right: the
  // piece's object sits a hair off the centre that way, so the break pushes it outwards.
  float direction = 90.0f;
};

struct TargetSettings {
  // Where the target stands, world units, on a screen with room for it there; the game scene
  // puts it lower, and draws the field smaller, where a notch would bring the stage title too
  // near whatever stands on the rim.
  engine::Vec2 position{0.0f, 2.0f};
  float radius = 1.6f;  // circle collider radius, world units
  int minRotatingAngle = 50;
  int maxRotatingAngle = 360;
  std::string sprite = "target_log";
  std::vector<TargetPieceSettings> pieces;
};

// One knife of the collection.
struct KnifeEntrySettings {
  std::string characterName;
  std::string sprite;
  int characterPrice = 0;
  bool isFree = false;
};

// A rim object or knife template: its picture and its collider. The defaults are the knife's.
struct BodySettings {
  std::string sprite = "knife_kitchen";
  engine::Vec2 size{0.3f, 1.4f};  // box collider size (or the obstacle's extent), world units
  // Once it flies: the mass sets how far the game's impulses push it, the inertia how fast
  // their spins turn it (0: from the collider, which for a thin knife is a blur).
  float mass = 1.0f;
  float inertia = 0.0f;
};

struct GameSettings {
  std::string file;  // where it was read from, for messages

  int testingState = 0;
  float knifeDelayTime = 0.1f;
  // Real seconds a screen that comes up during play (the revive offer, the game-over screen)
  // takes no press, and longer while presses keep coming in.
  float screenSettleSeconds = 0.6f;
  float knifeUpSpeed = 40.0f;
  engine::Color knifeDisableColor{0.3f, 0.3f, 0.35f, 0.6f};
  engine::Color knifeEnableColor{1.0f, 1.0f, 1.0f, 1.0f};
  int initialCoins = 0;
  // The game's page: opened by a five-star rating, shared with friends, and the homepage the
  // desktop's software centre shows (the package's metainfo is made with it).
  std::string storeLink = "https://zuzod.org/";

  TargetSettings target;
  BodySettings knife;
  BodySettings staticKnife;
  BodySettings obstacle{"obstacle_apple", {0.5f, 0.5f}};
  BodySettings coin{"coin", {0.45f, 0.45f}};
  std::vector<TargetPieceSettings> coinPieces;

  std::vector<NormalStateConfig> listNormalStateConfig;
  std::vector<BossStateConfig> listBossStateConfig;

  int ordinaryDots = 5;  // lit dots of the ordinary stages between two bosses
  int bossDots = 6;      // dots of the second container (the last one stands for the boss)

  // Sound name -> recipe name, for every named sound of the sound manager.
  std::vector<std::pair<std::string, std::string>> sounds;
};

// What exists besides the settings file, so references can be checked when loading.
struct SettingsReferences {
  std::function<bool(std::string_view)> spriteExists;
  std::function<bool(std::string_view)> soundExists;
  std::vector<std::string> requiredSounds;  // every sound the game plays must be mapped
};

// Stage numbers a player can reach: every one of them needs an ordinary record.
inline constexpr int kReachableStages = 1000000;

// Reads and validates the file. Throws SettingsError on any breach, a path that is not a regular
// file (a folder, a pipe, a device) included: such a path is refused without being read.
GameSettings LoadGameSettings(const std::filesystem::path& file, const SettingsReferences& references);
// The same for text already read; fileLabel names it in messages.
GameSettings ParseGameSettings(std::string_view text, const std::string& fileLabel,
                               const SettingsReferences& references);

// Reads and validates the knife collection (knives.json: the list `characters`, in the order of
// the collection). Rules: names unique in upper case (the upper-cased name is the knife's stored
// key, so it must not be another stored key of the game), prices 0 or more, every picture in the
// art, the first knife free (it is selected on a new installation). Throws SettingsError.
std::vector<KnifeEntrySettings> LoadKnifeSettings(const std::filesystem::path& file,
                                                  const SettingsReferences& references);

// The easing curve of a name ("EaseOutQuad"); false for an unknown name.
bool LerpTypeFromName(std::string_view name, LerpType& out);
