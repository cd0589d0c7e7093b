#pragma once
// Where the game keeps its files on this machine. The preference store lives in the data
// directory; logs that only matter while debugging (the analytics event log) live in the state
// directory. Both follow the XDG base-directory rules unless the player or a test points them
// elsewhere, so several copies of the game (or a test run) never share one store by accident.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Looks up one environment variable; an empty value counts as unset. Tests pass a table.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment. For HOME it falls back to the password database when the variable
// is unset, as a shell started without a login would leave it.
std::optional<std::string> SystemEnvironment(std::string_view name);

struct ResolvedDirectory {
  std::filesystem::path path;  // absolute; empty when nothing could be resolved
  // Which rule chose it: "command line", "ZUZOD_DATA_DIR", "XDG_DATA_HOME", "HOME", ...
  std::string source;
  std::string error;  // why nothing was resolved (only when path is empty)
  explicit operator bool() const { return !path.empty(); }
};

// The data directory: explicitPath (given on the command line, may be relative to the working
// directory) > $ZUZOD_DATA_DIR > $XDG_DATA_HOME/zuzod > $HOME/.local/share/zuzod.
// A relative XDG_DATA_HOME is ignored, as the XDG rules require. Does not create anything.
ResolvedDirectory ResolveDataDirectory(std::string_view explicitPath = {},
                                       const EnvironmentLookup& env = SystemEnvironment);

// The state directory: explicitPath > $ZUZOD_STATE_DIR > $XDG_STATE_HOME/zuzod >
// $HOME/.local/state/zuzod, with the same rules as the data directory.
ResolvedDirectory ResolveStateDirectory(std::string_view explicitPath = {},
                                        const EnvironmentLookup& env = SystemEnvironment);

// The configuration directory (what the player set up, such as the window's size):
// explicitPath > $ZUZOD_CONFIG_DIR > $XDG_CONFIG_HOME/zuzod > $HOME/.config/zuzod, with the same
// rules as the data directory.
ResolvedDirectory ResolveConfigDirectory(std::string_view explicitPath = {},
                                         const EnvironmentLookup& env = SystemEnvironment);

// Creates the directory and any missing parents with mode 0700 (existing ones are left as they
// are). Returns an empty string on success, else a line saying which directory failed and why.
std::string CreatePrivateDirectories(const std::filesystem::path& directory);

}  // namespace engine
