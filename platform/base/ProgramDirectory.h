#pragma once
// Where the running program's executable lies, so the program finds what it ships with (its
// assets) relative to itself, in an installed tree or a build tree alike, never through a path
// fixed when it was built.

#include <filesystem>

namespace engine {

// The folder of the running executable (Linux: the target of /proc/self/exe, with every link
// resolved); empty when the system does not say.
std::filesystem::path ProgramDirectory();

}  // namespace engine
