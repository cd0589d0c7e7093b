// The recording of a window run: it replays headless to the window run's own trace, and its
// head says what a replay needs.

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

#include "app/Options.h"
#include "app/Program.h"
#include "app/Recorder.h"
#include "app/Script.h"
#include "app/Startup.h"
#include "app/Trace.h"
#include "app/TraceHooks.h"
#include "core/GameManagerKnife.h"
#include "platform/base/Log.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/sim/SimulatedClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/gui/Button.h"
#include "platform/window/GameWindow.h"
#include "support/ShippedAssets.h"
#include "support/TestFiles.h"

namespace {

using testfiles::ReadFile;

std::filesystem::path TempDir() {
  const auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "recorder";
  std::filesystem::create_directories(dir);
  return dir;
}

// A window run on the machine's clock, tick count and network, in a window of the test's video
// driver (the dummy one, or a real X display under Xvfb), fed a fixed list of SDL events at
// fixed frames and stepped with uneven frame times, as a player's machine would step it.
class WindowSession {
 public:
  explicit WindowSession(const std::filesystem::path& recording) {
    engine::EngineServices services = MakeStandInServices();
    services.prefs->SetInt("knife_COINS", 1234);  // a saved game the replay must start from
    services.prefs->SetString("note", "two words # and\na line");
    services.prefs->CommitFrame();
    services.devices = std::make_unique<engine::DeviceServices>(engine::MakeSystemDeviceServices());
    recorder_ = std::make_unique<Recorder>(recording, *services.devices);
    engine_ = std::make_unique<engine::Engine>(std::move(services));
    engine::WindowOptions small;
    small.width = 360;  // a third of the logical screen
    small.height = 640;
    // The test gives each frame its time itself; waiting for the display adds nothing but time.
    small.vsync = false;
    open_ = window_.Open(small);
    if (!open_.empty()) return;
    // Reminders kept in memory, as the replay keeps them: the desktop's scheduler would write into
    // the user's state folder and answer from a thread of its own.
    ::setenv("ZUZOD_REMINDERS", "memory", 1);
    game_ = std::make_unique<GameRuntime>(*engine_, window_.device(), engine::AudioOutput::Recording,
                                          testing_support::ShippedAssets(), options_);
    hooks_ = std::make_unique<TraceHooks>(*engine_, *game_, trace_);
    recorder_->Begin(options_, engine_->prefs());
    recorder_->Attach(*engine_);
    window_.onFocusChanged = [this](bool focused) { focusChanges_ += focused ? "+" : "-"; };
    ConnectToWindow(window_, *engine_, trace_, recorder_.get());
    engine::Random::ResetState();  // as the program does before the game starts
    game_->Start(*engine_);
  }
  ~WindowSession() {
    ::unsetenv("ZUZOD_REMINDERS");
    hooks_.reset();
    game_.reset();
    window_.Close();
  }

  const std::string& openError() const { return open_; }
  engine::Engine& engine() { return *engine_; }
  const std::string& focusChanges() const { return focusChanges_; }
  std::string trace() const { return traceText_.str(); }

  void Frame(float frameTime) { window_.RunFrame(*engine_, frameTime); }
  void Quit() {
    engine_->Quit();
    recorder_->End();
  }

  Uint32 WindowId() const { return SDL_GetWindowID(window_.sdlWindow()); }
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = WindowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = WindowId();
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    Push(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    Push(e);
  }
  void Focus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
  }
  void Wheel(int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = WindowId();
    e.wheel.y = notches;
    e.wheel.preciseY = static_cast<float>(notches);
    Push(e);
  }
  void Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.windowID = WindowId();
    e.tfinger.fingerId = 1;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }

 private:
  Options options_;
  std::ostringstream traceText_;
  Trace trace_{&traceText_};
  std::unique_ptr<Recorder> recorder_;
  std::unique_ptr<engine::Engine> engine_;
  engine::GameWindow window_;
  std::string open_;
  std::unique_ptr<GameRuntime> game_;
  std::unique_ptr<TraceHooks> hooks_;
  std::string focusChanges_;
};

std::string Replay(const std::filesystem::path& recording, const std::string& name) {
  Options options;
  options.headless = true;
  options.script = recording.string();
  options.trace = (TempDir() / (name + ".jsonl")).string();
  options.seed = 99;  // the recording's readings decide every draw, not the seed
  EXPECT_EQ(RunProgram(options), 0);
  return ReadFile(options.trace);
}

// The access page in a window: the key row takes the next key the window gives, and in the
// round that key throws while Space, whose action it took, does nothing.
TEST(Recorder, AKeyMovedOnTheAccessPageThrowsInTheWindow) {
  engine::SetStderrLogging(false);
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  WindowSession session(TempDir() / (std::string("remap-") + (driver ? driver : "default") + ".txt"));
  ASSERT_EQ(session.openError(), "") << "the test's video driver should open a window";
  const auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) session.Frame(1.0f / 30.0f);
  };
  const auto click = [&](const char* name) {
    engine::Button* button = engine::Button::FindByName(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->Click()) << name;
    frames(2);
  };
  frames(180);  // past the splash
  click("SettingBtn");
  click("AccessBtn");
  click("ThrowKeyBtn");
  session.Key(SDLK_k);
  frames(2);
  EXPECT_EQ(session.engine().input().bindings.keys[0], "k");
  click("AccessBackBtn");
  click("BackBtn");
  for (NormalStateConfig& config : GameManagerKnife::Instance()->listNormalStateConfig)
    config.clockVise = config.antiClockVise = false;
  click("playBtn");
  frames(30);
  const int before = GameManagerKnife::Instance()->knifeCount;
  session.Key(SDLK_SPACE);
  frames(15);
  EXPECT_EQ(GameManagerKnife::Instance()->knifeCount, before);
  session.Key(SDLK_k);
  frames(15);
  EXPECT_EQ(GameManagerKnife::Instance()->knifeCount, before - 1);
  session.Quit();
}

TEST(Recorder, AWindowRunReplaysHeadlessToTheSameTrace) {
  engine::SetStderrLogging(false);
  // Named after the video driver: the run on a real X display may go at the same time.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const std::string name = std::string("window-") + (driver ? driver : "default");
  const auto recording = TempDir() / (name + ".txt");
  std::string windowTrace;
  std::string focusChanges;
  {
    WindowSession session(recording);
    ASSERT_EQ(session.openError(), "") << "the test's video driver should open a window";
    // Uneven steps, one longer than the engine takes, as a busy machine gives them.
    const float steps[] = {0.0167f, 0.0121f, 0.0213f, 0.0167f, 0.0333f, 0.009f, 0.5f, 0.0167f};
    for (int frame = 0; frame < 500; ++frame) {
      switch (frame) {
        case 100:
          session.Key(SDLK_RETURN);
          break;  // the focused play button, after the splash
        case 160:
        case 220:
        case 270:  // throws: a click anywhere but on a button
          session.Button(SDL_MOUSEBUTTONDOWN, 180, 400);
          session.Button(SDL_MOUSEBUTTONUP, 181, 402);
          break;
        case 190:
          session.Key(SDLK_SPACE);
          break;
        case 240:
          session.Finger(SDL_FINGERDOWN, 0.5f, 0.6f);
          session.Finger(SDL_FINGERUP, 0.5f, 0.6f);
          break;
        case 300:
          session.Focus(false);
          break;  // pauses the round
        case 305:
          session.Wheel(2);
          break;
        case 320:
          session.Focus(true);
          break;
        case 340:
          session.Key(SDLK_ESCAPE);
          break;  // the pause page
        case 360:
          session.Key(SDLK_TAB, KMOD_LSHIFT);
          break;
        case 380:
          session.Key(SDLK_ESCAPE);
          break;  // and back to the round
        case 400:
          session.Button(SDL_MOUSEBUTTONDOWN, 180, 400);
          break;
        case 412:
          session.Button(SDL_MOUSEBUTTONUP, 180, 400);
          break;
        default:
          break;
      }
      session.Frame(steps[frame % std::size(steps)]);
    }
    session.Quit();
    windowTrace = session.trace();
    focusChanges = session.focusChanges();
  }
  EXPECT_EQ(focusChanges, "-+") << "the window's own focus handler still runs";
  // The run did what the events asked: it played, threw and paused.
  EXPECT_NE(windowTrace.find(R"("kind":"phase","value":"Playing")"), std::string::npos) << windowTrace;
  EXPECT_NE(windowTrace.find(R"("name":"throwKnife")"), std::string::npos) << windowTrace;

  const std::string script = ReadFile(recording);
  for (const char* line : {"\npref knife_COINS int 1234\n", "\npref note text two%20words%20%23%20and%0Aa%20line\n",
                           "\npause on\n", "\npause off\n", "\ninput submit keyboard\n", "\ninput previous keyboard\n",
                           "\ninput wheel 2\n", " touch\n", "\nframe 0.333333343\n", "\nquit\n"})
    EXPECT_NE(script.find(line), std::string::npos) << line;

  EXPECT_EQ(Replay(recording, name + "-replay"), windowTrace);
  engine::SetStderrLogging(true);
}

TEST(Recorder, TheHeadNamesTheVersionAndTheOptionsAReplayNeeds) {
  const auto recording = TempDir() / "head.txt";
  engine::DeviceServices devices = engine::MakeSimulatedDeviceServices(3);
  Recorder recorder(recording, devices);
  ASSERT_EQ(recorder.error(), "");
  Options options;
  options.settingsDir = "my settings";
  options.safeArea = "0,0,1080,1840";
  options.offline = true;
  engine::Engine engine(MakeStandInServices());
  recorder.Begin(options, engine.prefs());
  // The head is on the disk before the first frame, so a run that crashes keeps it.
  const std::string head = ReadFile(recording);
  EXPECT_EQ(head.rfind(std::string("# zuzod ") + ZUZOD_VERSION, 0), 0u) << head;
  EXPECT_NE(head.find("# replay: zuzod --headless --script FILE --trace - --settings=my settings "
                      "--safe-area=0,0,1080,1840\n"),
            std::string::npos)
      << head;
  EXPECT_NE(head.find(" --offline"), std::string::npos);
  recorder.End();
  // Read back as a script, it is one.
  EXPECT_NO_THROW(LoadScript(recording));
}

TEST(Recorder, AFileThatCannotBeWrittenIsNamed) {
  engine::DeviceServices devices = engine::MakeSimulatedDeviceServices(3);
  const auto folder = TempDir();  // a folder, not a file
  Recorder recorder(folder, devices);
  EXPECT_EQ(recorder.error().rfind("--record: cannot write '" + folder.string() + "': ", 0), 0u) << recorder.error();
}

// A clock that follows the process's zone and knows only its offset, as the machine's does.
class FixedOffsetClock final : public engine::Clock {
 public:
  explicit FixedOffsetClock(std::int32_t east) : east_(east) {}
  std::int64_t UtcNowTicks() const override { return engine::SimulatedClock::kDefaultStartTicks; }
  std::int32_t UtcOffsetSecondsAt(std::int64_t) const override { return east_; }
  std::string TimeZoneSetting() const override { return ""; }

 private:
  std::int32_t east_;
};

// Whatever the zone is called, or if it has no name, the replay's zone gives the same offsets.
TEST(Recorder, TheReplayZoneGivesTheRealOffsets) {
  const std::int64_t now = engine::SimulatedClock::kDefaultStartTicks;
  const engine::SimulatedClock summerTime(now, "CET-1CEST,M3.5.0,M10.5.0/3");
  const FixedOffsetClock east(3600), west(-12600), odd(5 * 3600 + 45 * 60 + 7);
  const struct {
    const char* name;
    const engine::Clock& real;
  } cases[] = {
      {"a zone with summer time", summerTime},
      {"an unnamed zone an hour east", east},
      {"an unnamed zone three and a half hours west", west},
      {"an offset in seconds", odd},
  };
  for (const auto& c : cases) {
    const std::string zone = Recorder::ReplayTimeZone(c.real, now);
    const engine::SimulatedClock replay(now, zone);
    for (const std::int64_t t : {now, now + 180 * engine::kTicksPerDay})
      EXPECT_EQ(replay.UtcOffsetSecondsAt(t), c.real.UtcOffsetSecondsAt(t)) << c.name << ": " << zone;
  }
}

}  // namespace
