// The game as a web page: the same start-up as the desktop window, on the browser's services.
// The page (app/web/index.html, page-pre.js) has mounted the saved game's folder on IndexedDB
// and packed the assets at /assets before this runs. The page's address may add options: `?trace`
// writes the driver's trace records to the console, one JSON line each, as the game plays;
// `?verbose` lets the program's plain log lines through as well (warnings always are).
//
// What a phone's browser asks of a game beyond the desktop's window, the page's side in
// page-pre.js: the back button is the back key (it closes the top panel, pauses a round, on
// the home screen asks whether to leave); a hidden page is held and silent, as a window without
// focus; the first tap on play in a browser's tab asks for full screen; the phone vibrates where
// a controller would shake, and the screen stays on through a wake lock.


#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <emscripten/emscripten.h>
#include <iostream>
#include <memory>
#include <string>

#include "app/AccessStore.h"
#include "app/Options.h"
#include "app/Startup.h"
#include "app/Trace.h"
#include "core/GameManagerKnife.h"
#include "economy/DailyRewardManager.h"
#include "platform/analytics/file/FileAnalytics.h"
#include "platform/base/Log.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/web/BrowserLinkOpener.h"
#include "platform/device/web/BrowserNetwork.h"
#include "platform/device/web/BrowserRumble.h"
#include "platform/device/web/BrowserScreenSleep.h"
#include "platform/device/web/BrowserSharer.h"
#include "platform/engine/Access.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/gui/FocusScope.h"
#include "platform/i18n/Language.h"
#include "platform/i18n/Translate.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/sqlite/SqlitePreferenceBackend.h"
#include "platform/prefs/web/BrowserStoreBackend.h"
#include "platform/window/GameWindow.h"
#include "platform/window/web/BrowserFrameLoop.h"
#include "scenes/GameContent.h"
#include "ui/HowToPlay.h"
#include "ui/LanguageSetting.h"
#include "ui/PauseMenu.h"

// clang-format off
EM_JS(int, zuzod_page_wants_trace, (), {
  return (typeof location !== "undefined" && new URLSearchParams(location.search).has("trace")) ? 1 : 0;
});
// Whether the device's main pointer is a finger (a phone or a tablet), before any touch.
EM_JS(int, zuzod_pointer_is_coarse, (), {
  return (typeof matchMedia === "function" && matchMedia("(pointer: coarse)").matches) ? 1 : 0;
});
// Whether the page's browser asks for reduced motion (the system's setting, as the browser
// passes it on).
EM_JS(int, zuzod_prefers_reduced_motion, (), {
  return (typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches) ? 1 : 0;
});

// A round starts: in a browser's tab (not an installed app, which opens standalone) the page
// asks once for full screen, while the tap on play still lets it (page-pre.js).
EM_JS(void, zuzod_page_round_started, (), {
  if (Module['zuzodRoundStarted']) Module['zuzodRoundStarted']();
});
// The player chose to leave: the page goes back past its own history entry (page-pre.js).
EM_JS(void, zuzod_page_leave, (), {
  if (Module['zuzodLeave']) Module['zuzodLeave']();
});
// The page's own lines (index.html, page-pre.js) in the language the game speaks, and the
// page's language named for the browser (its reader, its hyphenation).
EM_JS(void, zuzod_page_set_texts, (const char* language, const char* turn, const char* notKept, const char* ended), {
  if (typeof document === "undefined") return;
  var texts = { turn: UTF8ToString(turn), notKept: UTF8ToString(notKept), ended: UTF8ToString(ended) };
  Module['zuzodTexts'] = texts;
  document.documentElement.lang = UTF8ToString(language);
  var turnLine = document.getElementById("turn-text");
  if (turnLine) turnLine.textContent = texts.turn;
  var notKeptLine = document.getElementById("not-kept");
  if (notKeptLine) notKeptLine.textContent = texts.notKept;
});
// The face for Japanese, Chinese or Korean (code), fetched by the page only for a player who
// speaks it; the page answers through zuzod_page_face (page-pre.js).
EM_JS(void, zuzod_page_fetch_face, (const char* code), {
  if (Module['zuzodFetchFace']) Module['zuzodFetchFace'](UTF8ToString(code));
});
// clang-format on

namespace {
engine::GameWindow* gWindow = nullptr;
engine::Engine* gEngine = nullptr;
}  // namespace

namespace {

std::unique_ptr<engine::Preferences> BrowserPreferences(const Options& options) {
  const engine::ResolvedDirectory data = engine::ResolveDataDirectory(options.dataDir);
  std::string problem;
  const bool kept = engine::BrowserStoreBackend::PageKeepsFolder(data.path.string(), problem);
  return std::make_unique<engine::Preferences>(std::make_unique<engine::BrowserStoreBackend>(
      engine::SqlitePreferenceBackend::InDirectory(data), kept, problem,
      std::vector<std::string>{knifeByTolvrin::DailyRewardManager::NextRewardTimePPK}));
}

// What the page's own records say besides the driver's: the screen or pop-up in charge of the
// keys and the back button ("focus", with its object's name, "" for none) and whether the round
// is paused and the sound held ("hold"), each when it changes, so a report shows what the back
// button and a hidden page did.
class PageStateRecords final : public engine::FrameHook {
 public:
  PageStateRecords(Trace& trace, engine::Engine& engine, GameRuntime& game)
      : trace_(trace), engine_(engine), game_(game) {}
  void Present() override { Look(); }
  void Look() {
    const engine::FocusScope* scope = engine::FocusScope::Current();
    const std::string focus = scope ? scope->gameObject().name() : "";
    const PauseMenu* pause = PauseMenu::Instance();
    const bool paused = pause && pause->IsPaused();
    const bool held = game_.audio->PausedMuted();
    trace_.SetFrame(engine_.frameCount() + 1);
    if (focus != focus_) {
      focus_ = focus;
      trace_.Write("focus", {{"name", focus}});
    }
    if (!known_ || paused != paused_ || held != held_) {
      known_ = true;
      paused_ = paused;
      held_ = held;
      trace_.Write("hold", {{"paused", paused}, {"muted", held}});
    }
  }

 private:
  Trace& trace_;
  engine::Engine& engine_;
  GameRuntime& game_;
  std::string focus_;
  bool known_ = false;
  bool paused_ = false;
  bool held_ = false;
};
PageStateRecords* gPageState = nullptr;

// Where the page packs the game's compiled catalogues (app/web/Web.cmake),
// /locale/LANGUAGE/LC_MESSAGES/zuzod.mo, and where it puts the faces for Japanese, Chinese and
// Korean as they arrive (page-pre.js; the one the browser's languages ask for is there before
// main), beside the packed face of the languages' own names for the language list.
constexpr const char* kCatalogues = "/locale";
constexpr const char* kFonts = "/fonts";
constexpr const char* kNamesFace = "/fonts/NotoSansCJK-Bold-names.otf";
std::filesystem::path FaceFile(const std::string& code) {
  return std::filesystem::path(kFonts) / ("NotoSansCJK-Bold-" + code + ".otf");
}

// The page's own lines (the turn-your-phone card, the private window's line, the end card) in
// the language the game speaks, set again whenever the player picks another.
class PageTexts final : public engine::FrameHook {
 public:
  void Present() override {
    if (generation_ == engine::LanguageGeneration()) return;
    generation_ = engine::LanguageGeneration();
    std::string tag = engine::CurrentLanguage();  // "pt_BR" is the page's "pt-BR"
    for (char& c : tag)
      if (c == '_') c = '-';
    zuzod_page_set_texts(tag.c_str(), engine::Tr("Turn your phone upright to play"),
                         engine::Tr("progress is not kept in this window"),
                         engine::Tr("The game has ended. Tap to play again."));
  }

 private:
  unsigned generation_ = ~0u;
};

// The records a player's bug report needs from a page: scenes, phases, sounds, log lines and
// preference writes, in the driver's format, and the page's own (PageStateRecords).
void WriteTraceToConsole(engine::Engine& engine, GameRuntime& game) {
  static Trace trace(&std::cout);
  std::cout << std::unitbuf;        // each line reaches the console as it is written
  engine::SetStderrLogging(false);  // log lines are trace records now
  static engine::Engine* traced = &engine;
  auto frame = [] { trace.SetFrame(traced->frameCount() + 1); };
  engine.SetSceneLoadedListener([frame](engine::Scene& scene) {
    frame();
    trace.Write("scene", {{"name", scene.name()}, {"index", scene.buildIndex()}});
  });
  static engine::ScopedConnection<GameState> phases(GameManagerKnife::GameStateChanged(), [frame](GameState state) {
    frame();
    trace.Write("phase", {{"value", GameStateName(state)}});
  });
  game.audio->AddPlayListener([frame](const engine::PlayRecord& play) {
    frame();
    trace.Write("sound", {{"name", play.clip}, {"volume", std::round(play.volumeScale * 1000.0f) / 1000.0f}});
  });
  engine::AddLogSink([frame](engine::LogLevel, std::string_view line) {
    frame();
    trace.Write("log", {{"text", line}});
  });
  engine.prefs().SetWriteListener([frame](const std::string& key, const engine::PrefValue& value) {
    frame();
    if (const auto* i = std::get_if<std::int32_t>(&value))
      trace.Write("pref", {{"key", key}, {"value", *i}});
    else
      trace.Write("pref", {{"key", key}, {"value", std::get<std::string>(value)}});
  });
  static PageStateRecords pageState(trace, engine, game);
  engine.AddFrameHook(&pageState);
  gPageState = &pageState;
}

}  // namespace

// Called by the page (page-pre.js) as things happen, between frames.
extern "C" {
// The page was hidden or covered (1), or is in view again (0).
EMSCRIPTEN_KEEPALIVE void zuzod_page_hidden(int hidden) {
  if (gWindow && gEngine) gWindow->SetHidden(hidden != 0, *gEngine);
  if (gPageState) gPageState->Look();  // a hidden page draws no frame to say it in
}
// The browser's back button or gesture: the back key's press.
EMSCRIPTEN_KEEPALIVE void zuzod_page_back() {
  if (gEngine) gEngine->input().Queue(engine::InputEvent{engine::InputEvent::Kind::Back});
}
// The face for a language is in place (problem empty), or could not be fetched.
EMSCRIPTEN_KEEPALIVE void zuzod_page_face(const char* code, const char* problem) {
  const std::string language = code ? code : "";
  const std::string why = problem ? problem : "";
  LanguageSetting::FaceArrived(language, why.empty() ? FaceFile(language) : std::filesystem::path(), why);
}
}

int main() {
  const Options options;  // a page has no command line
  // gettext reads LANGUAGE, which page-pre.js sets from the browser's languages before main.
  engine::UseCatalogues(kCatalogues);
  LanguageSetting::UseFontsIn(kFonts);
  std::error_code noNames;
  if (std::filesystem::is_regular_file(kNamesFace, noNames)) LanguageSetting::AddFont(kNamesFace, "");
  LanguageSetting::FetchFacesWith([](const std::string& code) { zuzod_page_fetch_face(code.c_str()); });
  std::string looked;
  const std::filesystem::path assets = FindAssetsDirectory(&looked);
  if (assets.empty()) {
    std::fprintf(stderr, "zuzod: the page holds no assets (looked in %s)\n", looked.c_str());
    return 2;
  }

  engine::EngineServices services = MakeStandInServices();
  services.prefs = BrowserPreferences(options);
  services.devices = std::make_unique<engine::DeviceServices>(engine::MakeSystemDeviceServices());
  services.devices->rumble = std::make_unique<engine::BrowserRumble>();
  services.devices->screenSleep = std::make_unique<engine::BrowserScreenSleep>();
  services.devices->network = std::make_unique<engine::BrowserNetwork>();
  services.devices->sharing = std::make_unique<engine::BrowserSharer>();
  services.devices->links = std::make_unique<engine::BrowserLinkOpener>();
  if (const engine::ResolvedDirectory state = engine::ResolveStateDirectory(); state) {
    if (const std::string problem = engine::CreatePrivateDirectories(state.path); !problem.empty())
      engine::LogWarning(problem);
    services.analytics = std::make_unique<engine::FileAnalytics>(state.path);
  }
  // Kept for the life of the page: the frame loop never returns here.
  static engine::Engine engine(std::move(services));

  engine::WindowOptions windowOptions;
  windowOptions.title = "Zuzod";
  static engine::GameWindow window;
  if (const std::string problem = window.Open(windowOptions); !problem.empty()) {
    std::fprintf(stderr, "zuzod: cannot draw on the page (%s)\n", problem.c_str());
    return 1;
  }
  static std::unique_ptr<GameRuntime> game;
  try {
    game = std::make_unique<GameRuntime>(engine, window.device(), engine::AudioOutput::Device, assets, options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zuzod: %s\n", e.what());
    return 2;
  }
  static PageTexts pageTexts;
  engine.AddFrameHook(&pageTexts);
  // A hidden tab or a page that lost focus holds still and silent.
  window.onFocusChanged = [](bool focused) { game->audio->SetPausedMuted(!focused); };
  gWindow = &window;
  gEngine = &engine;
  static engine::ScopedConnection<GameState> rounds(GameManagerKnife::GameStateChanged(), [](GameState state) {
    if (state == GameState::Playing) zuzod_page_round_started();
  });
  if (zuzod_page_wants_trace()) WriteTraceToConsole(engine, *game);
  // On a touch screen the hints speak of taps from the first frame on.
  if (zuzod_pointer_is_coarse()) engine.input().lastDevice = engine::InputDevice::Touch;
  engine::Access::SetDeviceAsksReducedMotion(zuzod_prefers_reduced_motion() != 0);
  KeepAccessInPreferences();
  HowToPlay::EnableFirstTimeGuide();
  game->Start(engine);
  engine::RunOnAnimationFrames(window, engine, [] {
    engine.prefs().Flush();
    // The game has ended, the page stays (or goes back): the screen may sleep again.
    engine.devices().screenSleep->KeepScreenOn(false);
    zuzod_page_leave();
  });
}
