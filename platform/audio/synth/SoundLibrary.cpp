#include "platform/audio/synth/SoundLibrary.h"

#include <algorithm>
#include <exception>
#include <future>
#include <vector>

#include "platform/audio/synth/Recipe.h"
#include "platform/audio/synth/Synth.h"

namespace engine::synth {

AudioClipPtr LoadSound(const std::filesystem::path& file) { return ToClip(Render(LoadRecipe(file))); }

SoundLibrary SoundLibrary::Load(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) throw RecipeError(folder.string() + ": no such folder of sound recipes");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());

  // Rendering is pure computation on separate data, so each recipe gets its own thread; the
  // results are collected in file order and the first failure in that order is reported.
  std::vector<std::future<AudioClipPtr>> renders;
  for (const auto& file : files) renders.push_back(std::async(std::launch::async, [file] { return LoadSound(file); }));
  SoundLibrary library;
  std::exception_ptr firstError;
  for (auto& render : renders) {
    try {
      AudioClipPtr clip = render.get();
      library.clips_.emplace(clip->Name(), std::move(clip));
    } catch (...) {
      if (!firstError) firstError = std::current_exception();
    }
  }
  if (firstError) std::rethrow_exception(firstError);
  return library;
}

AudioClipPtr SoundLibrary::Find(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

}  // namespace engine::synth
