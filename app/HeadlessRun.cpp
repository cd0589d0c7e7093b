#include "app/HeadlessRun.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/Startup.h"
#include "app/Trace.h"
#include "core/GameManagerKnife.h"
#include "core/StateManager.h"
#include "economy/CharacterInfo.h"
#include "economy/CharacterManager.h"
#include "economy/CoinManager.h"
#include "platform/ads/house/HouseAdService.h"
#include "platform/analytics/recording/RecordingAnalytics.h"
#include "platform/base/Log.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/sim/SimulatedClock.h"
#include "platform/device/sim/SimulatedNetwork.h"
#include "platform/device/sim/SimulatedScreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/gui/Button.h"
#include "platform/gui/FocusScope.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Text.h"
#include "platform/render/Camera.h"
#include "platform/render/null/NullRenderDevice.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "platform/reminders/sim/SimulatedReminderScheduler.h"
#include "scenes/KnifeGameScene.h"
#include "services/NotificationPopUp.h"

namespace {

using nlohmann::ordered_json;

// The reference screen of headless runs, the one scripts tap on; screenshots are saved at half size.
constexpr engine::Vec2 kHeadlessScreen{kScriptScreenWidth, kScriptScreenHeight};

ordered_json ToJson(const engine::PrefValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
  return std::get<std::string>(value);
}

ordered_json ToJson(const engine::PendingReminder& r) {
  return {{"id", r.id}, {"due", engine::FormatDateTime(r.dueUtcTicks)}, {"title", r.title}, {"text", r.text}};
}

ordered_json ToJson(std::span<const engine::AnalyticsParameter> parameters) {
  ordered_json out = ordered_json::array();
  for (const auto& p : parameters) std::visit([&](const auto& v) { out.push_back({p.name, v}); }, p.value);
  return out;
}

template <class T>
void Collect(engine::Scene& scene, std::vector<T*>& out, bool includeInactive) {
  for (const auto& root : scene.roots()) root->GetComponentsInChildren<T>(out, includeInactive);
}

// Runs the script against the headless game, writing the trace. Returns the exit status.
class HeadlessRun {
 public:
  HeadlessRun(engine::Engine& engine, const Options& options, Trace& trace, engine::FrameRenderer& renderer)
      : engine_(engine), options_(options), trace_(trace), renderer_(renderer) {}

  // A line that cannot be carried out stops the run with status 2, as a line that cannot be
  // read does.
  int Run(const std::vector<ScriptAction>& script, const std::string& scriptName) {
    for (const ScriptAction& action : script) {
      if (engine_.QuitRequested()) break;
      if (!Do(action)) {
        const std::string message = scriptName + ":" + std::to_string(action.line) + ": " + error_;
        trace_.Write("error", {{"text", message}});
        std::fprintf(stderr, "zuzod: %s\n", message.c_str());
        engine_.Quit();
        return 2;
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
      case Kind::Seconds:
        // Counted in frames, not read off the game's time, so a paused or slowed game still
        // comes to the end of the line.
        for (std::int64_t i = 0; i < a.frames && !engine_.QuitRequested(); ++i) Step();
        return true;
      case Kind::Tap:
        engine_.input().Queue({engine::InputEvent::Kind::PointerDown, {a.x, a.y}});
        engine_.input().Queue({engine::InputEvent::Kind::PointerUp, {a.x, a.y}});
        Step();
        Step();
        return true;
      case Kind::Press: {
        // A real press over the middle of the button: down in the next frame, up in the one after.
        engine::Button* button = a.text.starts_with(kKnifePrefix) ? KnifeEntry(a.text.substr(kKnifePrefix.size()))
                                                                  : engine::Button::FindByName(a.text);
        auto* rect = button ? button->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (!button || !button->IsInteractable() || !rect) {
          trace_.Write("error", {{"text", "line " + std::to_string(a.line) + ": no shown, clickable button named '" +
                                              engine::EscapeForLog(a.text) + "'"}});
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
      case Kind::Key:
      case Kind::ControllerButton:
        engine_.input().Queue({engine::InputEvent::Kind::Action, {}, a.input, a.device});
        Step();
        return true;
      case Kind::Back:
        engine_.input().Queue({engine::InputEvent::Kind::Back, {}});
        Step();
        return true;
      // The reader has checked the numbers, the date-time and the zone; what is left is a move
      // out of the years 1 to 9999 from where the clock stands.
      case Kind::ClockAdvance:
        return OnClock("clock +S", [&] { Sim().clock->AdvanceSeconds(a.number); });
      case Kind::ClockSet:
        return OnClock("clock set", [&] { Sim().clock->JumpToLocal(a.text); });
      case Kind::TimeZone:
        return OnClock("tz", [&] { Sim().clock->SetTimeZone(a.text); });
      case Kind::Network:
        Sim().network->SetReachability(a.text == "on" ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                      : engine::NetworkReachability::NotReachable);
        return true;
      case Kind::AdsFill:
        if (auto* house = dynamic_cast<engine::HouseAdService*>(engine::AdService::Current()))
          house->SetFillOverride(a.text == "on");
        return true;
      case Kind::Screenshot:
        // Taken at the end of the next frame the script runs, so asking for a picture does not
        // change what happens.
        renderer_.RequestScreenshot(a.text);
        screenshotPending_ = true;
        return true;
      case Kind::Reminders: {
        ordered_json pending = ordered_json::array();
        if (const engine::ReminderScheduler* scheduler = engine::ReminderScheduler::Current())
          for (const engine::PendingReminder& r : scheduler->Pending()) pending.push_back(ToJson(r));
        trace_.Write("reminders", {{"pending", pending}});
        return true;
      }
      case Kind::OpenFromReminder:
        // The click reaches a game that is starting at its first ask; a running one was in the
        // background (the notification was in front) and comes back.
        if (auto* sim = dynamic_cast<engine::SimulatedReminderScheduler*>(engine::ReminderScheduler::Current()))
          sim->OpenFromNotification(a.text);
        engine_.SetPaused(true);
        engine_.SetPaused(false);
        Step();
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

  static constexpr std::string_view kKnifePrefix = "knife:";

  // The button of the collection grid's entry for the knife `name` (compared in upper case),
  // scrolled into view; null when the scene shows no such entry.
  engine::Button* KnifeEntry(std::string_view name) {
    const std::string wanted = UpperCase(name);
    std::vector<CharacterInfo*> entries;
    Collect(engine_.ActiveScene(), entries, false);
    for (CharacterInfo* entry : entries) {
      if (entry->UnlockKey() != wanted) continue;
      const auto* rect = entry->gameObject().GetComponent<engine::RectTransform>();
      for (engine::GameObject* o = entry->gameObject().parent(); o && rect; o = o->parent()) {
        if (auto* scroll = o->GetComponent<engine::ScrollRect>()) {
          scroll->ScrollIntoView(*rect);
          break;
        }
      }
      return entry->gameObject().GetComponent<engine::Button>();
    }
    return nullptr;
  }

  static std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
  }

  template <class Change>
  bool OnClock(const char* what, Change change) {
    try {
      change();
    } catch (const std::exception& e) {  // std::out_of_range or std::invalid_argument, one line
      error_ = std::string(what) + ": " + e.what();
      return false;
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
    for (const char* name : kScreenObjectNames) {
      for (const auto& root : scene.roots()) {
        const engine::GameObject* o = root->name() == name ? root.get() : root->FindDescendant(name);
        if (o && o->activeInHierarchy()) {
          active.push_back(name);
          break;
        }
      }
    }
    state["active"] = active;
    // Where the keyboard focus is (null when no screen takes keys), and whether a round is paused.
    const engine::Button* focused = engine::FocusScope::Focused();
    state["focus"] = focused ? ordered_json(focused->gameObject().name()) : ordered_json(nullptr);
    state["paused"] = engine_.GameTimeHeld();
    // The reminders' pop-up panel, on its own canvas for the run: its message while it shows.
    const NotificationPopUp* popUp = NotificationPopUp::Instance();
    const engine::GameObject* popUpPanel = popUp ? popUp->panel.Get() : nullptr;
    if (popUpPanel && popUpPanel->activeInHierarchy()) state["notification"] = popUp->message();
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
    if (const auto* house = dynamic_cast<const engine::HouseAdService*>(engine::AdService::Current())) {
      const engine::Ad* showing = house->ShowingAd();
      state["ads"] = {{"banner", house->BannerShown()},
                      {"showing", showing ? ordered_json(engine::AdFormatName(showing->format())) : ordered_json(nullptr)}};
    }
    // The collection's grid: each knife in order, bought or not, and which one is selected.
    std::vector<CharacterInfo*> entries;
    Collect(scene, entries, false);
    if (!entries.empty()) {
      const CharacterManager* manager = CharacterManager::Instance();
      const int selected = manager ? manager->SelectedIndex() : -1;
      ordered_json knives = ordered_json::array();
      for (const CharacterInfo* entry : entries)
        knives.push_back({{"name", entry->characterName},
                          {"price", entry->characterPrice},
                          {"unlocked", entry->IsUnlocked()},
                          {"selected", entry->characterSequenceNumber == selected}});
      state["knives"] = knives;
    }
    trace_.Write("state", state);
  }

  engine::Engine& engine_;
  const Options& options_;
  Trace& trace_;
  engine::FrameRenderer& renderer_;
  std::string error_;
  bool screenshotPending_ = false;
};

}  // namespace

int RunHeadless(const Options& options, const std::filesystem::path& assets, const std::vector<ScriptAction>& script) {
  engine::EngineServices services = MakeStandInServices(options.seed);
  try {
    services.prefs = MakePreferences(options);
  } catch (const GameAlreadyRunning& e) {
    // A scripted run on a folder in use would play on a store it cannot save: a usage error.
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    return 2;
  }
  if (options.offline) services.devices->simulated.network->SetReachability(engine::NetworkReachability::NotReachable);
  if (!options.safeArea.empty()) {
    try {
      services.devices->screen->SetSafeAreaOverride(engine::ParseSafeArea(options.safeArea));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zuzod: --safe-area: %s\n", e.what());
      return 2;
    }
  }
  auto* recorded = static_cast<engine::RecordingAnalytics*>(services.analytics.get());
  engine::Engine engine(std::move(services));

  std::unique_ptr<engine::RenderDevice> device;
  if (ScriptTakesScreenshots(script)) device = engine::SdlRenderDevice::CreateSoftware(540, 960, kHeadlessScreen);
  if (!device) device = std::make_unique<engine::NullRenderDevice>(kHeadlessScreen);
  engine::Camera::SetScreenSize(device->OutputSize());

  std::unique_ptr<GameRuntime> game;
  try {
    game = std::make_unique<GameRuntime>(engine, *device, engine::AudioOutput::Recording,
                                         assets, options);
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
  const int sounds = game->audio->AddPlayListener([&](const engine::PlayRecord& play) {
    trace.Write("sound", {{"name", play.clip}, {"volume", std::round(play.volumeScale * 1000.0f) / 1000.0f}});
  });
  const int sink = engine::AddLogSink([&](engine::LogLevel, std::string_view line) { trace.Write("log", {{"text", line}}); });
  // A write is in the trace before it can reach the disk (at the end of the frame), so after a
  // crash the trace shows every value the store may hold.
  engine.prefs().SetWriteListener([&](const std::string& key, const engine::PrefValue& value) {
    trace.Write("pref", {{"key", key}, {"value", ToJson(value)}});
    trace.Flush();
  });
  recorded->SetListener([&](std::string_view event, std::span<const engine::AnalyticsParameter> parameters) {
    trace.Write("analytics", {{"event", event}, {"params", ToJson(parameters)}});
  });
  game->ads->SetListener(
      [&](std::string_view event, engine::AdFormat format, std::string_view unit, std::string_view detail) {
        ordered_json fields = {{"event", event}, {"format", engine::AdFormatName(format)}, {"unit", unit}};
        if (!detail.empty()) fields["detail"] = detail;
        trace.Write("ad", fields);
      });
  game->reminders->SetListener([&](std::string_view event, const engine::PendingReminder* reminder) {
    ordered_json fields = {{"event", event}};
    if (reminder) fields.update(ToJson(*reminder));
    trace.Write("reminder", fields);
  });
  if (traceOut) engine::SetStderrLogging(false);

  game->Start(engine, options.quitAfterFrames);
  HeadlessRun run(engine, options, trace, game->renderer);
  int status = 0;
  if (script.empty()) {
    for (int i = 0; i < 60; ++i) run.Step();
    engine.Quit();
  } else {
    status = run.Run(script, engine::EscapeForLog(options.script, kShownPathChars));
  }
  game->ads->SetListener(nullptr);
  game->reminders->SetListener(nullptr);
  game->audio->RemovePlayListener(sounds);
  engine::RemoveLogSink(sink);
  engine::SetStderrLogging(true);
  return status;
}
