#pragma once
// Running part of a test in a forked child that the test itself may not become: a user without
// root's way past file permissions, or a process with mounts of its own (a small full disk, a
// read-only mount). The child runs the body with the usual gtest checks; their failures are
// printed by the child and make its exit status non-zero, which the parent checks.

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>

namespace testing_support {

enum class Isolation {
  // As an ordinary user: root drops to "nobody" after handing it `ownedDirectory`; anyone else
  // runs as themselves.
  UnprivilegedUser,
  // In a private mount namespace (with a user namespace when not root), so the body may mount
  // a tmpfs or remount a folder read-only without touching the machine.
  PrivateMounts,
};

struct ChildOutcome {
  std::string skipReason;  // why the child could not be set up (the test should skip)
  int exitStatus = -1;     // 0 when the body ran without a failure
};

// Runs `body` in a forked child and waits for it.
ChildOutcome RunIsolated(Isolation isolation, const std::function<void()>& body,
                         const std::filesystem::path& ownedDirectory = {});

// Kills and reaps a child process when a failed assertion leaves the test early.
struct ChildGuard {
  pid_t pid = -1;
  ~ChildGuard();
  // The child was reaped by the test itself.
  void Release() { pid = -1; }
};

}  // namespace testing_support

// Runs the body isolated; skips the test with the reason where the machine does not allow it.
#define RUN_ISOLATED_OR_SKIP(isolation, body, ...)                                                   \
  do {                                                                                               \
    const ::testing_support::ChildOutcome outcome_ =                                                 \
        ::testing_support::RunIsolated(isolation, body __VA_OPT__(, ) __VA_ARGS__);                  \
    if (!outcome_.skipReason.empty()) GTEST_SKIP() << outcome_.skipReason;                           \
    EXPECT_EQ(outcome_.exitStatus, 0) << "the isolated part failed; its failures are printed above"; \
  } while (false)
