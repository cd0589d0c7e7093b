#pragma once
// The player's own settings, zuzod.conf in the configuration folder (~/.config/zuzod): what a
// player sets once by hand and the game never writes. Lines of `name = value`; blank lines and
// lines starting with '#' are skipped. Today it holds one setting:
//   analytics = off   keep no event log (as --no-analytics does for one run); `on` is the default
// The window run reads it at start; a line it cannot read stops the program (status 2) with
// the file, the line number and the rule, as a bad settings file does.

#include <filesystem>
#include <string>

struct PlayerConfig {
  bool analytics = true;
};

inline constexpr const char* kPlayerConfigFile = "zuzod.conf";

// Reads `file` into `config`. A missing file leaves the defaults. Returns empty on success, else
// the one line to print ("FILE:LINE: rule").
std::string ReadPlayerConfig(const std::filesystem::path& file, PlayerConfig& config);
