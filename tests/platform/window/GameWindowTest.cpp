// The game window under SDL's dummy video driver (set for every test by tests/CMakeLists.txt):
// events pushed into SDL's queue go through the window's renderer (which maps positions through
// the letterbox) and the window into the engine, as a player's would.

#include <SDL.h>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/system/WindowScreen.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/StandInServices.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/memory/MemoryPreferenceBackend.h"
#include "platform/window/GameWindow.h"
#include "platform/window/QuitSignals.h"

namespace {

using namespace engine;

// Records the application hooks it receives.
class AppHooks final : public Component {
 public:
  std::vector<bool> pauses;
  int quits = 0;
  int updates = 0;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  void OnApplicationQuit() override { ++quits; }
  void OnUpdate() override { ++updates; }
};

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class GameWindowTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  GameWindowTest() {
    SetStderrLogging(false);
    // The real screen service, next to simulated everything else.
    auto devices = std::make_unique<DeviceServices>(MakeSimulatedDeviceServices(1));
    auto screen = std::make_unique<WindowScreen>();
    devices->windowScreen = screen.get();
    devices->screen = std::move(screen);
    devices->simulated.screen = nullptr;
    engine.SetDeviceServices(std::move(devices));
    hooks = GameObject::Create("hooks")->AddComponent<AppHooks>();
  }
  ~GameWindowTest() override {
    window.Close();
    SetStderrLogging(true);
  }

  // A third of the logical screen, small enough for the dummy driver's 1024 x 768 display.
  static WindowOptions Small() {
    WindowOptions options;
    options.width = 360;
    options.height = 640;
    return options;
  }
  void OpenOrFail(const WindowOptions& options = Small()) {
    const std::string error = window.Open(options);
    ASSERT_EQ(error, "") << "the dummy video driver should open any window";
  }
  Uint32 WindowId() const { return SDL_GetWindowID(window.sdlWindow()); }
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void PushButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = WindowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = WindowId();
    e.key.keysym.sym = key;
    Push(e);
  }
  void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    e.window.event = what;
    Push(e);
  }
  const InputState& Frame() {
    window.RunFrame(engine, kFrame);
    return engine.input();
  }

  Engine engine{engine::MakeStandInServices()};
  AppHooks* hooks = nullptr;
  GameWindow window;
};

TEST_F(GameWindowTest, OpensAPortraitWindowLetterboxingTheLogicalScreen) {
  OpenOrFail();
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window.sdlWindow(), &w, &h);
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 640);
  const Uint32 flags = SDL_GetWindowFlags(window.sdlWindow());
  EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
  EXPECT_TRUE(flags & SDL_WINDOW_ALLOW_HIGHDPI);
  EXPECT_FALSE(window.fullscreen());
  // The game lays out against 1080 x 1920 whatever the window; art is drawn at a third here.
  EXPECT_EQ(window.device().OutputSize(), (Vec2{1080, 1920}));
  EXPECT_EQ(window.DrawableSize(), (Vec2{360, 640}));
  EXPECT_NEAR(window.device().PixelScale(), 1.0f / 3.0f, 1e-5f);

  // A second Open does not replace the open window.
  EXPECT_NE(window.Open({}), "");
  EXPECT_TRUE(window.isOpen());
  window.Close();
  EXPECT_FALSE(window.isOpen());

  // The usual 540 x 960 does not fit the dummy display's 768 rows: it shrinks, keeping its shape.
  OpenOrFail(WindowOptions{});
  SDL_GetWindowSize(window.sdlWindow(), &w, &h);
  EXPECT_LE(h, 0.95 * 768);
  EXPECT_GT(h, 0.9 * 768);
  EXPECT_NEAR(static_cast<double>(w) / h, 540.0 / 960.0, 0.005);
}

TEST(GameWindow, TheWindowShrinksToFitASmallDisplay) {
  struct Case {
    const char* name;
    SDL_Rect usable;
    SDL_Point expected;
  };
  const Case cases[] = {
      {"full HD desktop", {0, 0, 1920, 1040}, {540, 960}},
      {"laptop", {0, 0, 1366, 728}, {389, 691}},
      {"narrow portrait display", {0, 0, 500, 2000}, {474, 844}},
      {"unknown display", {0, 0, 0, 0}, {540, 960}},
  };
  for (const Case& c : cases) {
    const SDL_Point got = GameWindow::FitToUsableArea(540, 960, c.usable);
    EXPECT_EQ(got.x, c.expected.x) << c.name;
    EXPECT_EQ(got.y, c.expected.y) << c.name;
  }
}

TEST_F(GameWindowTest, ClicksTouchesAndKeysReachTheEngineInLogicalPixels) {
  OpenOrFail();
  PushButton(SDL_MOUSEBUTTONDOWN, 100, 200);  // window points; the logical screen is three times as big
  const InputState& down = Frame();
  EXPECT_TRUE(down.pointerDown);
  EXPECT_EQ(down.position, (Vec2{300, 600}));
  PushButton(SDL_MOUSEBUTTONUP, 100, 200);
  EXPECT_TRUE(Frame().pointerUp);

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.windowID = WindowId();
  finger.tfinger.fingerId = 1;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.75f;
  Push(finger);
  const InputState& touched = Frame();
  EXPECT_TRUE(touched.pointerDown);
  EXPECT_NEAR(touched.position.x, 270.0f, 1.0f);
  EXPECT_NEAR(touched.position.y, 1440.0f, 2.0f);
  finger.type = SDL_FINGERUP;
  Push(finger);
  EXPECT_TRUE(Frame().pointerUp);

  PushKey(SDL_KEYDOWN, SDLK_SPACE);
  const InputState& space = Frame();
  EXPECT_TRUE(space.ActionDown(InputAction::Submit));
  EXPECT_FALSE(space.pointerDown) << "keys are actions, not clicks";
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  const InputState& back = Frame();
  EXPECT_TRUE(back.backPressed);
  EXPECT_FALSE(back.pointerDown);
}

TEST_F(GameWindowTest, AWideWindowPutsBarsBesideThePicture) {
  OpenOrFail();
  // 720 x 640 points: the portrait picture is 360 wide in the middle, 180 of bar either side.
  SDL_SetWindowSize(window.sdlWindow(), 720, 640);
  Frame();
  EXPECT_NEAR(window.device().PixelScale(), 1.0f / 3.0f, 1e-5f);
  PushButton(SDL_MOUSEBUTTONDOWN, 180, 0);
  EXPECT_EQ(Frame().position, (Vec2{0, 0}));
  PushButton(SDL_MOUSEBUTTONUP, 360, 320);
  EXPECT_EQ(Frame().position, (Vec2{540, 960}));
  // A touch a quarter across the window is at the picture's left edge.
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.windowID = WindowId();
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.5f;
  Push(finger);
  const InputState& touched = Frame();
  EXPECT_NEAR(touched.position.x, 0.0f, 2.0f);
  EXPECT_NEAR(touched.position.y, 960.0f, 2.0f);
  finger.type = SDL_FINGERUP;
  Push(finger);
  Frame();
  // A click on a bar is still a tap, off the screen.
  PushButton(SDL_MOUSEBUTTONDOWN, 60, 320);
  const InputState& bar = Frame();
  EXPECT_TRUE(bar.pointerDown);
  EXPECT_LT(bar.position.x, 0.0f);
}

TEST_F(GameWindowTest, FocusLossPausesAndMutesUntilFocusReturns) {
  OpenOrFail();
  std::vector<bool> focus;
  window.onFocusChanged = [&](bool focused) {
    EXPECT_EQ(engine.Paused(), !focused) << "the engine is paused or resumed before the sound is told";
    focus.push_back(focused);
  };
  Frame();
  PushButton(SDL_MOUSEBUTTONDOWN, 10, 10);
  Frame();
  const double timeBefore = engine.time();
  const int updatesBefore = hooks->updates;

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  const InputState& lost = Frame();
  EXPECT_TRUE(engine.Paused());
  EXPECT_EQ(hooks->pauses, (std::vector<bool>{true}));
  EXPECT_EQ(focus, (std::vector<bool>{false}));
  EXPECT_TRUE(lost.pointerUp) << "a press held when focus left must not stay held";
  Frame();
  EXPECT_EQ(engine.time(), timeBefore);
  EXPECT_EQ(hooks->updates, updatesBefore);

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // no second pause
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frame();
  EXPECT_FALSE(engine.Paused());
  EXPECT_EQ(hooks->pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  EXPECT_GT(engine.time(), timeBefore);
}

TEST_F(GameWindowTest, ClosingTheWindowQuitsThroughTheEngine) {
  auto storage = std::make_shared<MemoryPreferenceStorage>();
  engine.SetPreferences(std::make_unique<Preferences>(std::make_unique<MemoryPreferenceBackend>(storage)));
  OpenOrFail();
  Frame();
  engine.prefs().SetInt("best", 7);  // outside a frame: only a flush stores it
  const auto frames = engine.frameCount();

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_EQ(window.Run(engine), 0);
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_EQ(hooks->quits, 1);
  EXPECT_EQ(engine.frameCount(), frames) << "no frame runs after the close";
  EXPECT_TRUE(storage->values.contains("best"));
}

// Quits from inside a frame, as the exit pop-up's "Yes" does.
class QuitInFrame final : public Component {
 public:
  void OnUpdate() override { Engine::Current().Quit(); }
};

TEST_F(GameWindowTest, AQuitInAFrameHidesTheWindowAsTheRunEndsWithTheStoreFlushed) {
  auto storage = std::make_shared<MemoryPreferenceStorage>();
  engine.SetPreferences(std::make_unique<Preferences>(std::make_unique<MemoryPreferenceBackend>(storage)));
  OpenOrFail();
  Frame();
  ASSERT_EQ(SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_HIDDEN, 0u);
  engine.prefs().SetInt("best", 7);
  GameObject::Create("exit")->AddComponent<QuitInFrame>();
  const auto frames = engine.frameCount();
  EXPECT_EQ(window.Run(engine), 0);
  EXPECT_EQ(engine.frameCount(), frames + 1) << "the frame of the press is the last";
  EXPECT_NE(SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_HIDDEN, 0u) << "the window stays up during teardown";
  EXPECT_TRUE(storage->values.contains("best"));
}

TEST_F(GameWindowTest, ASignalOnceFramesRunQuitsAsClosingTheWindowDoes) {
  auto storage = std::make_shared<MemoryPreferenceStorage>();
  engine.SetPreferences(std::make_unique<Preferences>(std::make_unique<MemoryPreferenceBackend>(storage)));
  QuitSignals signals;
  OpenOrFail();
  Frame();
  engine.prefs().SetInt("best", 7);  // outside a frame: only a flush stores it
  const auto frames = engine.frameCount();

  signals.StartFrames();
  ASSERT_EQ(raise(SIGTERM), 0);  // handled before raise returns
  EXPECT_TRUE(QuitSignals::Requested());
  EXPECT_EQ(window.Run(engine), 0);
  EXPECT_EQ(hooks->quits, 1);
  EXPECT_EQ(engine.frameCount(), frames) << "no frame runs after the signal";
  EXPECT_TRUE(storage->values.contains("best"));
}

TEST_F(GameWindowTest, F11TogglesDesktopFullscreen) {
  OpenOrFail();
  PushKey(SDL_KEYDOWN, SDLK_F11);
  const InputState& s = Frame();
  EXPECT_TRUE(window.fullscreen());
  EXPECT_FALSE(s.pointerDown);
  PushKey(SDL_KEYDOWN, SDLK_F11);
  Frame();
  EXPECT_FALSE(window.fullscreen());

  window.Close();
  WindowOptions options = Small();
  options.fullscreen = true;
  OpenOrFail(options);
  EXPECT_TRUE(window.fullscreen());
}

TEST_F(GameWindowTest, TheScreenServiceGetsTheLogicalSizeAndTheSafeAreaOverride) {
  WindowOptions options = Small();
  options.safeArea = PixelRect{0, 0, 1080, 1840};  // a notch of 80 px at the top
  OpenOrFail(options);
  Frame();
  const Screen& screen = *engine.devices().screen;
  EXPECT_EQ(screen.Width(), 1080);
  EXPECT_EQ(screen.Height(), 1920);
  EXPECT_EQ(screen.SafeArea(), (PixelRect{0, 0, 1080, 1840}));

  // Resizing the window changes nothing the layout sees; an override the game sets later stays.
  SDL_SetWindowSize(window.sdlWindow(), 700, 700);
  engine.devices().screen->SetSafeAreaOverride(PixelRect{0, 100, 1080, 1700});
  Frame();
  EXPECT_EQ(screen.Width(), 1080);
  EXPECT_EQ(screen.SafeArea(), (PixelRect{0, 100, 1080, 1700}));
}

TEST_F(GameWindowTest, RenderResetsReachTheDeviceAndANewScaleIsReportedOnceSettled) {
  OpenOrFail();
  ASSERT_NE(window.device().TextTexture("Zz", 24), nullptr);
  const std::size_t resident = window.device().residentTextCount();
  ASSERT_GT(resident, 0u);
  SDL_Event reset{};
  reset.type = SDL_RENDER_TARGETS_RESET;
  Push(reset);
  Frame();
  EXPECT_EQ(window.device().residentTextCount(), 0u) << "the window did not pass the reset to the device";

  std::vector<float> scales;
  window.onPixelScaleChanged = [&](float s) { scales.push_back(s); };
  SDL_SetWindowSize(window.sdlWindow(), 720, 1280);
  for (int i = 1; i < GameWindow::kScaleSettleFrames; ++i) Frame();
  EXPECT_TRUE(scales.empty()) << "called while the resize may still be going on";
  Frame();
  ASSERT_EQ(scales.size(), 1u);
  EXPECT_NEAR(scales[0], 2.0f / 3.0f, 1e-5f);
  for (int i = 0; i < 2 * GameWindow::kScaleSettleFrames; ++i) Frame();
  EXPECT_EQ(scales.size(), 1u);
}

TEST_F(GameWindowTest, WithoutADisplayOpenSaysSoAtOnce) {
  {
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    ScopedEnv x("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    const std::string error = window.Open(Small());
    EXPECT_EQ(error, "no display to open it on: neither DISPLAY nor WAYLAND_DISPLAY is set");
    EXPECT_FALSE(window.isOpen());
  }
  {
    ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
    const std::string error = window.Open(Small());
    EXPECT_EQ(error.rfind("SDL video does not start: ", 0), 0u) << error;
    EXPECT_FALSE(window.isOpen());
  }
  OpenOrFail();  // nothing was left half-open
}

TEST(WindowOptions, BadOptionsNameTheFieldAndTheRule) {
  struct Case {
    const char* name;
    void (*change)(WindowOptions&);
    const char* expected;  // "" when the options are sound
  };
  const Case cases[] = {
      {"defaults", [](WindowOptions&) {}, ""},
      {"zero width", [](WindowOptions& o) { o.width = 0; }, "window options: width 0 must be more than 0"},
      {"huge height", [](WindowOptions& o) { o.height = 20000; }, "window options: height 20000 must be at most 16384"},
      {"fractional logical size", [](WindowOptions& o) { o.logicalSize.x = 1080.5f; },
       "window options: logicalSize.x 1080.500000 must be a whole number of pixels"},
      {"safe area inside",
       [](WindowOptions& o) {
         o.safeArea = PixelRect{0, 0, 1080, 1840};
       },
       ""},
      {"safe area past the top",
       [](WindowOptions& o) {
         o.safeArea = PixelRect{0, 100, 1080, 1840};
       },
       "window options: safeArea 0,100,1080,1840 must lie inside the logical screen 1080x1920"},
  };
  for (const Case& c : cases) {
    WindowOptions o;
    c.change(o);
    EXPECT_EQ(CheckWindowOptions(o), c.expected) << c.name;
  }
  GameWindow window;
  WindowOptions bad;
  bad.width = -3;
  EXPECT_EQ(window.Open(bad), "window options: width -3 must be more than 0");
}

}  // namespace
