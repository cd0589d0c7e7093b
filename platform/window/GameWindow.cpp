// DEPENDENCIES: SDL2 video and events (SDL_Window, an SDL_Renderer on it), SDL2_image for the icon, Xlib for the window's real size on X11, and the SDL render device.
// LIMITATIONS: one window; no safe area from the desktop (only the override given in the options).

#include "platform/window/GameWindow.h"

#include <SDL_image.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "platform/base/Log.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/system/WindowScreen.h"
#include "platform/engine/Engine.h"
#include "platform/window/QuitSignals.h"
#include "platform/window/ServerWindowSize.h"

namespace engine {
namespace {

bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Why no window can be opened before SDL is asked to try, or empty. Without a display server
// SDL would fall back to drawing on the console, which is never what a player wants.
std::string MissingDisplay() {
#if defined(__linux__) || defined(__FreeBSD__)
  if (!Set("SDL_VIDEODRIVER") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY"))
    return "no display to open it on: neither DISPLAY nor WAYLAND_DISPLAY is set";
#endif
  return {};
}

// Starts SDL's video on a driver that shows a window, or says which display could not be
// opened. Left to itself SDL falls back to its offscreen driver when the display set cannot be
// reached, and the game would run unseen. A driver the player (or a test) names in
// SDL_VIDEODRIVER is used as named.
std::string StartVideo() {
  if (Set("SDL_VIDEODRIVER")) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("SDL video does not start: ") + SDL_GetError();
    return {};
  }
  std::string failures;
  const struct {
    const char* variable;
    const char* driver;
  } displays[] = {{"WAYLAND_DISPLAY", "wayland"}, {"DISPLAY", "x11"}};
  for (const auto& display : displays) {
    if (!Set(display.variable)) continue;
    // Over an empty SDL_VIDEODRIVER too, which would leave SDL its own order.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, display.driver, SDL_HINT_OVERRIDE);
    const int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (rc == 0) return {};
    if (!failures.empty()) failures += ", nor ";
    failures += "the display " + QuoteForLog(std::getenv(display.variable), 160) + " (" + display.variable +
                ") cannot be opened: " + SDL_GetError();
  }
  return failures;
}

double Seconds(Uint64 counter) {
  return static_cast<double>(counter) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

void ShowStartProblem(const std::string& title, const std::string& text) {
  if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver != nullptr && *driver != '\0') {
    const std::string_view name(driver);
    if (name != "x11" && name != "wayland" && name != "kmsdrm") return;
  }
  if (!MissingDisplay().empty()) return;
  // On the driver a window would use: without one SDL tries helper programs that may be absent.
  if (const std::string error = StartVideo(); !error.empty()) {
    Log("window: no message box (" + error + ")");
    return;
  }
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) != 0)
    Log(std::string("window: no message box (") + SDL_GetError() + ")");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

GameWindow::~GameWindow() { Close(); }

void GameWindow::Raise() {
  if (!window_) return;
  SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
}

std::string GameWindow::Open(const WindowOptions& options) {
  if (window_) return "this window is open already";
  if (std::string bad = CheckWindowOptions(options); !bad.empty()) return bad;
  if (std::string none = MissingDisplay(); !none.empty()) return none;
  if (!options.appId.empty()) {
    // SDL 2.26 reads these from the environment when the window is made; one the player set
    // stays.
    setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
  }
  if (std::string error = StartVideo(); !error.empty()) return error;
  videoStarted_ = true;
  options_ = options;

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
  const SDL_Point size = FitToUsableArea(options.width, options.height, usable);
  window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
  if (!window_) {
    std::string error = std::string("SDL cannot make the window: ") + SDL_GetError();
    Close();
    return error;
  }
  // Should SDL's software renderer draw the window (SDL_RENDER_DRIVER=software, or no GPU), its
  // frame goes to the display through the window's own surface (MIT-SHM on X11) rather than
  // through a second, OpenGL renderer that uploads it as a texture each frame: where software
  // drawing is what there is, that OpenGL is software too. A setting in the environment wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Vsync where the driver has it; a renderer without it is still a renderer.
  if (options.vsync) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    std::string error = std::string("SDL cannot draw into the window: ") + SDL_GetError();
    Close();
    return error;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  vsyncPaces_ = vsync_;
  openingLeft_ = true;
  device_ = std::make_unique<SdlRenderDevice>(renderer_, options.logicalSize);
  if (options.logicalSize.x <= 0.0f || options.logicalSize.y <= 0.0f) device_->FollowOutputShape();
  ReadRefreshRate();
  reportedScale_ = device_->PixelScale();
  focused_ = true;
  windowedSize_ = size;
  borderlessFullscreen_ = false;
  fullscreenCheck_ = options.fullscreen ? kFullscreenCheckFrames : 0;
  translator_ = SdlInputTranslator{};
  pacer_.Reset();
  overriddenScreen_ = nullptr;
  Log(std::string("window: ") + std::to_string(size.x) + "x" + std::to_string(size.y) + ", renderer " + info.name +
      (vsync_ ? " with vsync" : ", frames paced by the limiter"));
  return {};
}

bool GameWindow::ShowPicture(const std::string& pngFile) {
  if (!renderer_) return false;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
  SDL_Surface* picture = IMG_Load(pngFile.c_str());
  if (!picture) return false;
  bool shown = false;
  if (picture->w == w && picture->h == h) {
    if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, picture)) {
      SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer_);
      SDL_DestroyTexture(texture);
      shown = true;
    }
  }
  SDL_FreeSurface(picture);
  return shown;
}

void GameWindow::FinishOpening() {
  openingLeft_ = false;
  // Game controllers are welcome but not needed: without the subsystem the keyboard still plays.
  // SDL announces the controllers plugged in already, so they are opened at the next events.
  controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!controllersStarted_) LogWarning(std::string("window: no game controller support (") + SDL_GetError() + ")");
  if (!options_.iconFile.empty()) SetIcon(options_.iconFile);
}

void GameWindow::SetIcon(const std::string& file) {
  constexpr int kIconSize = 128;
  SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
  SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, kIconSize, kIconSize) : nullptr;
  if (in && !icon) {
    SDL_RWseek(in, 0, RW_SEEK_SET);  // not an SVG: any picture SDL2_image reads
    icon = IMG_Load_RW(in, 0);
  }
  if (in) SDL_RWclose(in);
  if (!icon) {
    LogWarning("window: the icon " + file + " cannot be read (" + IMG_GetError() + ")");
    return;
  }
  // The window manager gets it as _NET_WM_ICON on X11.
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

SDL_Point GameWindow::FitToUsableArea(int width, int height, const SDL_Rect& usable) {
  if (usable.w <= 0 || usable.h <= 0) return {width, height};
  const double room =
      kUsableShare * std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
  if (room >= 1.0) return {width, height};
  return {std::max(1, static_cast<int>(width * room)), std::max(1, static_cast<int>(height * room))};
}

void GameWindow::Close() {
  openingLeft_ = false;
  device_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  for (SDL_GameController* controller : controllers_) SDL_GameControllerClose(controller);
  controllers_.clear();
  if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  controllersStarted_ = false;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
}

// ---------------------------------------------------------------- frames

int GameWindow::Run(Engine& engine) {
  float frameTime = 1.0f / static_cast<float>(kDefaultFrameRate);
  Uint64 last = SDL_GetPerformanceCounter();
  int vsyncFrames = 0;  // frames in a row that vsync paced, and when the first of them ended
  double vsyncSince = 0.0;
  while (!engine.QuitRequested()) {
    RunFrame(engine, frameTime);
    if (engine.QuitRequested()) break;  // no wait for a frame that will not come
    const int rate = LimiterRate(engine);
    pacer_.SetTargetFrameRate(rate);
    const double wait = pacer_.WaitAfterFrame(Seconds(SDL_GetPerformanceCounter()));
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    const Uint64 now = SDL_GetPerformanceCounter();
    frameTime = static_cast<float>(Seconds(now - last));
    last = now;

    // Some drivers report vsync and present at once; two seconds of frames far faster than the
    // target hand the pacing to the limiter for the rest of the run.
    if (rate != 0) {
      vsyncFrames = 0;
    } else if (vsyncFrames++ == 0) {
      vsyncSince = Seconds(now);
    } else if (vsyncFrames > 2 * kDefaultFrameRate) {
      const double measured = (vsyncFrames - 1) / (Seconds(now) - vsyncSince);
      const int target = engine.targetFrameRate() > 0 ? engine.targetFrameRate() : kDefaultFrameRate;
      if (measured > 1.3 * target) {
        vsyncPaces_ = false;
        LogWarning("window: vsync does not hold the frame rate (" + std::to_string(static_cast<int>(measured)) +
                   " fps); the frame limiter paces frames instead");
      }
      vsyncFrames = 0;
    }
  }
  // The quit has stored everything (the engine flushed the preferences); the window goes at
  // once, before the slower teardown behind it (the sound device can take seconds to close).
  if (window_) SDL_HideWindow(window_);
  return 0;
}

void GameWindow::RunFrame(Engine& engine, float frameTime) {
  PumpEvents(engine);
  // A stick or d-pad held in a direction moves the focus again, as a held arrow key does.
  translator_.Repeat(frameTime, engine.input());
  // A close in this poll ends the loop before another frame is drawn.
  if (!engine.QuitRequested()) {
    if (onBeforeStep) onBeforeStep(frameTime);
    engine.Step(frameTime);
  }
  if (openingLeft_ && window_) FinishOpening();
}

int GameWindow::LimiterRate(const Engine& engine) const {
  const int target = engine.targetFrameRate() > 0 ? engine.targetFrameRate() : kDefaultFrameRate;
  // Vsync paces well when the display is not faster than the target; a 144 Hz display with
  // vsync still needs the limiter to hold 60.
  // A minimised window presents without waiting, so the limiter takes over then too.
  const bool shown = window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
  if (vsync_ && vsyncPaces_ && shown && refreshRate_ > 0 && refreshRate_ <= target + 1) return 0;
  return target;
}

void GameWindow::PumpEvents(Engine& engine) {
  if (!window_) return;
  // SIGTERM and its kind quit as the close button does (QuitSignals.h).
  if (QuitSignals::Requested()) engine.Quit();
  InputState& input = engine.input();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (device_->HandleEvent(event)) continue;  // render resets: textures are remade when drawn
    switch (event.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        engine.Quit();
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window, engine);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetFocused(false, engine);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetFocused(true, engine);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // Plugged in now, or there at start (SDL announces those too).
        if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
          controllers_.push_back(controller);
          const char* name = SDL_GameControllerName(controller);
          Log(std::string("window: game controller ") + (name ? name : "(unnamed)"));
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED: {
        const auto closed = std::erase_if(controllers_, [&](SDL_GameController* controller) {
          if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) != event.cdevice.which) return false;
          SDL_GameControllerClose(controller);
          return true;
        });
        // A controller pulled out (or out of battery) in a round leaves the player without
        // their hands on anything: the round pauses as it does when focus leaves, and stays
        // paused until Resume.
        if (closed > 0) {
          translator_.ReleaseController();
          if (focused_) {
            engine.SetPaused(true);
            engine.SetPaused(false);
          }
        }
        break;
      }
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11) {
          if (!event.key.repeat) ToggleFullscreen();
          break;
        }
#ifndef __EMSCRIPTEN__
        // Ctrl+Q quits as closing the window does, as desktop programs do (a browser keeps the
        // key for itself).
        if (event.key.keysym.sym == SDLK_q && (event.key.keysym.mod & KMOD_CTRL) != 0) {
          engine.Quit();
          break;
        }
#endif
        translator_.Translate(event, Pointers(), input);
        break;
      default:
        translator_.Translate(event, Pointers(), input);
        break;
    }
  }
  FeedScreen(engine);
  WatchFullscreen();
  WatchPixelScale();
}

void GameWindow::WatchFullscreen() {
  if (fullscreenCheck_ == 0 || --fullscreenCheck_ > 0) return;
  // Desktop fullscreen is the window manager's to grant; without one (a bare X server) the
  // window stays as it was, so it covers the display itself, borderless.
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return;
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != SDL_WINDOW_FULLSCREEN_DESKTOP) return;
  // SDL takes the display's size for the window's once it asked; the X server says what it is.
  SDL_Point size{};
  if (!ServerWindowSize(window_, size) || (size.x == display.w && size.y == display.h)) return;
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
  borderlessFullscreen_ = true;
  Log("window: the desktop did not make the window fullscreen; it covers the display itself");
}

void GameWindow::HandleWindowEvent(const SDL_WindowEvent& event, Engine& engine) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      windowFocused_ = false;
      SetFocused(false, engine);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      windowFocused_ = true;
      SetFocused(!hidden_, engine);
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
    case SDL_WINDOWEVENT_MOVED:
      ReadRefreshRate();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The device fits the layout to the new size before the frame (FeedScreen); the windowed
      // size is kept to remember.
      if (!fullscreen()) SDL_GetWindowSize(window_, &windowedSize_.x, &windowedSize_.y);
      break;
    default:
      break;
  }
}

void GameWindow::SetHidden(bool hidden, Engine& engine) {
  hidden_ = hidden;
  SetFocused(windowFocused_ && !hidden_, engine);
}

void GameWindow::SetFocused(bool focused, Engine& engine) {
  if (focused == focused_) return;
  focused_ = focused;
  if (!focused) translator_.ReleaseAll(engine.input());
  engine.SetPaused(!focused);
  if (onFocusChanged) onFocusChanged(focused);
}

void GameWindow::FeedScreen(Engine& engine) {
  DeviceServices& devices = engine.devices();
  // A resize takes effect here, before anything of the frame is laid out.
  device_->FitToOutput();
  const Vec2 layout = device_->OutputSize();
  if (devices.windowScreen)
    devices.windowScreen->SetPixelSize(static_cast<int>(std::lround(layout.x)),
                                       static_cast<int>(std::lround(layout.y)));
  // The override is handed over once per screen, so a later change by the game stands.
  if (options_.safeArea && devices.screen && devices.screen.get() != overriddenScreen_) {
    devices.screen->SetSafeAreaOverride(options_.safeArea);
    overriddenScreen_ = devices.screen.get();
  }
}

void GameWindow::WatchPixelScale() {
  const float scale = device_->PixelScale();
  if (std::fabs(scale - reportedScale_) <= 0.01f * reportedScale_) {
    scaleSettle_ = 0;
    return;
  }
  if (std::fabs(scale - pendingScale_) > 0.01f * scale) {
    pendingScale_ = scale;
    scaleSettle_ = kScaleSettleFrames;
  }
  if (--scaleSettle_ > 0) return;
  reportedScale_ = scale;
  if (onPixelScaleChanged) onPixelScaleChanged(scale);
}

void GameWindow::ReadRefreshRate() {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  refreshRate_ = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
}

// ---------------------------------------------------------------- fullscreen

void GameWindow::ToggleFullscreen() {
  if (!window_) return;
  if (borderlessFullscreen_) {
    borderlessFullscreen_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return;
  }
  const bool on = !fullscreen();
  fullscreenCheck_ = on ? kFullscreenCheckFrames : 0;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    LogWarning(std::string("window: cannot ") + (on ? "enter" : "leave") + " fullscreen (" + SDL_GetError() + ")");
}

WindowSettings GameWindow::CurrentSettings() const {
  WindowSettings settings;
  SDL_Point size = windowedSize_;
  if (window_ && !fullscreen()) SDL_GetWindowSize(window_, &size.x, &size.y);
  if (size.x > 0 && size.y > 0) {
    settings.width = size.x;
    settings.height = size.y;
  }
  settings.fullscreen = fullscreen();
  return settings;
}

bool GameWindow::fullscreen() const {
  if (borderlessFullscreen_) return window_ != nullptr;
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

PointerMapping GameWindow::Pointers() const {
  PointerMapping map;
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const Vec2 drawable = DrawableSize();
  if (w <= 0 || h <= 0 || drawable.x <= 0.0f || drawable.y <= 0.0f) return PointerMapping::Identity(LogicalSize());
  map.windowPoints = {static_cast<float>(w), static_cast<float>(h)};
  map.pixelsPerPoint = {drawable.x / map.windowPoints.x, drawable.y / map.windowPoints.y};
  map.offset = device_->PictureOffset();
  map.scale = device_->PixelScale();
  return map;
}

Vec2 GameWindow::DrawableSize() const {
  int w = 0;
  int h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
