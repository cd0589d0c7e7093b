// DEPENDENCIES: posix_spawn, waitpid (POSIX); nothing of the engine.
// LIMITATIONS: waits for the command to end; keeps at most 4 KiB of its stderr.
#include "platform/reminders/desktop/CommandRunner.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. The child gets this process's environment through
// it.
extern char** environ;

namespace engine {
namespace {

constexpr std::size_t kKeptError = 4096;

// The first folder of `searchPath` holding an executable `name`; a name with a '/' is taken as
// it is. Empty when there is none.
std::string Find(const std::string& name, const std::string& searchPath) {
  if (name.find('/') != std::string::npos) return name;
  std::size_t start = 0;
  // The bound includes the end so that a trailing empty entry counts: "/a:" tries "/a", then at
  // start 3 the empty entry, which means the current folder as in PATH.
  while (start <= searchPath.size()) {
    const std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
    std::string candidate = end > start ? searchPath.substr(start, end - start) : std::string(".");
    candidate += '/';
    candidate += name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

std::string FirstLine(std::string text) {
  if (const auto eol = text.find('\n'); eol != std::string::npos) text.resize(eol);
  return text;
}

}  // namespace

CommandResult SpawnCommandRunner::Run(const std::vector<std::string>& argv) {
  if (argv.empty()) throw std::invalid_argument("SpawnCommandRunner::Run: no program given");
  CommandResult result;
  std::string path = searchPath_;
  if (path.empty()) {
    const char* env = std::getenv("PATH");
    path = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
  }
  const std::string program = Find(argv[0], path);
  if (program.empty()) {
    result.error = argv[0] + " is not installed (not found in the search path)";
    return result;
  }

  int pipeFds[2];
  // Close-on-exec keeps the write end out of children started meanwhile by other threads; one
  // holding it would delay end of file below. The dup2 onto stderr clears the flag for this
  // child's copy.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    result.error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A command that asks for input gets end of file at once instead of waiting on the game's
  // terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  // These pointers borrow from `argv`, and the list must end with a null. The cast is only for the
  // C signature; posix_spawn does not change the strings.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
  // The parent's write end is closed next, before reading: while it stayed open, the read loop
  // would never see end of file.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  // posix_spawn returns the error number, so the message uses rc and not errno.
  if (rc != 0) {
    ::close(pipeFds[0]);
    result.error = "cannot start " + program + ": " + std::strerror(rc);
    return result;
  }
  result.started = true;

  std::string error;
  char buffer[512];
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Past the limit the text is dropped but reading goes on; otherwise a talkative command would
    // block on a full pipe and never end.
    if (error.size() < kKeptError)
      error.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), kKeptError - error.size()));
  }
  ::close(pipeFds[0]);
  int status = 0;
  // Waits again after an interrupting signal, so the child is reaped and its status is real.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.error = FirstLine(std::move(error));
  // A command that fails silently still gets a reason. One that succeeds may leave a warning in
  // `error`, so callers must judge by ok(), not by an empty text.
  if (result.error.empty() && !result.ok())
    result.error = argv[0] + (WIFEXITED(status) ? " ended with status " + std::to_string(result.exitStatus)
                                                : std::string(" was killed by a signal"));
  return result;
}

}  // namespace engine
