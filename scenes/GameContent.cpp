/*
 * Gathers the content that the scenes share and finds the folder it is read from. Loading goes
 * pictures first, then settings, because the settings are checked through callbacks that look
 * names up in the sprite and sound libraries. An exception on the way frees the partly filled
 * content through its unique_ptr. The folder search only tests for the art manifest, the same file
 * the picture loading starts from.
 */
#include "scenes/GameContent.h"

#include <cstdlib>
#include <string_view>

#include "audio/SoundManager.h"
#include "platform/base/ProgramDirectory.h"

namespace {
// Every sound the game plays must be mapped to a recipe.
const std::vector<std::string> kRequiredSounds{"background", "button",      "throwKnife",  "hitTarget",
                                               "hitCoin",    "finishState", "bossExplode", "gameOver",
                                               "rewarded",   "unlock",      "tick"};
// What the first frame shows (the splash scene): rasterised before the rest of the art.
constexpr std::string_view kFirstFramePictures[] = {"splash_backdrop", "splash"};
}  // namespace

std::unique_ptr<GameContent> GameContent::Load(engine::RenderDevice& device, const engine::synth::SoundLibrary& sounds,
                                               const std::filesystem::path& assets,
                                               const std::filesystem::path& settingsDir) {
  auto content = std::make_unique<GameContent>();
  content->assets = assets;
  content->sprites.Load(device, (assets / "art" / "manifest.json").string(), 0.0f, kFirstFramePictures);
  content->sounds = &sounds;
  SettingsReferences references;
  // The callbacks borrow the heap object, since a unique_ptr cannot be copied into them; its
  // address stays the same when ownership passes to the caller.
  const GameContent* raw = content.get();
  references.spriteExists = [raw](std::string_view name) { return raw->sprites.Get(name) != nullptr; };
  references.soundExists = [raw](std::string_view name) { return raw->sounds->Find(std::string(name)) != nullptr; };
  references.requiredSounds = kRequiredSounds;
  // A folder holds knifegame.json; a file stands in for it, with the other files beside it.
  std::error_code error;
  // A path that does not exist gives false here instead of throwing, so it is then treated as a
  // folder.
  const bool file = !settingsDir.empty() && std::filesystem::is_regular_file(settingsDir, error);
  // For example, the file `my/test.json` gives the folder `my`, and a bare `test.json`, which has
  // no parent, gives `.`.
  const std::filesystem::path folder = settingsDir.empty() ? assets / "settings"
                                       : file ? (settingsDir.has_parent_path() ? settingsDir.parent_path() : ".")
                                              : settingsDir;
  // Unlike the two files below, this one has no fallback to the assets folder once `settingsDir`
  // is given.
  content->settings =
      std::make_shared<const GameSettings>(LoadGameSettings(file ? settingsDir : folder / "knifegame.json", references));
  const std::filesystem::path knives = std::filesystem::exists(folder / "knives.json", error)
                                           ? folder / "knives.json"
                                           : assets / "settings" / "knives.json";
  content->knives = LoadKnifeSettings(knives, references);
  const std::filesystem::path ads =
      std::filesystem::exists(folder / "ads.json", error) ? folder / "ads.json" : assets / "settings" / "ads.json";
  content->ads = LoadAdsSettings(ads, references.spriteExists);
  return content;
}

std::filesystem::path FindAssetsDirectory(std::string* looked) {
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("ZUZOD_ASSETS"); env && *env) {
    candidates.emplace_back(env);  // asked for: nothing else is tried
  } else if (const fs::path dir = engine::ProgramDirectory(); !dir.empty()) {
    // A program in `build/tests` tries `build/tests/assets` before `build/assets`.
    candidates = {dir / ZUZOD_DATA_FROM_PROGRAM, dir / "assets", dir.parent_path() / "assets"};
  }
  std::error_code error;
  std::string tried;
  for (const fs::path& candidate : candidates) {
    if (fs::is_regular_file(candidate / "art" / "manifest.json", error)) return fs::weakly_canonical(candidate, error);
    tried += (tried.empty() ? "" : ", ") + candidate.lexically_normal().string();
  }
  // Written only when the search fails; after a success the caller's string is left as it was.
  if (looked) *looked = tried.empty() ? "the program's own folder is unknown" : tried;
  return {};
}
