/*
 * Reads and writes the remembered window state as a small JSON object, and merges it into the
 * options the window opens with. Loading is all or nothing: a single bad field drops the whole
 * file, so the caller gets either three checked values or nullopt. Saving writes a sibling file
 * first and then renames it over the old one.
 */
#include "platform/window/WindowSettings.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/window/WindowOptions.h"

namespace engine {
namespace {

constexpr int kSmallestSide = 64;  // as the command line's --size
constexpr int kLargestSide = 16384;

// The side `name` of `json`, or why it cannot be one.
std::string ReadSide(const nlohmann::json& json, const char* name, int& out) {
  const auto it = json.find(name);
  // A fraction is refused even when its value is whole: 540 passes, 540.0 does not.
  if (it == json.end() || !it->is_number_integer()) return std::string(name) + ": must be a whole number";
  // Read wide and range-checked before the cast, so a huge number is refused instead of wrapping
  // into a plausible int.
  const auto value = it->get<long long>();
  if (value < kSmallestSide || value > kLargestSide)
    return std::string(name) + ": must be " + std::to_string(kSmallestSide) + " to " + std::to_string(kLargestSide);
  out = static_cast<int>(value);
  return {};
}

}  // namespace

std::optional<WindowSettings> LoadWindowSettings(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const auto ignored = [&](const std::string& why) {
    LogWarning(file.string() + ": " + why + "; the window opens as the options say");
    return std::nullopt;
  };
  if (!in && !in.eof()) return ignored("cannot be read");
  // The false turns exceptions off: broken or empty text comes back as a discarded value, tested
  // next.
  const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) return ignored("is not a JSON object");
  WindowSettings settings;
  // Both sides are read before the loop starts; if both are bad, only the width's problem is
  // logged.
  for (const std::string& problem :
       {ReadSide(json, "width", settings.width), ReadSide(json, "height", settings.height)})
    if (!problem.empty()) return ignored(problem);
  const auto fullscreen = json.find("fullscreen");
  if (fullscreen == json.end() || !fullscreen->is_boolean()) return ignored("fullscreen: must be true or false");
  settings.fullscreen = fullscreen->get<bool>();
  return settings;
}

void ApplyRemembered(const std::optional<WindowSettings>& remembered, bool sizeGiven, bool fullscreenGiven,
                     WindowOptions& asked) {
  if (!remembered) return;
  // Size and fullscreen are decided separately: with only a size given, a remembered fullscreen
  // still applies.
  if (!sizeGiven) {
    asked.width = remembered->width;
    asked.height = remembered->height;
  }
  if (!fullscreenGiven) asked.fullscreen = remembered->fullscreen;
}

std::string SaveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings) {
  // Private, as the game's other folders are, whatever the umask.
  if (std::string made = CreatePrivateDirectories(file.parent_path()); !made.empty()) return made;
  std::error_code error;
  const nlohmann::ordered_json json = {
      {"width", settings.width}, {"height", settings.height}, {"fullscreen", settings.fullscreen}};
  std::filesystem::path temporary = file;
  // Same folder as the target, so the rename stays on one file system.
  temporary += ".new";
  {
    // The inner block closes the stream before the rename; a failed write returns early and leaves
    // the old file untouched.
    std::ofstream out(temporary, std::ios::trunc);
    out << json.dump() << "\n";
    if (!out.flush()) return "cannot write " + temporary.string();
  }
  std::filesystem::rename(temporary, file, error);
  if (error) return "cannot replace " + file.string() + " (" + error.message() + ")";
  return {};
}

}  // namespace engine
