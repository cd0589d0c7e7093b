// SIGTERM and its kind: the end of the process while the game starts, a quit request once its
// frames run. Each case runs in a child process, since a signal may end it.

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/window/QuitSignals.h"

namespace engine {
namespace {

struct Ending {
  bool exited = false;  // rather than killed by the signal
  int status = -1;
  std::string stderrText;
};

// Runs `body` in a child with its standard error captured. The child writes one byte to the
// `ready` descriptor when it wants the signal; the parent then sends `signal` and waits.
template <class Body>
Ending RunChild(int signal, Body body) {
  int ready[2];
  int errors[2];
  if (pipe(ready) != 0 || pipe(errors) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    close(errors[0]);
    dup2(errors[1], STDERR_FILENO);
    body(ready[1]);
    _exit(99);  // the body was meant never to come back
  }
  close(ready[1]);
  close(errors[1]);
  char byte = 0;
  if (read(ready[0], &byte, 1) == 1 && signal != 0) kill(child, signal);
  int status = 0;
  waitpid(child, &status, 0);
  Ending out;
  out.exited = WIFEXITED(status);
  out.status = out.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  char buffer[256];
  for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;) out.stderrText.append(buffer, n);
  close(ready[0]);
  close(errors[0]);
  return out;
}

// A start-up stuck on a read that never ends: a pipe nobody writes to.
[[noreturn]] void BlockForGood() {
  int never[2];
  if (pipe(never) != 0) _exit(98);
  char byte = 0;
  while (true) (void)!read(never[0], &byte, 1);
}

TEST(QuitSignals, WhileStartingASignalEndsTheProcessAtOnceAsAQuit) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    const Ending end = RunChild(signal, [](int ready) {
      QuitSignals signals;
      (void)!write(ready, "r", 1);
      BlockForGood();
    });
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, QuitSignals::kStartupExitStatus);
    EXPECT_EQ(end.stderrText, "zuzod: quit by a signal while starting\n");
  }
}

TEST(QuitSignals, OnceFramesRunASignalIsAQuitRequestAndASecondEndsTheProcess) {
  const Ending end = RunChild(SIGTERM, [](int ready) {
    QuitSignals signals;
    if (QuitSignals::Requested()) _exit(10);
    signals.StartFrames();
    raise(SIGTERM);
    if (!QuitSignals::Requested()) _exit(11);
    (void)!write(ready, "r", 1);  // the parent's signal is the second
    BlockForGood();
  });
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.status, QuitSignals::kStartupExitStatus);
}

TEST(QuitSignals, AfterwardsTheHandlersInForceBeforeAreBack) {
  const Ending end = RunChild(SIGTERM, [](int ready) {
    { QuitSignals signals; }
    if (QuitSignals::Requested()) _exit(10);
    (void)!write(ready, "r", 1);
    BlockForGood();
  });
  EXPECT_FALSE(end.exited);
  EXPECT_EQ(end.status, SIGTERM) << "the default action, ending the process by the signal";
}

TEST(QuitSignals, WithoutAnInstanceNothingIsRequested) { EXPECT_FALSE(QuitSignals::Requested()); }

}  // namespace
}  // namespace engine
