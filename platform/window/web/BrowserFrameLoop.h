// DEPENDENCIES: emscripten's main loop on the browser's animation frame (requestAnimationFrame) and its clock (performance.now).
// LIMITATIONS: the browser paces the frames (no target frame rate of our own); a hidden tab gets no frames at all.
#pragma once
//
// The window's frame loop in a browser, where a loop of our own would never let the page
// draw: each animation frame reads the page's safe area if the page was resized or turned (the
// CSS insets over the picture, which takes the canvas's shape, reported through the window's
// screen service), runs
// one frame of the window (events, the screen service, the engine step with the time since the
// last frame), then draws pictures still queued for the
// rasteriser until its slice of the frame is used up, since the browser build has no thread to
// draw them on. After the first frame the page is told (Module.zuzodFirstFrame), so its loader
// makes way for the game. When the engine quits, the loop stops and `onQuit` runs once.

#include <functional>

namespace engine {

class Engine;
class GameWindow;

// Time left to the rasteriser after a frame, in milliseconds: a frame at 60 Hz has 16.7.
inline constexpr double kArtSliceMilliseconds = 6.0;

// Starts the loop and never returns to the caller: what the caller's frame holds (the window,
// the engine and everything they use) lives on for the frames. Call once.
[[noreturn]] void RunOnAnimationFrames(GameWindow& window, Engine& engine, std::function<void()> onQuit);

}  // namespace engine
