#pragma once
// DEPENDENCIES: posix_spawn, waitpid (POSIX); nothing of the engine.
// LIMITATIONS: waits for the command to end (the commands it runs end by themselves within
// their own D-Bus timeouts); keeps at most 4 KiB of what the command wrote to stderr.
//
// Running a system tool with an argument vector: the program is looked up in the directories
// of a search path (PATH unless told otherwise) and started directly, never through a shell,
// so no argument is ever read as shell syntax. The desktop reminder scheduler runs systemctl and
// systemd-run through one; tests hand it a recording runner instead.

#include <string>
#include <vector>

namespace engine {

struct CommandResult {
  bool started = false;  // the program was found and started
  int exitStatus = -1;   // its exit status (-1: killed by a signal, or not started)
  std::string error;     // the first line it wrote to stderr, or why it could not start
  bool ok() const { return started && exitStatus == 0; }
};

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // Runs argv[0] with the arguments argv[1...]; argv is never empty (std::invalid_argument).
  virtual CommandResult Run(const std::vector<std::string>& argv) = 0;
};

class SpawnCommandRunner final : public CommandRunner {
 public:
  // `searchPath` is a PATH-like list of folders; empty: the process's PATH.
  explicit SpawnCommandRunner(std::string searchPath = {}) : searchPath_(std::move(searchPath)) {}
  CommandResult Run(const std::vector<std::string>& argv) override;

 private:
  std::string searchPath_;
};

}  // namespace engine
