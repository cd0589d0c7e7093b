// DEPENDENCIES: emscripten's main loop on the browser's animation frame (requestAnimationFrame) and its clock (performance.now).
// LIMITATIONS: the browser paces the frames (no target frame rate of our own); a hidden tab gets no frames at all.
#include "platform/window/web/BrowserFrameLoop.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/window/GameWindow.h"

namespace engine {
namespace {

struct Loop {
  GameWindow* window = nullptr;
  Engine* engine = nullptr;
  std::function<void()> onQuit;
  double last = 0.0;  // milliseconds
};

Loop gLoop;

void Frame(void*) {
  Loop& loop = gLoop;
  const double now = emscripten_get_now();
  // The first frame, and one after a tab was hidden for long, counts as one frame at 60 Hz;
  // the engine clamps long frames itself.
  double seconds = loop.last > 0.0 ? (now - loop.last) / 1000.0 : 1.0 / GameWindow::kDefaultFrameRate;
  if (seconds <= 0.0) seconds = 1.0 / GameWindow::kDefaultFrameRate;
  loop.last = now;
  loop.window->RunFrame(*loop.engine, static_cast<float>(seconds));
  if (loop.engine->QuitRequested()) {
    emscripten_cancel_main_loop();
    if (loop.onQuit) loop.onQuit();
    return;
  }
  if (!loop.window->isOpen()) return;
  const double until = emscripten_get_now() + kArtSliceMilliseconds;
  while (emscripten_get_now() < until && loop.window->device().DrawQueuedArt()) {
  }
}

}  // namespace

void RunOnAnimationFrames(GameWindow& window, Engine& engine, std::function<void()> onQuit) {
  gLoop.window = &window;
  gLoop.engine = &engine;
  gLoop.onQuit = std::move(onQuit);
  // 0 frames a second: the browser's animation frame paces them. The last argument keeps this
  // call from returning, so the caller's objects stay alive.
  emscripten_set_main_loop_arg(Frame, nullptr, 0, 1);
  std::abort();  // not reached
}

}  // namespace engine
