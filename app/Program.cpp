#include "app/Program.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/Driver.h"
#include "app/Trace.h"
#include "core/GameManagerKnife.h"
#include "core/StateManager.h"
#include "economy/CoinManager.h"
#include "platform/analytics/file/FileAnalytics.h"
#include "platform/audio/AudioSystem.h"
#include "platform/analytics/recording/RecordingAnalytics.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/sim/SimulatedClock.h"
#include "platform/device/sim/SimulatedNetwork.h"
#include "platform/device/sim/SimulatedScreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Physics2D.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/memory/MemoryPreferenceBackend.h"
#include "platform/prefs/sqlite/SqlitePreferenceBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/null/NullRenderDevice.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiOverlay.h"
#include "platform/window/GameWindow.h"
#include "scenes/GameContent.h"

namespace {

using nlohmann::ordered_json;

// The reference screen of headless runs: a 1080 x 1920 phone; screenshots are saved at half size.
constexpr engine::Vec2 kHeadlessScreen{1080.0f, 1920.0f};

ordered_json ToJson(const engine::PrefValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
  return std::get<std::string>(value);
}

ordered_json ToJson(std::span<const engine::AnalyticsParameter> parameters) {
  ordered_json out = ordered_json::array();
  for (const auto& p : parameters) std::visit([&](const auto& v) { out.push_back({p.name, v}); }, p.value);
  return out;
}

// The screen objects a dump reports as shown or hidden: those named after the screen manager's
// and the game manager's fields.
constexpr const char* kScreenObjects[] = {
    "HomeScreenUI", "homepage",      "settingpage",  "gameplayUI",      "stateUI",        "coinUI",
    "bossFightUI",  "RaysbossFight", "knifeCountUI", "PaggingImgPage",  "PaggingImgPage1", "reviveUI",
    "gameOverUI",   "gameplayPanel", "gameNameTxt",  "highestStateTxt", "playBtn",        "restartBtn",
    "shareBtn",     "shareImage",    "dailyRewardBtn", "soundOnBtn",    "soundOffBtn",    "FreeCoinPanel",
    "exitPopUp"};

template <class T>
void Collect(engine::Scene& scene, std::vector<T*>& out, bool includeInactive) {
  for (const auto& root : scene.roots()) root->GetComponentsInChildren<T>(out, includeInactive);
}

std::unique_ptr<engine::Preferences> MakePreferences(const Options& options) {
  if (options.headless && options.dataDir.empty())
    return std::make_unique<engine::Preferences>(std::make_unique<engine::MemoryPreferenceBackend>());
  return std::make_unique<engine::Preferences>(
      engine::SqlitePreferenceBackend::InDirectory(engine::ResolveDataDirectory(options.dataDir)));
}

// Runs the script against the headless game, writing the trace. Returns the exit status.
class HeadlessRun {
 public:
  HeadlessRun(engine::Engine& engine, const Options& options, Trace& trace, engine::FrameRenderer& renderer)
      : engine_(engine), options_(options), trace_(trace), renderer_(renderer) {}

  int Run(const std::vector<ScriptAction>& script, const std::string& scriptName) {
    for (const ScriptAction& action : script) {
      if (engine_.QuitRequested()) break;
      if (!Do(action)) {
        const std::string message = scriptName + ":" + std::to_string(action.line) + ": " + error_;
        trace_.Write("error", {{"text", message}});
        std::fprintf(stderr, "zuzod: %s\n", message.c_str());
        return 1;
      }
    }
    if (screenshotPending_ && !engine_.QuitRequested()) Step();  // the last picture asked for
    engine_.Quit();
    return 0;
  }

  void Step() {
    trace_.SetFrame(engine_.frameCount() + 1);
    engine_.Step(options_.frameTime);
    screenshotPending_ = false;
  }

 private:
  engine::DeviceServices::Simulated& Sim() { return engine_.devices().simulated; }

  bool Do(const ScriptAction& a) {
    using Kind = ScriptAction::Kind;
    switch (a.kind) {
      case Kind::Frames:
        for (long i = 0; i < static_cast<long>(a.number) && !engine_.QuitRequested(); ++i) Step();
        return true;
      case Kind::Seconds: {
        const double end = engine_.time() + a.number - 1e-9;
        while (engine_.time() < end && !engine_.QuitRequested()) Step();
        return true;
      }
      case Kind::Tap:
        engine_.input().Queue({engine::InputEvent::Kind::PointerDown, {a.x, a.y}});
        engine_.input().Queue({engine::InputEvent::Kind::PointerUp, {a.x, a.y}});
        Step();
        Step();
        return true;
      case Kind::Press: {
        // A real press over the middle of the button: down in the next frame, up in the one after.
        engine::Button* button = engine::Button::FindByName(a.text);
        auto* rect = button ? button->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (!button || !button->IsInteractable() || !rect) {
          trace_.Write("error", {{"text", "line " + std::to_string(a.line) + ": no shown, clickable button named '" +
                                              a.text + "'"}});
          return true;
        }
        const engine::RectF bounds = rect->ScreenBounds();
        const engine::Vec2 centre{bounds.x + bounds.w * 0.5f, bounds.y + bounds.h * 0.5f};
        engine_.input().Queue({engine::InputEvent::Kind::PointerDown, centre});
        engine_.input().Queue({engine::InputEvent::Kind::PointerUp, centre});
        Step();
        Step();
        return true;
      }
      case Kind::Back:
        engine_.input().Queue({engine::InputEvent::Kind::Back, {}});
        Step();
        return true;
      case Kind::ClockAdvance:
        Sim().clock->AdvanceSeconds(a.number);
        return true;
      case Kind::ClockSet:
        try {
          Sim().clock->JumpToLocal(a.text);
        } catch (const std::exception& e) {
          error_ = e.what();
          return false;
        }
        return true;
      case Kind::TimeZone:
        Sim().clock->SetTimeZone(a.text);
        return true;
      case Kind::Network:
        Sim().network->SetReachability(a.text == "on" ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                      : engine::NetworkReachability::NotReachable);
        return true;
      case Kind::Screenshot:
        // Taken at the end of the next frame the script runs, so asking for a picture does not
        // change what happens.
        renderer_.RequestScreenshot(a.text);
        screenshotPending_ = true;
        return true;
      case Kind::Dump:
        Dump();
        return true;
      case Kind::Quit:
        engine_.Quit();
        return true;
    }
    return true;
  }

  void Dump() {
    ordered_json state;
    engine::Scene& scene = engine_.ActiveScene();
    state["scene"] = scene.name();
    GameManagerKnife* game = GameManagerKnife::Instance();
    if (game) {
      state["phase"] = GameStateName(game->GameState());
    } else {
      state["phase"] = nullptr;  // a scene without a round, the splash
    }
    auto* states = knifeByTolvrin::StateManager::Instance();
    state["currentState"] = states ? states->CurrentState() : 0;
    state["highestState"] = states ? states->HighestState() : 0;
    auto* coins = knifeByTolvrin::CoinManager::Instance();
    state["coins"] = coins ? coins->currentCoins : 0;
    state["knifeCount"] = game ? game->knifeCount : 0;
    state["isBoss"] = game ? game->IsBossState() : false;
    ordered_json active = ordered_json::array();
    for (const char* name : kScreenObjects) {
      for (const auto& root : scene.roots()) {
        const engine::GameObject* o = root->name() == name ? root.get() : root->FindDescendant(name);
        if (o && o->activeInHierarchy()) {
          active.push_back(name);
          break;
        }
      }
    }
    state["active"] = active;
    std::vector<engine::Text*> texts;
    Collect(scene, texts, false);
    ordered_json textMap = ordered_json::object();
    for (const engine::Text* t : texts) textMap[t->gameObject().name()] = t->text();
    state["texts"] = textMap;
    std::vector<engine::Button*> buttons;
    Collect(scene, buttons, true);
    ordered_json buttonMap = ordered_json::object();
    for (const engine::Button* b : buttons)
      buttonMap[b->gameObject().name()] = {{"active", b->gameObject().activeInHierarchy()},
                                           {"clickable", b->IsInteractable()}};
    state["buttons"] = buttonMap;
    trace_.Write("state", state);
  }

  engine::Engine& engine_;
  const Options& options_;
  Trace& trace_;
  engine::FrameRenderer& renderer_;
  std::string error_;
  bool screenshotPending_ = false;
};

// The game in a window, with sound, the user's folders and the machine's devices.
int RunWindowed(const Options& options, const char* programPath) {
  engine::WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.fullscreen = options.fullscreen;
  if (!options.safeArea.empty()) {
    try {
      windowOptions.safeArea = engine::ParseSafeArea(options.safeArea);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zuzod: --safe-area: %s\n", e.what());
      return 2;
    }
  }

  engine::Engine engine;
  engine.SetPreferences(MakePreferences(options));
  auto devices = std::make_unique<engine::DeviceServices>(engine::MakeSystemDeviceServices());
  if (options.offline) devices->network->ForceReachability(engine::NetworkReachability::NotReachable);
  engine.SetDeviceServices(std::move(devices));
  if (const engine::ResolvedDirectory state = engine::ResolveStateDirectory(); state) {
    if (const std::string error = engine::CreatePrivateDirectories(state.path); !error.empty())
      engine::LogWarning(error);
    engine.SetAnalytics(std::make_unique<engine::FileAnalytics>(state.path));
  }

  engine::GameWindow window;
  if (const std::string error = window.Open(windowOptions); !error.empty()) {
    std::fprintf(stderr, "zuzod: cannot open a window (%s); run 'zuzod --headless' instead\n", error.c_str());
    return 1;
  }
  const std::filesystem::path assets = FindAssetsDirectory(programPath);
  std::unique_ptr<engine::AudioSystem> audio;
  std::unique_ptr<GameContent> content;
  try {
    engine::AudioSystemOptions audioOptions;
    audioOptions.soundsFolder = assets / "sounds";
    audio = std::make_unique<engine::AudioSystem>(audioOptions);
    content = GameContent::Load(window.device(), audio->sounds(), assets, options.settingsDir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    return 2;
  }
  // Away from the window the game holds still and silent.
  window.onFocusChanged = [&audio](bool focused) { audio->SetPausedMuted(!focused); };
  // After a resize or F11 the art is drawn again at the new size, so it stays sharp; sprites
  // keep their identity, so everything showing them shows the new pictures.
  window.onPixelScaleChanged = [&](float) {
    try {
      content->sprites.Load(window.device(), (assets / "art" / "manifest.json").string());
    } catch (const std::exception& e) {
      engine::LogError(e.what());
    }
  };

  engine::FrameRenderer renderer(engine, window.device());
  engine::UiOverlay overlay(renderer);
  engine::Physics2D physics;
  RegisterGameScenes(*content);
  engine.LoadSceneNow(kSplashSceneIndex);
  return window.Run(engine);
}

}  // namespace

int RunProgram(const Options& options, const char* programPath) {
  std::vector<ScriptAction> script;
  if (!options.script.empty()) {
    try {
      script = LoadScript(options.script);
    } catch (const ScriptError& e) {
      std::fprintf(stderr, "zuzod: %s\n", e.what());
      return 2;
    }
  }
  if (!options.headless) return RunWindowed(options, programPath);

  engine::Engine engine;
  engine.SetPreferences(MakePreferences(options));
  auto devices = std::make_unique<engine::DeviceServices>(engine::MakeSimulatedDeviceServices(options.seed));
  if (options.offline) devices->simulated.network->SetReachability(engine::NetworkReachability::NotReachable);
  if (!options.safeArea.empty()) {
    try {
      devices->screen->SetSafeAreaOverride(engine::ParseSafeArea(options.safeArea));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zuzod: --safe-area: %s\n", e.what());
      return 2;
    }
  }
  engine.SetDeviceServices(std::move(devices));
  auto analytics = std::make_unique<engine::RecordingAnalytics>();
  engine::RecordingAnalytics* recorded = analytics.get();
  engine.SetAnalytics(std::move(analytics));

  std::unique_ptr<engine::RenderDevice> device;
  if (ScriptTakesScreenshots(script)) device = engine::SdlRenderDevice::CreateSoftware(540, 960, kHeadlessScreen);
  if (!device) device = std::make_unique<engine::NullRenderDevice>(kHeadlessScreen);
  engine::Camera::SetScreenSize(device->OutputSize());

  const std::filesystem::path assets = FindAssetsDirectory(programPath);
  std::unique_ptr<engine::AudioSystem> audio;
  std::unique_ptr<GameContent> content;
  try {
    engine::AudioSystemOptions audioOptions;
    audioOptions.output = engine::AudioOutput::Recording;
    audioOptions.soundsFolder = assets / "sounds";
    audio = std::make_unique<engine::AudioSystem>(audioOptions);
    content = GameContent::Load(*device, audio->sounds(), assets, options.settingsDir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    return 2;
  }

  std::ofstream traceFile;
  std::ostream* traceOut = nullptr;
  if (options.trace == "-") {
    traceOut = &std::cout;
  } else if (!options.trace.empty()) {
    traceFile.open(options.trace);
    if (!traceFile) {
      std::fprintf(stderr, "zuzod: --trace: cannot write '%s'\n", options.trace.c_str());
      return 2;
    }
    traceOut = &traceFile;
  }
  Trace trace(traceOut);
  engine.SetSceneLoadedListener(
      [&](engine::Scene& scene) { trace.Write("scene", {{"name", scene.name()}, {"index", scene.buildIndex()}}); });
  engine::ScopedConnection<GameState> phases(
      GameManagerKnife::GameStateChanged, [&](GameState state) { trace.Write("phase", {{"value", GameStateName(state)}}); });
  const int sounds = audio->AddPlayListener([&](const engine::PlayRecord& play) {
    trace.Write("sound", {{"name", play.clip}, {"volume", std::round(play.volumeScale * 1000.0f) / 1000.0f}});
  });
  const int sink = engine::AddLogSink([&](engine::LogLevel, std::string_view line) { trace.Write("log", {{"text", line}}); });
  engine.prefs().SetWriteListener(
      [&](const std::string& key, const engine::PrefValue& value) { trace.Write("pref", {{"key", key}, {"value", ToJson(value)}}); });
  recorded->SetListener([&](std::string_view event, std::span<const engine::AnalyticsParameter> parameters) {
    trace.Write("analytics", {{"event", event}, {"params", ToJson(parameters)}});
  });
  if (traceOut) engine::SetStderrLogging(false);

  engine::FrameRenderer renderer(engine, *device);
  engine::UiOverlay overlay(renderer);
  int status = 0;
  {
    engine::Physics2D physics;
    RegisterGameScenes(*content);
    engine.LoadSceneNow(kSplashSceneIndex);
    HeadlessRun run(engine, options, trace, renderer);
    if (script.empty()) {
      for (int i = 0; i < 60; ++i) run.Step();
      engine.Quit();
    } else {
      status = run.Run(script, options.script);
    }
  }
  audio->RemovePlayListener(sounds);
  engine::RemoveLogSink(sink);
  engine::SetStderrLogging(true);
  return status;
}
