#pragma once
// A window run written down as a driver script (app/Script.h) that replays it headless, frame
// for frame: `zuzod --headless --script FILE` feeds the game the same saved values, the same
// input in the same frames, the same time steps and the same clock, tick and network readings,
// so it writes the same trace as the window run did. A bug seen in a window becomes a file
// anyone can replay.
//
// The machine's clock, tick count and network are read once at the start of each frame and
// answer with that reading for the whole frame; a reading the game took is written before the
// frame's time step, as the line that pins it in the replay's simulated devices (a reading
// nobody took needs no line, which keeps an hour of play to a few megabytes). The window run (app/Program.cpp) builds a Recorder before the engine takes the
// devices, calls Begin before the game starts, BeforeStep in every frame (GameWindow's
// onBeforeStep), OnPause when the focus changes and End once the game has quit. Input is seen
// as it is queued (the engine's InputListener).
//
// The file is written as the run goes: a frame's lines are complete once it has run, and are
// handed to the system then, so a run that crashes or is killed keeps every frame before the
// last one. Writing a frame allocates nothing.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Options.h"
#include "platform/device/Clock.h"
#include "platform/device/Network.h"
#include "platform/device/TickCount.h"
#include "platform/engine/Input.h"

namespace engine {
struct DeviceServices;
class Engine;
class GameWindow;
class Preferences;
}  // namespace engine

class Trace;

class Recorder final : public engine::InputListener {
 public:
  // Opens `file` for writing (truncated) and puts reading-per-frame wrappers around the clock,
  // tick count and network of `devices`, the machine's, before the engine takes them. error()
  // says why when the file cannot be opened; the wrappers are in place either way.
  Recorder(const std::filesystem::path& file, engine::DeviceServices& devices);
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Empty, or the one line to print: the file cannot be opened or written.
  const std::string& error() const { return error_; }

  // Writes the head of the file: the version and the options a replay needs, the saved values
  // the game starts with, the time zone and the readings the start-up will take. Call once
  // the store is open and before the game starts.
  void Begin(const Options& options, const engine::Preferences& prefs);
  // Listens to the engine's queued input from now until End.
  void Attach(engine::Engine& engine);
  // Takes this frame's readings and keeps its time step (as the engine will clamp it), written
  // once the frame has run. Called just before the engine steps, after the frame's events were
  // queued.
  void BeforeStep(float frameTime);
  // The window lost (true) or regained the focus, which pauses or resumes the engine at once.
  void OnPause(bool paused);
  void OnQueued(const engine::InputEvent& event) override;
  // The game has quit: the last line, then the file is closed and the input listener removed.
  void End();

  // The zone setting a simulated clock replays the machine's offsets with: the process's TZ, the
  // zone /etc/localtime names, or /etc/timezone, whichever gives the real clock's offsets around
  // `utcTicks`; else a fixed offset ("UTC-1" for an hour east of Greenwich).
  static std::string ReplayTimeZone(const engine::Clock& real, std::int64_t utcTicks);

 private:
  class LatchedClock;
  class LatchedTickCount;
  class LatchedNetwork;

  void Latch();
  // The readings the game took since they were last written, as the lines that pin them.
  void WriteReadings();
  // The frame that ran last: the readings it took, then its time step.
  void FlushFrame();
  void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));

  engine::Engine* engine_ = nullptr;
  std::FILE* file_ = nullptr;
  std::string error_;
  LatchedClock* clock_ = nullptr;
  LatchedTickCount* ticks_ = nullptr;
  LatchedNetwork* network_ = nullptr;
  bool lastReachable_ = true;
  bool framePending_ = false;
  float pendingStep_ = 0.0f;
};

// Wires a window run's trace and recording (null for none) into its window: before each step the
// trace takes the frame's number (as the headless driver numbers frames) and the recording
// writes the frame's lines; a change of focus is recorded before the window's own
// onFocusChanged runs. Set the window's onFocusChanged first; call once, before the frames.
void ConnectToWindow(engine::GameWindow& window, engine::Engine& engine, Trace& trace, Recorder* recorder);
