// DEPENDENCIES: SDL2 video and events (SDL_Window, an SDL_Renderer on it), SDL2_image for the icon, Xlib for the window's real size on X11, and the SDL render device.
// LIMITATIONS: one window; no safe area from the desktop (only the override given in the options).
#pragma once
//
// The game's window and its frame loop. It owns the SDL window, its renderer and the render
// device drawn through it (hand device() to the FrameRenderer), and each frame it:
//   - opens game controllers as they are plugged in and closes them as they go (one pulled out
//     while focused pauses the engine and resumes it at once, so a round pauses until Resume);
//   - turns SDL's events into the engine's input (SdlInputTranslator), pauses the engine when
//     focus leaves the window and resumes it when focus returns (OnApplicationPause runs, and
//     onFocusChanged is told, so the caller can mute the sound), quits the engine when the
//     window is closed, on Ctrl+Q, or when QuitSignals reports a signal (quit hooks run and
//     preferences are flushed), toggles desktop fullscreen on F11 (where no window manager
//     grants it, the window covers the display itself, borderless), and has the device remake
//     its textures after a render reset;
//   - repeats the focus moves of a stick or d-pad held in one direction;
//   - fits the layout to the window's size (its shape, unless the options fix a logical size)
//     and tells the screen service that size (and the safe-area override);
//   - steps the engine with the real time since the last frame; the FrameRenderer's present
//     hook shows the frame;
//   - waits for the next frame: vsync where the driver gives it at a rate no faster than the
//     target, otherwise the frame limiter at Application::TargetFrameRate (60 when unset).
//
// The game fills the window: it lays out against a screen of the window's shape (LayoutScreenFor:
// the reference width on a tall window, the reference height on a wide one, bars of the
// backdrop's colour only past the shapes the art covers) and draws in the window's real pixels,
// on high-density displays at the full drawable resolution. It still opens portrait.
// Headless runs, tests and the driver do not use this class; they step the engine themselves.

#include <SDL.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/sdl/SdlRenderDevice.h"
#include "platform/window/FramePacer.h"
#include "platform/window/SdlInputTranslator.h"
#include "platform/window/WindowOptions.h"
#include "platform/window/WindowSettings.h"

namespace engine {

class Engine;
class Screen;

// Tells a player who started the game from a menu (where nobody reads standard error) why it
// did not open: a message box with `title` and `text`, shown until they close it, on the
// desktop's display. Shows nothing where SDL_VIDEODRIVER names a driver without windows (tests,
// the headless builds) or no display can be reached; the caller prints the line as well.
void ShowStartProblem(const std::string& title, const std::string& text);

class GameWindow {
 public:
  static constexpr int kDefaultFrameRate = 60;

  GameWindow() = default;
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Opens the window, its renderer and device. Returns an empty string on success, else why it
  // could not (bad options, no display to open it on, SDL's own error), to be printed after
  // "cannot open a window". Never waits for a display to appear. The game controllers and the
  // window's icon come after the first frame that runs, so the first picture does not wait.
  std::string Open(const WindowOptions& options);
  // Closes the window; the device and its textures go with it. Open may be called again.
  void Close();
  // Brings the window to the front (out of a minimised state too), as a second start of the
  // game asks; between frames, on the main thread.
  void Raise();
  bool isOpen() const { return window_ != nullptr; }
  // Shows a picture saved earlier (a PNG of exactly the window's size in real pixels, such as a
  // screenshot of the first frame a previous start drew) over the whole window and presents
  // it, before the game has loaded anything else. False, showing nothing, when the file is
  // missing, unreadable or of another size.
  bool ShowPicture(const std::string& pngFile);

  // The render device drawing into the window; only while open.
  SdlRenderDevice& device() { return *device_; }
  SDL_Window* sdlWindow() const { return window_; }

  // Runs frames until the engine quits; returns the program's exit code (0).
  int Run(Engine& engine);
  // One frame of Run without the wait: events, the screen service, then engine.Step(frameTime).
  void RunFrame(Engine& engine, float frameTime);
  // Handles every pending SDL event and feeds the screen service; RunFrame's first half.
  void PumpEvents(Engine& engine);

  // The window as it is now, to remember for the next start: its windowed size in points (the
  // one it goes back to, while fullscreen) and whether it is fullscreen.
  WindowSettings CurrentSettings() const;

  // Desktop fullscreen on and off (F11).
  void ToggleFullscreen();
  bool fullscreen() const;
  // Whether presenting waits for the display's refresh.
  bool vsync() const { return vsync_; }
  // The window's size in real pixels (larger than its size in points on high-density displays).
  Vec2 DrawableSize() const;
  // The screen the game lays out against now (it follows the window's shape by default).
  Vec2 LogicalSize() const { return device_ ? device_->OutputSize() : options_.logicalSize; }
  // How the window's mouse and touch positions map onto that screen.
  PointerMapping Pointers() const;
  // The frame rate the limiter paces to at the moment; 0 when vsync paces the frames.
  int LimiterRate(const Engine& engine) const;

  // Called when focus leaves the window (false) and returns (true), after the engine was
  // paused or resumed: the caller mutes and unmutes its sound here.
  std::function<void(bool focused)> onFocusChanged;
  // A page the browser hid (another tab, the phone's home screen) or covered (true), or showed
  // again (false): held and silent as when focus leaves, whatever the focus events say, since a
  // browser may hide a page without taking its focus. Focus counts as back when both are.
  void SetHidden(bool hidden, Engine& engine);
  // Called in every frame after the events were handled and just before the engine steps, with
  // the frame's time step: a trace numbers the frame here, a recording writes what the frame
  // will read. It must not step the engine or queue input.
  std::function<void(float frameTime)> onBeforeStep;
  // Called once a resize has settled with the device's new PixelScale, so the caller can
  // rasterise its art again at the new resolution (SpriteLibrary::Load on device()).
  std::function<void(float pixelScale)> onPixelScaleChanged;

  // The window size asked for, made smaller with its shape kept where it would not fit in
  // kUsableShare of the display's usable area (a 960 tall window on a 768 tall laptop screen
  // would lose its bottom). An empty area (unknown) changes nothing.
  static SDL_Point FitToUsableArea(int width, int height, const SDL_Rect& usable);
  static constexpr double kUsableShare = 0.95;

  // Frames a new pixel scale must hold before onPixelScaleChanged is called (a drag-resize
  // changes it every frame).
  static constexpr int kScaleSettleFrames = 15;
  // Frames a window manager has to grant desktop fullscreen before the window covers the
  // display by itself.
  static constexpr int kFullscreenCheckFrames = 30;

 private:
  // What the first frame need not wait for: the game controllers and the window's icon (its
  // picture rasterised). Done once, after the first frame that runs.
  void FinishOpening();
  void SetIcon(const std::string& file);
  void HandleWindowEvent(const SDL_WindowEvent& event, Engine& engine);
  void SetFocused(bool focused, Engine& engine);
  void FeedScreen(Engine& engine);
  void WatchPixelScale();
  void WatchFullscreen();
  void ReadRefreshRate();

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderDevice> device_;
  bool videoStarted_ = false;
  bool controllersStarted_ = false;
  bool openingLeft_ = false;                      // FinishOpening is still to come
  std::vector<SDL_GameController*> controllers_;  // open ones, hot-plugged
  bool vsync_ = false;
  bool vsyncPaces_ = false;            // false once vsync was seen not to hold the frame rate
  int refreshRate_ = 0;                // of the window's display, 0 when unknown
  bool focused_ = true;                // what the engine was told: windowFocused_ and not hidden_
  bool windowFocused_ = true;          // as SDL's focus events say
  bool hidden_ = false;                // as SetHidden says
  SDL_Point windowedSize_{};           // the last size in points while not fullscreen
  bool borderlessFullscreen_ = false;  // covering the display by itself (no window manager did)
  int fullscreenCheck_ = 0;            // frames left before checking that fullscreen was granted

  SdlInputTranslator translator_;
  FramePacer pacer_;

  const Screen* overriddenScreen_ = nullptr;  // the screen the safe-area override was given to
  float reportedScale_ = 0.0f;
  float pendingScale_ = 0.0f;
  int scaleSettle_ = 0;
};

}  // namespace engine
