// DEPENDENCIES: POSIX signals (sigaction) and SDL's hint that keeps SDL's own handlers out.
// LIMITATIONS: one instance at a time; SIGTERM, SIGINT and SIGHUP only; POSIX systems only.
#include "platform/window/QuitSignals.h"

#include <SDL.h>
#include <atomic>
#include <stdexcept>
#include <unistd.h>

namespace engine {
namespace {

enum Phase : int { kNone, kStarting, kFrames };

// Read and written from the handler: lock-free atomics only.
std::atomic<int> phase{kNone};
std::atomic<bool> requested{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

void EndNow() {
  static constexpr char kLine[] = "zuzod: quit by a signal while starting\n";
  // write and _exit are safe in a signal handler; exit() and stdio are not.
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
  ::_exit(QuitSignals::kStartupExitStatus);
}

void OnSignal(int) {
  if (phase.load() != kFrames || requested.exchange(true)) EndNow();
}

}  // namespace

QuitSignals::QuitSignals() {
  if (phase.exchange(kStarting) != kNone) throw std::invalid_argument("QuitSignals: one instance at a time");
  requested = false;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // the frame loop's own waits go on; the flag is read each frame
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

QuitSignals::~QuitSignals() {
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  phase = kNone;
  requested = false;
}

void QuitSignals::StartFrames() { phase = kFrames; }

bool QuitSignals::Requested() { return phase.load() == kFrames && requested.load(); }

}  // namespace engine
