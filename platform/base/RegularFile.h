#pragma once
// Reading a data file the player or a tool may point us at (settings, sound recipes, scripts).
// The path is looked at with stat before anything opens it: a folder, a pipe, a socket or a
// device is refused without being opened, so loading never blocks on a FIFO, never reads a
// terminal and never wakes a device. The opened file is checked again to be the same regular
// file, and the read stops after a size limit, so a huge or growing file cannot exhaust memory.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Reads the whole of `file` into `text`. Returns empty on success, or what is wrong with the
// path in a few words ("does not exist", "is a folder, not a file", "is larger than 1048576
// bytes", ...) for a message of the form "file: what". Any thread.
std::string ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text);

}  // namespace engine
