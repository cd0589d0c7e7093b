// Feeds arbitrary text to the sound-recipe reader: it must either give a recipe or refuse the
// text with a RecipeError, and what it gives must be short enough to render.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/sound/synth/Recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const engine::synth::Recipe recipe = engine::synth::ParseRecipe(text, "assets/sounds/fuzz.json");
    if (recipe.music && !(recipe.music->LoopSeconds() > 0.0 && recipe.music->LoopSeconds() <= 60.0)) std::abort();
    if (!recipe.music && recipe.layers.empty()) std::abort();
    for (const auto& layer : recipe.layers)
      if (!layer.length || *layer.length > 30.0 || layer.start > 30.0) std::abort();
  } catch (const engine::synth::RecipeError&) {
  }
  return 0;
}
