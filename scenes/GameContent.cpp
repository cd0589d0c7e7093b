#include "scenes/GameContent.h"

#include <cstdlib>

#include "audio/SoundManager.h"

namespace {
// Every sound the game plays must be mapped to a recipe.
const std::vector<std::string> kRequiredSounds{"background", "button",   "throwKnife", "hitTarget",
                                               "hitCoin",    "finishState", "bossExplode", "gameOver",
                                               "rewarded",   "unlock",   "tick"};
}  // namespace

std::unique_ptr<GameContent> GameContent::Load(engine::RenderDevice& device, const engine::synth::SoundLibrary& sounds,
                                               const std::filesystem::path& assets,
                                               const std::filesystem::path& settingsDir) {
  auto content = std::make_unique<GameContent>();
  content->assets = assets;
  content->sprites.Load(device, (assets / "art" / "manifest.json").string());
  content->sounds = &sounds;
  SettingsReferences references;
  const GameContent* raw = content.get();
  references.spriteExists = [raw](std::string_view name) { return raw->sprites.Get(name) != nullptr; };
  references.soundExists = [raw](std::string_view name) { return raw->sounds->Find(std::string(name)) != nullptr; };
  references.requiredSounds = kRequiredSounds;
  const std::filesystem::path folder = settingsDir.empty() ? assets / "settings" : settingsDir;
  content->settings = LoadGameSettingsCached(folder / "knifegame.json", references);
  std::error_code error;
  const std::filesystem::path ads =
      std::filesystem::exists(folder / "ads.json", error) ? folder / "ads.json" : assets / "settings" / "ads.json";
  content->ads = LoadAdsSettings(ads, references.spriteExists);
  return content;
}

std::filesystem::path FindAssetsDirectory(const std::filesystem::path& programPath) {
  if (const char* env = std::getenv("ZUZOD_ASSETS"); env && *env) return env;
  std::error_code error;
  const std::filesystem::path dir = std::filesystem::absolute(programPath, error).parent_path();
  for (const auto& candidate : {dir / "assets", dir.parent_path() / "assets", dir.parent_path().parent_path() / "assets"})
    if (std::filesystem::exists(candidate / "art" / "manifest.json", error)) return candidate;
  return ZUZOD_ASSETS_DIR;
}
