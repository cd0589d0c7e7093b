#pragma once
// The game's sounds: every recipe in a folder (assets/sounds/), rendered once when the game
// starts and kept as clips by name ("throwKnife", "background", ...). The sound manager's
// scene settings pick their clips from here.

#include <filesystem>
#include <map>
#include <string>

#include "platform/audio/AudioClip.h"

namespace engine::synth {

class SoundLibrary {
 public:
  // Renders every *.json file of the folder. Throws RecipeError naming the first bad recipe
  // (or a missing folder); renders run in parallel but give the same clips every time.
  static SoundLibrary Load(const std::filesystem::path& folder);

  // The clip of that name; empty when there is none.
  AudioClipPtr Find(const std::string& name) const;
  const std::map<std::string, AudioClipPtr>& Clips() const { return clips_; }

 private:
  std::map<std::string, AudioClipPtr> clips_;
};

// Loads and renders one recipe file. Throws RecipeError.
AudioClipPtr LoadSound(const std::filesystem::path& file);

}  // namespace engine::synth
