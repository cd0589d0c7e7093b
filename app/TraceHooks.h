#pragma once
// Connects a trace (app/Trace.h) to what the running game tells: scene loads, phase changes,
// log lines, preference writes, sounds, analytics events, advertisements and reminders. The window run (with --trace) and
// the headless run share it, so a recording of a window run and its headless replay write
// their records the same way. Listens from construction until it goes.

#include "app/Startup.h"
#include "app/Trace.h"
#include "core/GameState.h"
#include "platform/engine/Event.h"

namespace engine {
class Engine;
}  // namespace engine

class TraceHooks {
 public:
  TraceHooks(engine::Engine& engine, GameRuntime& game, Trace& trace);
  ~TraceHooks();
  TraceHooks(const TraceHooks&) = delete;
  TraceHooks& operator=(const TraceHooks&) = delete;

 private:
  engine::Engine& engine_;
  GameRuntime& game_;
  engine::ScopedConnection<GameState> phases_;
  int sounds_ = -1;
  int sink_ = -1;
};
