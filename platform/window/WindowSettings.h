#pragma once
// The window as the player last left it: its size on the desktop and whether it was
// fullscreen, kept in window.json of the configuration folder (ResolveConfigDirectory) so the
// next start opens the same way. Options given on the command line win over what is stored.
//
//   {"width": 540, "height": 960, "fullscreen": false}
//
// A file that is missing means nothing is remembered; one that cannot be read or breaks a rule
// is ignored with one log line naming the file and the rule, and is replaced at the next save.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct WindowSettings {
  int width = 540;  // points, as WindowOptions; the windowed size even while fullscreen
  int height = 960;
  bool fullscreen = false;
};

// The stored settings; nullopt when there are none or they are ignored (see above).
std::optional<WindowSettings> LoadWindowSettings(const std::filesystem::path& file);

// What the window opens with: `asked` (the options), where the command line said nothing about
// the size (or about fullscreen) taking that part from `remembered`.
struct WindowOptions;
void ApplyRemembered(const std::optional<WindowSettings>& remembered, bool sizeGiven, bool fullscreenGiven,
                     WindowOptions& asked);

// Writes the settings (the folder is made if missing, the file replaced in one step, so a
// crash never leaves half a file). Returns an empty string, or one line saying what failed.
std::string SaveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings);

}  // namespace engine
