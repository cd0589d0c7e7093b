#include "support/ChildProcess.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

// The exit status of a child that could not be set up; its reason comes through the pipe.
constexpr int kSetUpFailed = 77;
constexpr uid_t kNobody = 65534;

bool WriteProcFile(const char* path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

// Returns an empty string on success, else why the child cannot be isolated.
std::string Isolate(Isolation isolation, const std::filesystem::path& ownedDirectory) {
  if (isolation == Isolation::UnprivilegedUser) {
    if (geteuid() != 0) return {};
    std::error_code ec;
    if (!ownedDirectory.empty()) {
      if (chown(ownedDirectory.c_str(), kNobody, kNobody) != 0)
        return "cannot hand " + ownedDirectory.string() + " to nobody: " + std::strerror(errno);
      for (const auto& entry : std::filesystem::recursive_directory_iterator(ownedDirectory, ec))
        if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) return "cannot hand over " + entry.path().string();
    }
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
      return std::string("cannot become nobody: ") + std::strerror(errno);
    // A checkout inside a folder closed to others (mktemp -d makes one) keeps nobody out.
    if (!ownedDirectory.empty() && access(ownedDirectory.c_str(), R_OK | W_OK | X_OK) != 0)
      return "nobody cannot reach " + ownedDirectory.string() + " (a folder above it is closed to others)";
    return {};
  }

  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  // Root may have the right to a mount namespace of its own; anyone else needs a user namespace
  // first, in which they are root over their own files.
  bool isolated = uid == 0 && unshare(CLONE_NEWNS) == 0;
  if (!isolated) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      return std::string("this machine allows no private mount namespace (unshare: ") + std::strerror(errno) + ")";
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return "cannot map the user into its namespace";
  }
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("cannot make the mounts private: ") + std::strerror(errno);
  return {};
}

}  // namespace

ChildOutcome RunIsolated(Isolation isolation, const std::function<void()>& body,
                         const std::filesystem::path& ownedDirectory) {
  ChildOutcome outcome;
  int channel[2];
  if (pipe(channel) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return outcome;
  }
  std::fflush(nullptr);  // nothing buffered is printed twice
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return outcome;
  }
  if (child == 0) {
    close(channel[0]);
    const std::string problem = Isolate(isolation, ownedDirectory);
    if (!problem.empty()) {
      [[maybe_unused]] const ssize_t written = write(channel[1], problem.data(), problem.size());
      _exit(kSetUpFailed);
    }
    close(channel[1]);
    body();
    const bool failed = ::testing::Test::HasFailure();
    std::fflush(nullptr);
    _exit(failed ? 1 : 0);
  }
  close(channel[1]);
  char buffer[512];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    outcome.skipReason.append(buffer, static_cast<std::size_t>(n));
  }
  close(channel[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!outcome.skipReason.empty()) return outcome;
  outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

ChildGuard::~ChildGuard() {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace testing_support
