#pragma once
// Reading a data file the player or a tool may point us at (settings, sound recipes, scripts).
// The path is looked at with stat before anything opens it: a folder, a pipe, a socket or a
// device is refused without being opened, so loading never blocks on a FIFO, never reads a
// terminal and never wakes a device. The opened file is checked again to be the same regular
// file, and the read stops after a size limit, so a huge or growing file cannot exhaust memory.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// Reads the whole of `file` into `text`. Returns empty on success, or what is wrong with the
// path in a few words ("does not exist", "is a folder, not a file", "is larger than 1048576
// bytes", ...) for a message of the form "file: what". Any thread.
std::string ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text);

// Writes `file` as a whole or not at all: `write` fills a new temporary file beside it (and
// returns empty, or what failed), which then takes the file's place by a rename. Only a new
// file or a regular one is written: a link is refused, not followed, and a pipe, a device or a
// folder is refused without being opened. A failed write (a full disk) leaves the old file as
// it was. Returns empty on success, or what is wrong in a few words, as ReadRegularFile does.
std::string ReplaceRegularFile(const std::filesystem::path& file, const std::function<std::string(std::FILE*)>& write);

}  // namespace engine
