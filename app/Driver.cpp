#include "app/Driver.h"

#include <cctype>
#include <cstdio>
#include <utility>

#include "core/GameManagerKnife.h"
#include "core/StateManager.h"
#include "economy/CharacterInfo.h"
#include "economy/CharacterManager.h"
#include "economy/CoinManager.h"
#include "platform/ads/house/HouseAdService.h"
#include "platform/base/Log.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/sim/SimulatedClock.h"
#include "platform/device/sim/SimulatedNetwork.h"
#include "platform/device/sim/SimulatedTickCount.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/FocusScope.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Text.h"
#include "platform/reminders/sim/SimulatedReminderScheduler.h"
#include "platform/render/FrameRenderer.h"
#include "scenes/KnifeGameScene.h"
#include "services/NotificationPopUp.h"
#include "ui/HowToPlay.h"

namespace {

using nlohmann::ordered_json;

// Adds to `out` without clearing it, walking the scene root by root. With includeInactive false,
// objects that are switched off are left out.
template <class T>
void Collect(engine::Scene& scene, std::vector<T*>& out, bool includeInactive) {
  for (const auto& root : scene.roots()) root->GetComponentsInChildren<T>(out, includeInactive);
}

constexpr std::string_view kKnifePrefix = "knife:";

}  // namespace

ordered_json ReminderJson(const engine::PendingReminder& r) {
  return {{"id", r.id}, {"due", engine::FormatDateTime(r.dueUtcTicks)}, {"title", r.title}, {"text", r.text}};
}

namespace {

std::string UpperCase(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The button of the collection grid's entry for the knife `name` (compared in upper case),
// scrolled into view; null when the scene shows no such entry.
engine::Button* KnifeEntry(std::string_view name) {
  // Only the asked-for name is raised to upper case; UnlockKey() is compared as it is.
  const std::string wanted = UpperCase(name);
  std::vector<CharacterInfo*> entries;
  Collect(engine::Engine::Current().ActiveScene(), entries, false);
  for (CharacterInfo* entry : entries) {
    if (entry->UnlockKey() != wanted) continue;
    const auto* rect = entry->gameObject().GetComponent<engine::RectTransform>();
    // Climbs from the entry's parent to the nearest ScrollRect and stops there, so an outer scroll
    // area is left alone. An entry without a RectTransform skips the loop and is not scrolled.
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

// A button by its object's name, or "knife:NAME" for an entry of the collection grid.
engine::RectTransform* ShownButton(std::string_view name) {
  // Looking up a "knife:" name scrolls its entry into view, so even the questions ButtonShown and
  // ButtonReachable can move the grid. The scrolling also has to come before the callers read
  // ScreenBounds, or they would get the entry's old place.
  engine::Button* button =
      name.starts_with(kKnifePrefix) ? KnifeEntry(name.substr(kKnifePrefix.size())) : engine::Button::FindByName(name);
  auto* rect = button ? button->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (!button || !button->IsInteractable() || !rect) return nullptr;
  return rect;
}

}  // namespace

// Holds references only, so the engine, options, trace and renderer must outlive the driver.
Driver::Driver(engine::Engine& engine, const Options& options, Trace& trace, engine::FrameRenderer& renderer)
    : engine_(engine), options_(options), trace_(trace), renderer_(renderer) {}

bool Driver::ApplyOpening(const std::vector<ScriptAction>& script, const std::string& scriptName) {
  using Kind = ScriptAction::Kind;
  for (const ScriptAction& a : script) {
    if (a.kind != Kind::Pref) continue;
    // A script that names how to play's key plays with its first-time rule; others (and the
    // simulated players) go straight to their first round.
    if (a.text == HowToPlay::kSeenKey) HowToPlay::EnableFirstTimeGuide();
    if (a.number == 0) {
      engine_.prefs().SetInt(a.text, static_cast<std::int32_t>(a.whole));
    } else {
      engine_.prefs().SetString(a.text, a.value);
    }
  }
  engine_.prefs().CommitFrame();
  for (const ScriptAction& a : script) {
    if (a.frames > 0) break;
    const bool reading =
        a.kind == Kind::Ticks || a.kind == Kind::ClockUtc || a.kind == Kind::TimeZone || a.kind == Kind::Network;
    if (reading && !Do(a)) {
      error_ = scriptName + ":" + std::to_string(a.line) + ": " + error_;
      return false;
    }
  }
  return true;
}

int Driver::Run(const std::vector<ScriptAction>& script, const std::string& scriptName) {
  const auto stop = [&](int line) {
    const std::string message = scriptName + ":" + std::to_string(line) + ": " + error_;
    trace_.Write("error", {{"text", message}});
    std::fprintf(stderr, "zuzod: %s\n", message.c_str());
    engine_.Quit();
    return 2;
  };
  for (const ScriptAction& action : script) {
    if (engine_.QuitRequested()) break;
    if (!Do(action)) return stop(action.line);
    // A picture that could not be written is a run that did not do what it was asked.
    if (!ScreenshotWritten()) return stop(screenshotLine_);
  }
  if (screenshotPending_ && !engine_.QuitRequested()) Step();  // the last picture asked for
  if (!ScreenshotWritten()) return stop(screenshotLine_);
  engine_.Quit();
  return 0;
}

bool Driver::ScreenshotWritten() {
  if (screenshotFailure_.empty()) return true;
  error_ = std::exchange(screenshotFailure_, {});
  return false;
}

void Driver::Step() { Step(options_.frameTime); }

void Driver::Step(float frameTime) {
  trace_.SetFrame(engine_.frameCount() + 1);
  engine_.Step(frameTime);
  if (screenshotPending_) {
    if (std::string failure = renderer_.TakeScreenshotError(); !failure.empty() && screenshotFailure_.empty())
      screenshotFailure_ = "screenshot: " + failure;
  }
  screenshotPending_ = false;
}

// Only queues the two events; the caller has to step two frames for the touch to be finished.
void Driver::QueueTap(engine::Vec2 at) {
  engine_.input().Queue({engine::InputEvent::Kind::PointerDown, at});
  engine_.input().Queue({engine::InputEvent::Kind::PointerUp, at});
}

bool Driver::ButtonShown(std::string_view name) { return ShownButton(name) != nullptr; }

bool Driver::ButtonReachable(std::string_view name) {
  engine::RectTransform* rect = ShownButton(name);
  if (!rect) return false;
  const engine::RectF bounds = rect->ScreenBounds();
  // The middle is the corner plus half the size: x 100 and width 60 give 130. QueuePress aims at
  // the same point, so this answer holds for its touch while the layout stays as it is.
  const engine::Vec2 centre{bounds.x + bounds.w * 0.5f, bounds.y + bounds.h * 0.5f};
  // ButtonAt gives the button a touch at that point would reach. Another button, or none, means
  // that this one is covered there.
  return engine::Canvas::ButtonAt(centre) == rect->gameObject().GetComponent<engine::Button>();
}

// Does not ask whether something covers the button. Use ButtonReachable first where that matters,
// since the touch goes to a screen position and not to the button itself.
bool Driver::QueuePress(std::string_view name) {
  engine::RectTransform* rect = ShownButton(name);
  if (!rect) return false;
  const engine::RectF bounds = rect->ScreenBounds();
  QueueTap({bounds.x + bounds.w * 0.5f, bounds.y + bounds.h * 0.5f});
  return true;
}

bool Driver::Do(const ScriptAction& a) {
  using Kind = ScriptAction::Kind;
  engine::DeviceServices::Simulated& sim = engine_.devices().simulated;
  switch (a.kind) {
    case Kind::Frames:
    case Kind::Seconds:
      // Counted in frames, not read off the game's time, so a paused or slowed game still
      // comes to the end of the line.
      for (std::int64_t i = 0; i < a.frames && !engine_.QuitRequested(); ++i) Step();
      return true;
    case Kind::Tap:
      QueueTap({a.x, a.y});
      Step();
      Step();
      return true;
    case Kind::Press:
      // A real press over the middle of the button: down in the next frame, up in the one after.
      if (!QueuePress(a.text)) {
        trace_.Write("error", {{"text", "line " + std::to_string(a.line) + ": no shown, clickable button named '" +
                                            engine::EscapeForLog(a.text) + "'"}});
        return true;
      }
      Step();
      Step();
      return true;
    case Kind::Back:
      engine_.input().Queue({engine::InputEvent::Kind::Back, {}});
      Step();
      return true;
    case Kind::Key:
    case Kind::ControllerButton:
      engine_.input().QueueKey(a.device, a.text);
      Step();
      return true;
    // The reader has checked the numbers, the date-time and the zone; what is left is a move
    // out of the years 1 to 9999 from where the clock stands.
    case Kind::ClockAdvance:
      return OnClock("clock +S", [&] { sim.clock->AdvanceSeconds(a.number); });
    case Kind::ClockSet:
      return OnClock("clock set", [&] { sim.clock->JumpToLocal(a.text); });
    case Kind::ClockUtc:
      return OnClock("clock utc", [&] { sim.clock->PinForNextFrame(a.whole); });
    case Kind::TimeZone:
      return OnClock("tz", [&] { sim.clock->SetTimeZone(a.text); });
    case Kind::Ticks:
      sim.tickCount->PinForNextFrame(static_cast<std::uint32_t>(a.whole));
      return true;
    case Kind::Network:
      sim.network->SetReachability(a.text == "on" ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                  : engine::NetworkReachability::NotReachable);
      return true;
    case Kind::AdsFill:
      if (auto* house = dynamic_cast<engine::HouseAdService*>(engine::AdService::Current()))
        house->SetFillOverride(a.text == "on");
      return true;
    case Kind::Screenshot:
      // Never over the saved game, the script or a file the run writes: a picture there would
      // lose what it holds.
      if (!files_) files_.emplace(options_);
      if (const std::string clash = files_->Clash(a.text, "'" + engine::EscapeForLog(a.text, kShownPathChars) + "'");
          !clash.empty()) {
        error_ = "screenshot: " + clash;
        return false;
      }
      // Taken at the end of the next frame the script runs, so asking for a picture does not
      // change what happens.
      renderer_.RequestScreenshot(a.text);
      screenshotLine_ = a.line;
      screenshotPending_ = true;
      return true;
    case Kind::Dump:
      Dump();
      return true;
    case Kind::Quit:
      engine_.Quit();
      return true;
    case Kind::Frame:
      Step(static_cast<float>(a.number));
      return true;
    case Kind::Pointer: {
      const auto kind = a.text == "down" ? engine::InputEvent::Kind::PointerDown
                        : a.text == "up" ? engine::InputEvent::Kind::PointerUp
                                         : engine::InputEvent::Kind::PointerMove;
      engine_.input().Queue({kind, {a.x, a.y}, engine::InputAction::Submit, a.device});
      return true;
    }
    case Kind::Input:
      if (a.text == "back") {
        engine_.input().Queue({engine::InputEvent::Kind::Back, {}});
      } else if (a.text == "wheel") {
        engine_.input().Queue({engine::InputEvent::Kind::Wheel, {0.0f, static_cast<float>(a.number)}});
      } else {
        engine_.input().Queue({engine::InputEvent::Kind::Action, {}, a.input, a.device});
      }
      return true;
    case Kind::Pause:
      engine_.SetPaused(a.text == "on");
      return true;
    case Kind::Pref:
      return true;  // applied before the game started (ApplyOpening)
    case Kind::Reminders: {
      ordered_json pending = ordered_json::array();
      if (const engine::ReminderScheduler* scheduler = engine::ReminderScheduler::Current())
        for (const engine::PendingReminder& r : scheduler->Pending()) pending.push_back(ReminderJson(r));
      trace_.Write("reminders", {{"pending", pending}});
      return true;
    }
    case Kind::OpenFromReminder:
      // The click reaches a game that is starting at its first ask; a running one was in the
      // background (the notification was in front) and comes back.
      if (auto* reminders = dynamic_cast<engine::SimulatedReminderScheduler*>(engine::ReminderScheduler::Current()))
        reminders->OpenFromNotification(a.text);
      engine_.SetPaused(true);
      engine_.SetPaused(false);
      Step();
      return true;
  }
  return true;
}

// Turns an exception from a clock change into Do's false result. `what` goes in front of the
// exception's text, so error_ reads like "tz: ..." and shows which kind of action failed.
template <class Change>
bool Driver::OnClock(const char* what, Change change) {
  try {
    change();
  } catch (const std::exception& e) {  // std::out_of_range or std::invalid_argument, one line
    error_ = std::string(what) + ": " + e.what();
    return false;
  }
  return true;
}

// Builds one JSON object and writes it as a single "state" entry. Managers that do not exist in
// the current scene give 0, false or null, so those keys are present in every dump;
// "notification", "ads" and "knives" appear only when there is something to tell.
void Driver::Dump() {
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
      // Tests the root itself first, then its descendants. An inactive match does not end the
      // search, as a later root may hold an active object of that name; the break keeps a name
      // from being listed twice.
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
  // Keyed by object name, so when several shown texts share a name the last one collected is kept.
  // The same goes for the buttons below.
  for (const engine::Text* t : texts) textMap[t->gameObject().name()] = t->text();
  state["texts"] = textMap;
  std::vector<engine::Button*> buttons;
  // Inactive buttons are collected too, unlike the texts, which is why each carries its own
  // "active" value.
  Collect(scene, buttons, true);
  ordered_json buttonMap = ordered_json::object();
  for (const engine::Button* b : buttons)
    buttonMap[b->gameObject().name()] = {{"active", b->gameObject().activeInHierarchy()},
                                         {"clickable", b->IsInteractable()}};
  state["buttons"] = buttonMap;
  if (const auto* house = dynamic_cast<const engine::HouseAdService*>(engine::AdService::Current())) {
    const engine::Ad* showing = house->ShowingAd();
    state["ads"] = {
        {"banner", house->BannerShown()},
        {"showing", showing ? ordered_json(engine::AdFormatName(showing->format())) : ordered_json(nullptr)}};
  }
  // The collection's grid: each knife in order, bought or not, and which one is selected.
  std::vector<CharacterInfo*> entries;
  Collect(scene, entries, false);
  if (!entries.empty()) {
    const CharacterManager* manager = CharacterManager::Instance();
    // -1 is used when there is no manager to ask for the selected index.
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
