#pragma once
// The pending reminders on disk: reminders.json in the game's state folder, the list the
// desktop scheduler keeps for `zuzod --reminders` and for the `zuzod --remind ID` it starts,
// which reads its title and text from here (only the id travels through the service manager).
//
//   {"reminders": [{"id": "63850000000-1", "due": "2026-01-01T16:00:00",
//                   "title": "Relax your brain", "text": "The ultimate knife challenge is here!"}]}
//
// `due` is UTC. The file is written whole under another name and renamed over the old one, so
// a reader finds the old list or the new, never a part. Reading is checked like every file we
// read (a broken one names "file: path: rule"). Any thread; one writer at a time.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/reminders/ReminderScheduler.h"

namespace engine {

inline constexpr const char* kReminderListFile = "reminders.json";
inline constexpr std::size_t kMostPendingReminders = 64;

// Writes `list` to `file` atomically (mode 0600). Returns empty, or what failed and why.
std::string SaveReminderList(const std::filesystem::path& file, const std::vector<PendingReminder>& list);

// Writes `text` to `file` under another name first, then renames it over `file` (mode 0600),
// durable before the rename. Returns empty, or what failed and why.
std::string WriteFileAtomically(const std::filesystem::path& file, const std::string& text);

// Reads the list; a file that does not exist is an empty list. Throws JsonError.
std::vector<PendingReminder> LoadReminderList(const std::filesystem::path& file);

}  // namespace engine
