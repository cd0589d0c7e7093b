// Every sound the game ships: each recipe in assets/sounds loads, renders and measures like a
// finished sound (levelled, silent at both ends of an effect, a loop without a seam).

#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "platform/sound/synth/Recipe.h"
#include "platform/sound/synth/SoundLibrary.h"
#include "platform/sound/synth/Synth.h"

namespace engine::synth {
namespace {

const std::filesystem::path kSounds = std::filesystem::path(ZUZOD_TEST_SOURCE_DIR) / "assets" / "sounds";

// Rendering all of them takes a moment in a debug build: once for the whole file, in parallel.
const std::map<std::string, RenderedSound>& Shipped() {
  static const std::map<std::string, RenderedSound> sounds = [] {
    std::map<std::string, std::future<RenderedSound>> renders;
    for (const auto& entry : std::filesystem::directory_iterator(kSounds))
      if (entry.path().extension() == ".json")
        renders.emplace(entry.path().stem().string(),
                        std::async(std::launch::async, [path = entry.path()] { return Render(LoadRecipe(path)); }));
    std::map<std::string, RenderedSound> rendered;
    for (auto& [name, render] : renders) rendered.emplace(name, render.get());
    return rendered;
  }();
  return sounds;
}

TEST(ShippedSounds, EveryRecipeRendersAsAFinishedSound) {
  ASSERT_FALSE(Shipped().empty());
  for (const auto& [name, sound] : Shipped()) {
    SCOPED_TRACE(name);
    const SoundStats stats = Measure(sound);
    EXPECT_TRUE(stats.finite);
    EXPECT_GT(stats.peak, 0.0);
    EXPECT_LE(stats.peak, 1.0);
    EXPECT_GT(stats.loudestRms, 0.03) << "audible";
    EXPECT_LT(stats.dc, 2e-3);
    if (sound.loops) {
      // Background music runs for a minute at least before it repeats, so it does not tire.
      EXPECT_GE(sound.LengthSeconds(), 60.0);
      EXPECT_LE(sound.LengthSeconds(), 180.0);
      EXPECT_LT(stats.seam, stats.typicalStep) << "the loop's end runs into its start without a jump";
    } else {
      EXPECT_LE(sound.LengthSeconds(), 3.0);
      EXPECT_LT(stats.edgeStart, 1e-3);
      EXPECT_LT(stats.edgeEnd, 1e-3);
    }
  }
}

TEST(ShippedSounds, LibraryHoldsEveryNamedSoundAsAClip) {
  const SoundLibrary library = SoundLibrary::Load(kSounds);
  for (const char* name : {"background", "button", "throwKnife", "hitTarget", "hitCoin", "finishState", "bossExplode",
                           "gameOver", "rewarded", "unlock", "tick"}) {
    const AudioClipPtr clip = library.Find(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->Name(), name);
    EXPECT_GT(clip->LengthSeconds(), 0.0);
  }
  EXPECT_FALSE(library.Find("noSuchSound"));
  // Rendered on its own thread, a clip is still exactly what a plain render gives.
  const AudioClipPtr coin = ToClip(Render(LoadRecipe(kSounds / "hitCoin.json")));
  EXPECT_EQ(library.Find("hitCoin")->Samples(), coin->Samples());
}

TEST(ShippedSounds, ALibraryFolderWithABadRecipeNamesIt) {
  const auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "broken-sounds";
  std::filesystem::create_directories(dir);
  {
    std::ofstream(dir / "good.json") << R"({"layers": [{"wave": "sine", "freq": 440, "length": 0.05}]})";
    std::ofstream(dir / "bad.json") << R"({"layers": [{"wave": "sine", "freq": 440, "length": -1}]})";
  }
  try {
    SoundLibrary::Load(dir);
    ADD_FAILURE() << "loaded a folder with a broken recipe";
  } catch (const RecipeError& e) {
    EXPECT_EQ(std::string(e.what()), (dir / "bad.json").string() + ": layers[0].length: must be > 0");
  }
  EXPECT_THROW(SoundLibrary::Load(dir / "missing"), RecipeError);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::synth
