#pragma once
// The game's sounds: every recipe in a folder (assets/sounds/), rendered once when the game
// starts and kept as clips by name ("throwKnife", "background", ...). The sound manager's
// scene settings pick their clips from here.
//
// Rendering the music loop takes a good part of a second (several in a debug build), so a
// cache folder may be given: each rendered sound is stored there as raw PCM under a key made
// of its recipe's text and a fingerprint of the synthesiser itself (the samples of a small
// probe recipe that touches every feature), so a changed recipe or a changed synthesiser
// renders afresh and nothing stale is ever played. A cache that cannot be read or written is
// ignored: the sound is rendered as without one.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/sound/AudioClip.h"

namespace engine::synth {

class SoundLibrary {
 public:
  // Renders (or reads from the cache) every *.json file of the folder. Throws RecipeError
  // naming the first bad recipe (or a missing folder); renders run in parallel but give the
  // same clips every time.
  static SoundLibrary Load(const std::filesystem::path& folder, const std::filesystem::path& cacheFolder = {});

  // The clip of that name; empty when there is none.
  AudioClipPtr Find(const std::string& name) const;
  const std::map<std::string, AudioClipPtr>& Clips() const { return clips_; }

 private:
  std::map<std::string, AudioClipPtr> clips_;
};

// Loads and renders one recipe file, through the cache when a folder is given. Throws RecipeError.
AudioClipPtr LoadSound(const std::filesystem::path& file, const std::filesystem::path& cacheFolder = {});

// Changes whenever the synthesiser renders anything differently; part of every cache key.
std::uint64_t SynthFingerprint();

}  // namespace engine::synth
