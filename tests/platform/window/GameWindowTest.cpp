// The game window under SDL's dummy video driver (set for every test by tests/CMakeLists.txt):
// events pushed into SDL's queue go through the window (which maps positions onto the layout of
// the window's shape) into the engine, as a player's would.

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
  // One entry is added per call, in order, so a repeated pause shows: two losses of focus that
  // both paused would leave {true, true} instead of {true}.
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
  // A null value removes the variable instead of setting it. The name is kept as a bare pointer,
  // so it must outlive the object, as the string literals passed here do.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string because the pointer getenv returns may stop being
    // valid once setenv or unsetenv changes the environment.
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
  // Empty means the variable did not exist before, which is not the same as existing with an empty
  // value: the destructor then unsets it instead of setting it.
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
    // The plain pointer has to be taken before the move below empties the unique_ptr. Both members
    // then refer to the same object, and only devices->screen owns it.
    devices->windowScreen = screen.get();
    devices->screen = std::move(screen);
    devices->simulated.screen = nullptr;
    engine.SetDeviceServices(std::move(devices));
    hooks = GameObject::Create("hooks")->AddComponent<AppHooks>();
  }
  ~GameWindowTest() override {
    // Closing here, before logging is switched back on, keeps anything logged during the close off
    // stderr; the window member's own destructor would run too late for that.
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
  // A fatal assertion in a helper returns from the helper only, so after a failed open the test
  // body still goes on to its next line.
  void OpenOrFail(const WindowOptions& options = Small()) {
    const std::string error = window.Open(options);
    ASSERT_EQ(error, "") << "the dummy video driver should open any window";
  }
  // Asked for on every call and not stored, since some tests close the window and open another,
  // which has its own id.
  Uint32 WindowId() const { return SDL_GetWindowID(window.sdlWindow()); }
  // SDL copies the event into its queue, so the local one may go away afterwards. The result is 1
  // only when the event was queued; 0 means a filter dropped it and a negative value is an error.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // x and y are in window points, as SDL reports a real mouse. The window id matters because the
  // renderer maps positions only for events of its own window.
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
  // All window events share one SDL type; `what` is the SDL_WINDOWEVENT_ value that tells focus,
  // size and the others apart.
  void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    e.window.event = what;
    Push(e);
  }
  // Returns the engine's live input state, not a copy. A later call changes what an earlier
  // reference shows, so check the result of one frame before running the next.
  const InputState& Frame() {
    window.RunFrame(engine, kFrame);
    return engine.input();
  }

  Engine engine{engine::MakeStandInServices()};
  AppHooks* hooks = nullptr;
  GameWindow window;
};

TEST_F(GameWindowTest, OpensAPortraitWindowOnTheReferenceScreen) {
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
  // A 9:16 window lays out the 1080 x 1920 reference; art is drawn at a third here.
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
  // The sizes agree with a limit of 95% of the usable area. 95% of 1040 rows is 988, so 960 fits
  // unchanged. For the laptop it is 691.6 rows, a scale of about 0.72, which gives 389 x 691 with
  // fractions dropped. The narrow display is limited by its width instead, and an area of zero
  // leaves the size alone.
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
  // SDL gives touches as fractions of the window, not points. With no bars here, 0.25 of 1080 is
  // 270 and 0.75 of 1920 is 1440.
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.75f;
  Push(finger);
  const InputState& touched = Frame();
  EXPECT_TRUE(touched.pointerDown);
  EXPECT_NEAR(touched.position.x, 270.0f, 1.0f);
  EXPECT_NEAR(touched.position.y, 1440.0f, 2.0f);
  // Reusing the event keeps the finger id, so the release belongs to the finger that made the
  // press.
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

// The game fills a window of any shape: the layout takes the window's shape up to the widest the
// art covers, and clicks and touches land on it wherever its picture lies in the window.
TEST_F(GameWindowTest, AResizedWindowFillsWithTheGameAtItsShape) {
  struct Case {
    const char* why;
    int w, h;      // the window, in points (one real pixel each under the dummy driver)
    Vec2 layout;   // what the game lays out against
    float scale;   // real pixels per layout pixel
    int barWidth;  // of each bar beside the picture
  };
  const Case cases[] = {
      {"the reference phone", 360, 640, {1080, 1920}, 1.0f / 3.0f, 0},
      {"a tall phone shows more height", 360, 800, {1080, 2400}, 1.0f / 3.0f, 0},
      {"a tablet shows more width", 480, 640, {1440, 1920}, 1.0f / 3.0f, 0},
      {"a landscape window: the widest shape, bars beside", 720, 640, {1440, 1920}, 1.0f / 3.0f, 120},
  };
  OpenOrFail();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SDL_SetWindowSize(window.sdlWindow(), c.w, c.h);
    Frame();
    EXPECT_EQ(window.device().OutputSize(), c.layout);
    EXPECT_EQ(engine.devices().screen->Width(), static_cast<int>(c.layout.x));
    EXPECT_NEAR(window.device().PixelScale(), c.scale, 1e-5f);
    PushButton(SDL_MOUSEBUTTONDOWN, c.barWidth, 0);
    EXPECT_EQ(Frame().position, (Vec2{0, 0}));
    PushButton(SDL_MOUSEBUTTONUP, c.w / 2, c.h / 2);
    EXPECT_EQ(Frame().position, c.layout * 0.5f);
    // A touch at the picture's left edge, half way down.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.windowID = WindowId();
    finger.tfinger.x = static_cast<float>(c.barWidth) / static_cast<float>(c.w);
    finger.tfinger.y = 0.5f;
    Push(finger);
    const InputState& touched = Frame();
    EXPECT_NEAR(touched.position.x, 0.0f, 2.0f);
    EXPECT_NEAR(touched.position.y, c.layout.y * 0.5f, 2.0f);
    finger.type = SDL_FINGERUP;
    Push(finger);
    Frame();
  }
  // A click on a bar is still a tap, off the screen.
  PushButton(SDL_MOUSEBUTTONDOWN, 60, 320);
  const InputState& bar = Frame();
  EXPECT_TRUE(bar.pointerDown);
  EXPECT_LT(bar.position.x, 0.0f);
  PushButton(SDL_MOUSEBUTTONUP, 60, 320);
  Frame();
}

TEST_F(GameWindowTest, FocusLossPausesAndMutesUntilFocusReturns) {
  OpenOrFail();
  std::vector<bool> focus;
  window.onFocusChanged = [&](bool focused) {
    EXPECT_EQ(engine.Paused(), !focused) << "the engine is paused or resumed before the sound is told";
    focus.push_back(focused);
  };
  Frame();
  // Pressed and deliberately not released, so the loss of focus below has a hold to end.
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
  // Frames still run while the engine is paused, but they neither advance its time nor update
  // components.
  EXPECT_EQ(engine.time(), timeBefore);
  EXPECT_EQ(hooks->updates, updatesBefore);

  // Both events are handled in the same frame. The repeated loss finds the engine already paused
  // and adds nothing, so the hooks see {true, false} and not {true, true, false}.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // no second pause
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frame();
  EXPECT_FALSE(engine.Paused());
  EXPECT_EQ(hooks->pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  EXPECT_GT(engine.time(), timeBefore);
}

TEST_F(GameWindowTest, ClosingTheWindowQuitsThroughTheEngine) {
  // The test keeps its own share of the storage next to the backend's, so it can look at what was
  // really stored and not at what the preferences hold in memory.
  auto storage = std::make_shared<MemoryPreferenceStorage>();
  engine.SetPreferences(std::make_unique<Preferences>(std::make_unique<MemoryPreferenceBackend>(storage)));
  OpenOrFail();
  Frame();
  engine.prefs().SetInt("best", 7);  // outside a frame: only a flush stores it
  const auto frames = engine.frameCount();

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // The quit is already in the queue when Run starts, so Run must notice it before its first frame
  // for the frame count to stay the same.
  Push(quit);
  EXPECT_EQ(window.Run(engine), 0);
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_EQ(hooks->quits, 1);
  EXPECT_EQ(engine.frameCount(), frames) << "no frame runs after the close";
  EXPECT_TRUE(storage->values.contains("best"));
}

TEST_F(GameWindowTest, CtrlQQuitsAsClosingTheWindowDoesAndQAloneDoesNot) {
  OpenOrFail();
  Frame();
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = WindowId();
  key.key.keysym.sym = SDLK_q;
  Push(key);
  Frame();
  EXPECT_FALSE(engine.QuitRequested()) << "q alone is no quit";

  key.key.keysym.mod = KMOD_LCTRL;
  Push(key);
  const auto frames = engine.frameCount();
  EXPECT_EQ(window.Run(engine), 0);
  EXPECT_EQ(hooks->quits, 1);
  EXPECT_EQ(engine.frameCount(), frames) << "no frame runs after Ctrl+Q";
}

// A controller as SDL's virtual joystick: its sticks move the focus as its d-pad does, held
// they repeat, and pulling it out pauses (and resumes the engine, so the round's own pause
// stays up until Resume).
TEST_F(GameWindowTest, AStickMovesTheFocusWithRepeatAndPullingTheControllerOutPauses) {
  // The dummy video driver gives no window the keyboard focus, and SDL holds controller events
  // back from a program without it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  OpenOrFail();
  Frame();  // game controllers start after the first frame
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  // Every axis and button, mapped to the game controller's in order.
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  Frame();  // the window opens it as a game controller

  // Counts the frames in which the focus moves down.
  auto downs = [&](int frames) {
    int n = 0;
    for (int i = 0; i < frames; ++i) n += Frame().ActionDown(InputAction::Down);
    return n;
  };
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000), 0);
  // 50 frames of 1/60 s: the push, then repeats at 0.4 s and every 0.12 s after (0.52, 0.64, 0.76).
  EXPECT_EQ(downs(50), 5);
  // Eased back, but not inside the release threshold: still held.
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 12000), 0);
  EXPECT_GE(downs(10), 1);
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0), 0);
  EXPECT_EQ(downs(40), 0) << "let go, it stops";
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, -30000), 0);
  EXPECT_TRUE(Frame().ActionDown(InputAction::Left)) << "the right stick too";
  EXPECT_TRUE(hooks->pauses.empty());

  SDL_JoystickClose(pad);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  const InputState& after = Frame();
  EXPECT_EQ(hooks->pauses, (std::vector<bool>{true, false}));
  EXPECT_FALSE(engine.Paused()) << "the window still has the focus";
  EXPECT_FALSE(after.ActionDown(InputAction::Left));
  int lefts = 0;
  for (int i = 0; i < 40; ++i) lefts += Frame().ActionDown(InputAction::Left);
  EXPECT_EQ(lefts, 0) << "a stick that went with its controller repeats nothing";
  SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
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
  // Checked first because the test for a hidden window at the end would prove nothing if the
  // window had never been visible.
  ASSERT_EQ(SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_HIDDEN, 0u);
  engine.prefs().SetInt("best", 7);
  // Added between frames, so its first update, and with it the quit, falls in the first frame that
  // Run makes.
  GameObject::Create("exit")->AddComponent<QuitInFrame>();
  const auto frames = engine.frameCount();
  EXPECT_EQ(window.Run(engine), 0);
  EXPECT_EQ(engine.frameCount(), frames + 1) << "the frame of the press is the last";
  // Run hides the window but does not close it: the SDL window is still there to be asked for its
  // flags.
  EXPECT_NE(SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_HIDDEN, 0u) << "the window stays up during teardown";
  EXPECT_TRUE(storage->values.contains("best"));
}

TEST_F(GameWindowTest, ASignalOnceFramesRunQuitsAsClosingTheWindowDoes) {
  auto storage = std::make_shared<MemoryPreferenceStorage>();
  engine.SetPreferences(std::make_unique<Preferences>(std::make_unique<MemoryPreferenceBackend>(storage)));
  // The handlers are in force from here until the end of the test, when the destructor puts back
  // those that were there before.
  QuitSignals signals;
  OpenOrFail();
  Frame();
  engine.prefs().SetInt("best", 7);  // outside a frame: only a flush stores it
  const auto frames = engine.frameCount();

  // Must come before the raise: until frames are declared started, a signal ends the whole
  // process, and the test run with it.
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

  // Open refuses while a window is open, so the first one has to go before the option can be
  // tried.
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

  // A square window lays out the widest shape; an override the game sets later stays.
  SDL_SetWindowSize(window.sdlWindow(), 700, 700);
  engine.devices().screen->SetSafeAreaOverride(PixelRect{0, 100, 1080, 1700});
  Frame();
  EXPECT_EQ(screen.Width(), 1440);
  EXPECT_EQ(screen.Height(), 1920);
  EXPECT_EQ(screen.SafeArea(), (PixelRect{0, 100, 1080, 1700}));
}

TEST_F(GameWindowTest, RenderResetsReachTheDeviceAndANewScaleIsReportedOnceSettled) {
  OpenOrFail();
  // Drawing a text once puts its texture in the device's cache; the reset below can only be seen
  // to empty a cache that had something in it.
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
  // Starting at 1 runs one frame fewer than the settling time. The single frame after the loop
  // completes it, and that is where the one call is due.
  for (int i = 1; i < GameWindow::kScaleSettleFrames; ++i) Frame();
  EXPECT_TRUE(scales.empty()) << "called while the resize may still be going on";
  Frame();
  ASSERT_EQ(scales.size(), 1u);
  // 720 / 1080, the scale of the new size; the earlier third is not reported.
  EXPECT_NEAR(scales[0], 2.0f / 3.0f, 1e-5f);
  for (int i = 0; i < 2 * GameWindow::kScaleSettleFrames; ++i) Frame();
  EXPECT_EQ(scales.size(), 1u);
}

TEST_F(GameWindowTest, WithoutADisplayOpenSaysSoAtOnce) {
  {
    // The dummy driver needs no display, so its variable must go as well, or the window would open
    // in spite of the two missing ones.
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
    // Only the start is compared, since the rest is SDL's own wording. rfind with position 0 finds
    // the text at the very beginning or not at all.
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
      {"fractional logical size",
       [](WindowOptions& o) {
         o.logicalSize = {1080.5f, 1920.0f};
       },
       "window options: logicalSize.x 1080.500000 must be a whole number of pixels"},
      {"half a logical size", [](WindowOptions& o) { o.logicalSize.x = 1080.0f; },
       "window options: logicalSize.y 0 must be more than 0"},
      {"safe area inside",
       [](WindowOptions& o) {
         o.safeArea = PixelRect{0, 0, 1080, 1840};
       },
       ""},
      {"safe area past the top of a fixed screen",
       [](WindowOptions& o) {
         o.logicalSize = {1080.0f, 1920.0f};
         o.safeArea = PixelRect{0, 100, 1080, 1840};
       },
       "window options: safeArea 0,100,1080,1840 must lie inside the logical screen 1080x1920"},
      {"safe area past the tallest shape a window can take",
       [](WindowOptions& o) {
         o.safeArea = PixelRect{0, 700, 1080, 1840};
       },
       "window options: safeArea 0,700,1080,1840 must lie inside the logical screen 1440x2520"},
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
