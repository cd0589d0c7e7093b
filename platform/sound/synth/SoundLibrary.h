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
// ignored: the sound is rendered as without one. On the desktop a music loop is kept there as
// Ogg Vorbis instead (encoded once) and handed out as a streamed clip, so its minutes of PCM
// are never held; without a cache it is held as PCM.
//
// A window run cannot wait for the music loop before its first frame, so its audio system reads
// the library (Read), starts the renders once the first frame is out and fills the clips as
// they finish; headless runs and tests load it whole (Load), so every play finds its clip.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/AudioClip.h"

namespace engine::synth {

class SoundLibrary {
 public:
  // Renders (or reads from the cache) every *.json file of the folder. Throws RecipeError
  // naming the first bad recipe (or a missing folder); renders run in parallel but give the
  // same clips every time.
  static SoundLibrary Load(const std::filesystem::path& folder, const std::filesystem::path& cacheFolder = {});

  // Reads and checks every recipe (throwing as Load does) and renders nothing yet: every clip
  // is in the library at once, named but not Ready() (silent, length 0). StartRendering then
  // renders them on worker threads, and AdoptFinished or FinishLoading fills each clip when
  // its render is done, with the samples Load would give.
  static SoundLibrary Read(const std::filesystem::path& folder, const std::filesystem::path& cacheFolder = {});
  void StartRendering();

  SoundLibrary();
  SoundLibrary(SoundLibrary&& other) noexcept;
  SoundLibrary& operator=(SoundLibrary&& other) noexcept;
  // Renders still running are told to stop and waited for; each stops within a tenth of a
  // millisecond of work, and leaves nothing half written in the cache.
  ~SoundLibrary();

  // The clip of that name; empty when there is none.
  AudioClipPtr Find(const std::string& name) const;
  const std::map<std::string, AudioClipPtr>& Clips() const { return clips_; }

  // Some clip is still waiting for its render.
  bool Loading() const { return !jobs_.empty(); }
  // Fills every clip whose render has finished, without waiting for the others; returns how
  // many were filled. A render that failed (it cannot for a recipe that was read) leaves its
  // clip silent and says so in the log. Main thread only, where clips are played. In a build
  // without threads (kHasThreads false) the renders wait for this call, which runs one of them
  // each time: the frame loop's calls render the sounds in slices between frames.
  std::size_t AdoptFinished();
  // Renders what has not started, waits for every render and fills every clip.
  void FinishLoading();

 private:
  struct Job;  // one recipe, its clip and its render
  void Stop();

  std::map<std::string, AudioClipPtr> clips_;
  std::vector<std::unique_ptr<Job>> jobs_;
  std::filesystem::path cacheFolder_;
  std::unique_ptr<std::atomic<bool>> stop_;
};

// Loads and renders one recipe file, through the cache when a folder is given. Throws RecipeError.
AudioClipPtr LoadSound(const std::filesystem::path& file, const std::filesystem::path& cacheFolder = {});

}  // namespace engine::synth
