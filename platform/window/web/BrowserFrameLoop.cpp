// DEPENDENCIES: emscripten's main loop on the browser's animation frame (requestAnimationFrame) and its clock (performance.now).
// LIMITATIONS: the browser paces the frames (no target frame rate of our own); a hidden tab gets no frames at all.
#include "platform/window/web/BrowserFrameLoop.h"

#include <cstdlib>
#include <emscripten/emscripten.h>
#include <utility>

#include "platform/device/DeviceServices.h"
#include "platform/device/system/WindowScreen.h"
#include "platform/engine/Engine.h"
#include "platform/window/GameWindow.h"
#include "platform/window/Letterbox.h"

// The canvas's size and the page's insets (app/web/index.html lays #safe-area out on
// env(safe-area-inset-*)) in CSS pixels, read only after the page was resized or turned, or when
// `again` asks: 0 when nothing changed since the last call.
// clang-format off
EM_JS(int, zuzod_page_insets, (double* out, int again), {
  if (Module['zuzodInsetsRead'] && !again) return 0;
  Module['zuzodInsetsRead'] = true;
  if (!Module['zuzodInsetsWatched']) {
    Module['zuzodInsetsWatched'] = true;
    var again = function() { Module['zuzodInsetsRead'] = false; };
    window.addEventListener('resize', again);
    window.addEventListener('orientationchange', again);
  }
  var canvas = Module['canvas'];
  var marker = document.getElementById('safe-area');
  if (!canvas || !marker) return 0;
  var box = canvas.getBoundingClientRect();
  var safe = marker.getBoundingClientRect();
  var values = [box.width, box.height, safe.top - box.top, box.right - safe.right, box.bottom - safe.bottom,
                safe.left - box.left];
  for (var i = 0; i < 6; ++i) HEAPF64[(out >> 3) + i] = values[i];
  return 1;
});

// Tells the page the game has drawn its first picture, so its loader can go.
EM_JS(void, zuzod_page_first_frame, (), {
  if (Module['zuzodFirstFrame']) Module['zuzodFirstFrame']();
});
// clang-format on

namespace engine {
namespace {

struct Loop {
  GameWindow* window = nullptr;
  Engine* engine = nullptr;
  std::function<void()> onQuit;
  double last = 0.0;   // milliseconds
  bool drawn = false;  // the page was told of the first frame
  Vec2 layout{};       // the layout the safe area was last worked out for
};

Loop gLoop;

void ReadSafeArea(Loop& loop) {
  // The layout follows the canvas: a new shape needs the insets worked out over it again.
  loop.window->device().FitToOutput();
  const Vec2 layout = loop.window->LogicalSize();
  double v[6];
  if (!zuzod_page_insets(v, layout != loop.layout)) return;
  WindowScreen* screen = loop.engine->devices().windowScreen;
  if (!screen) return;
  loop.layout = layout;
  screen->SetReportedSafeArea(
      LetterboxSafeArea({static_cast<float>(v[0]), static_cast<float>(v[1])}, {v[2], v[3], v[4], v[5]}, layout));
}

void Frame(void*) {
  Loop& loop = gLoop;
  const double now = emscripten_get_now();
  // The first frame, and one after a tab was hidden for long, counts as one frame at 60 Hz;
  // the engine clamps long frames itself.
  double seconds = loop.last > 0.0 ? (now - loop.last) / 1000.0 : 1.0 / GameWindow::kDefaultFrameRate;
  if (seconds <= 0.0) seconds = 1.0 / GameWindow::kDefaultFrameRate;
  loop.last = now;
  ReadSafeArea(loop);
  loop.window->RunFrame(*loop.engine, static_cast<float>(seconds));
  if (loop.engine->QuitRequested()) {
    emscripten_cancel_main_loop();
    if (loop.onQuit) loop.onQuit();
    return;
  }
  if (!loop.window->isOpen()) return;
  if (!loop.drawn) {
    loop.drawn = true;
    zuzod_page_first_frame();
  }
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
