#pragma once
// The headless driver: runs script actions (app/Script.h) against a game whose engine it steps
// with a fixed frame time (or the time step a recorded frame gives), writing what it did into
// the trace. Taps and presses go in as a player's would: pointer events queued for the next
// frame. The headless run (app/HeadlessRun.h), the simulated players (app/Simulation.h) and the
// headless demo all drive the game through it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"
#include "app/RunFiles.h"
#include "app/Script.h"
#include "app/Trace.h"
#include "platform/base/Math.h"
#include "platform/reminders/ReminderScheduler.h"

namespace engine {
class Engine;
class FrameRenderer;
}  // namespace engine

// A pending reminder as the trace writes it (the due time in UTC).
nlohmann::ordered_json ReminderJson(const engine::PendingReminder& reminder);

class Driver {
 public:
  Driver(engine::Engine& engine, const Options& options, Trace& trace, engine::FrameRenderer& renderer);

  // Applies what the game starts with: the script's saved values (its pref lines) to the store,
  // and the device readings given before its first frame (ticks, clock utc, tz, network), so
  // what the game reads while it starts is what a recorded run read. Call before the game
  // starts; Run carries those lines out again, which changes nothing. Returns false (error()
  // says why, naming the line) when a reading cannot be taken.
  bool ApplyOpening(const std::vector<ScriptAction>& script, const std::string& scriptName);

  // Runs the script to its end or until the game quits, then quits; returns the exit status
  // (2 when an action could not be carried out, or a screenshot could not be written: the error
  // is in the trace and on standard error, as for a line that cannot be read).
  int Run(const std::vector<ScriptAction>& script, const std::string& scriptName);
  // One action; false when it failed (error() says why).
  bool Do(const ScriptAction& action);
  const std::string& error() const { return error_; }

  // One frame of the options' frame time, or of `frameTime` seconds.
  void Step();
  void Step(float frameTime);

  // A quick touch at screen pixel `at`: down in the next frame, up in the one after.
  void QueueTap(engine::Vec2 at);
  // The same touch over the middle of the named button; false (nothing queued) when no such
  // button is shown and clickable.
  bool QueuePress(std::string_view name);
  // Whether the named button is shown and can be clicked.
  static bool ButtonShown(std::string_view name);
  // The same, and nothing covers its middle: a press there would reach it.
  static bool ButtonReachable(std::string_view name);

  // Writes the game's state into the trace.
  void Dump();

 private:
  template <class Change>
  bool OnClock(const char* what, Change change);

  // Stops the run when the picture last asked for could not be written: false, with error_.
  bool ScreenshotWritten();

  engine::Engine& engine_;
  const Options& options_;
  Trace& trace_;
  engine::FrameRenderer& renderer_;
  std::string error_;
  bool screenshotPending_ = false;
  int screenshotLine_ = 0;         // the script line of the picture asked for last
  std::string screenshotFailure_;  // why it could not be written
  std::optional<RunFiles> files_;  // what a screenshot must not write over, looked up at the first
};
