#pragma once
// Where the player's access settings (platform/engine/Access.h) are kept. In a window on a
// desktop: access.json in the configuration folder, beside window.json, one text a setting:
//
//   {"textSize": "large", "reduceMotion": "device", "highContrast": "off",
//    "throwKey": "space", "pauseKey": "pause", "backKey": "escape",
//    "throwButton": "a", "pauseButton": "start", "backButton": "b"}
//
// Headless and in the browser: the preference store, under the same names with "access."
// before them (so a script's `pref access.textSize text larger` starts the game with them, and
// a recording of a window run starts its replay with them). A missing file or key is the
// default; a value that cannot be read is reported in one line naming its key and falls back
// (a file that is no JSON object: one line, every default), and the next change writes the
// file again whole.

#include <filesystem>

#include "platform/engine/Access.h"

inline constexpr const char* kAccessFile = "access.json";
inline constexpr const char* kAccessPrefix = "access.";

// Reads `file` and applies what it holds to the running engine; changes are written back to it.
void KeepAccessInFile(const std::filesystem::path& file);
// The same with the running engine's preference store.
void KeepAccessInPreferences();

// What `file` holds (the defaults for a missing or unreadable file, with the warning lines).
engine::AccessSettings ReadAccessFile(const std::filesystem::path& file);
// Writes the settings whole; returns empty, or one line saying what failed.
std::string WriteAccessFile(const std::filesystem::path& file, const engine::AccessSettings& settings);
