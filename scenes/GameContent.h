#pragma once
// Everything the scenes are assembled from: the validated settings, the pictures and the sounds.
// Loaded once at start-up (a broken settings file stops the program before any scene exists)
// and shared by every scene load, so a stage change reads no file.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/sound/synth/SoundLibrary.h"
#include "services/AdsSettings.h"

namespace engine {
class RenderDevice;
}

struct GameContent {
  std::filesystem::path assets;  // the assets folder
  std::shared_ptr<const GameSettings> settings;
  std::vector<KnifeEntrySettings> knives;  // the knife collection, in its order
  AdsSettings ads;                         // ads.json: the controller's ids and the house ads
  engine::SpriteLibrary sprites;
  const engine::synth::SoundLibrary* sounds = nullptr;  // the audio system's rendered sounds

  // Loads the pictures and the settings files (knifegame.json, knives.json and ads.json) from
  // `assets`, or from `settingsDir` when given (knives.json and ads.json from `assets` when that
  // folder has none; a file given as `settingsDir` is read as knifegame.json, the others come
  // from its folder), and checks the settings against the pictures and `sounds`, which must
  // outlive the content. Throws SettingsError or AdsSettingsError with one line naming the
  // file, the field and the rule.
  static std::unique_ptr<GameContent> Load(engine::RenderDevice& device, const engine::synth::SoundLibrary& sounds,
                                           const std::filesystem::path& assets,
                                           const std::filesystem::path& settingsDir = {});

  const engine::Sprite* Sprite(const std::string& name) const { return sprites.Get(name); }
};

// The assets folder (art/, settings/ and sounds/), found at run time: $ZUZOD_ASSETS when set
// (tests, trying other assets), else relative to the program's own folder: the installed
// layout's data folder (bin/../share/zuzod), then the `assets` link a build tree holds beside
// its programs or one folder up (tests, benchmarks). Empty when none holds art/manifest.json;
// `looked` then lists the places tried, for the error line.
std::filesystem::path FindAssetsDirectory(std::string* looked = nullptr);

// The names of the game's scenes.
inline constexpr const char* kSplashSceneName = "splash";
inline constexpr int kSplashSceneIndex = 0;
inline constexpr const char* kGameSceneName = "knifegame";
inline constexpr const char* kCharacterSceneName = "Character";
inline constexpr int kCharacterSceneIndex = 2;

// Registers the game's scenes with the engine; they build from `content`, which must outlive them.
void RegisterGameScenes(const GameContent& content);
