// DEPENDENCIES: POSIX signals (sigaction) and SDL's hint that keeps SDL's own handlers out.
// LIMITATIONS: one instance at a time; SIGTERM, SIGINT and SIGHUP only; POSIX systems only.
#pragma once
//
// SIGTERM, SIGINT and SIGHUP as a player's quit, for the window run. Left to SDL, these signals
// only queue a quit event; while the game is still starting nobody reads that queue, so a
// start-up stuck on a file would ignore them for good. With this class:
//   - from construction until StartFrames(), the game is starting: a signal ends the process at
//     once with exit status 0 and one line on standard error. Nothing has been played yet, so
//     nothing unsaved is lost (what earlier sessions saved is already in the store), and a
//     start-up that blocks stays killable;
//   - after StartFrames(), a signal only sets a flag that GameWindow reads each frame, quitting
//     the engine as the window's close button does (quit hooks run, preferences are flushed);
//     a second signal before that quit is done ends the process at once, as during start-up.
// Construct it before anything starts SDL (it sets SDL_HINT_NO_SIGNAL_HANDLERS); the handlers
// in force before are put back on destruction. Only app/ makes one; headless runs keep the
// default action (the process ends).

#include <signal.h>

namespace engine {

class QuitSignals {
 public:
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // The frame loop is about to run: signals become a quit request (Requested()).
  void StartFrames();

  // Whether a signal asked to quit since StartFrames(). Safe to call without an instance
  // (false then).
  static bool Requested();

  // The exit status of a process ended by a signal while starting.
  static constexpr int kStartupExitStatus = 0;

 private:
  static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
  struct sigaction previous_[3]{};
};

}  // namespace engine
