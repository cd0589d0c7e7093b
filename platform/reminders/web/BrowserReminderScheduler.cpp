// DEPENDENCIES: the browser's Notifications API (through the page's service worker where it has
// one), emscripten's file system for the kept list.
// LIMITATIONS: shown only while the page is open; permission is asked for after a touch, a
// click or a key only.
#include "platform/reminders/web/BrowserReminderScheduler.h"

#include <cstdlib>
#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/base/Log.h"
#include "platform/device/Clock.h"
#include "platform/reminders/ReminderList.h"

// The page's side, kept in Module.zuzodReminders: registers the service worker that shows the
// notifications where the page itself may not (phones) and brings a click back to the page.
// Returns a malloc'd text: the reminder named by the address (?reminder=ID, the worker's way of
// opening a closed page), or null. The address loses it, so a reload is no second opening.
// clang-format off
EM_JS(char*, zuzod_reminders_start, (), {
  var r = Module['zuzodReminders'] = Module['zuzodReminders'] ||
    {list: [], timers: [], asking: false, opened: "", worker: null};
  if (typeof window === 'undefined' || typeof navigator === 'undefined') return 0;
  if (navigator.serviceWorker && window.isSecureContext) {
    navigator.serviceWorker.register('service-worker.js', {updateViaCache: 'none'}).then(function(registration) {
      r.worker = registration;
    }).catch(function() {});
    navigator.serviceWorker.addEventListener('message', function(event) {
      if (event.data && typeof event.data.zuzodReminderOpened === 'string') r.opened = event.data.zuzodReminderOpened;
    });
  }
  var opened = new URLSearchParams(location.search).get('reminder');
  if (!opened) return 0;
  var others = location.search.slice(1).split('&').filter(function(part) {
    return part !== 'reminder' && part.indexOf('reminder=') !== 0;
  });
  if (window.history && history.replaceState)
    history.replaceState(null, "", location.pathname + (others.length ? '?' + others.join('&') : "") + location.hash);
  return allocateUTF8(opened);
});
// clang-format on

// Hands the pending list (JSON: id, title, text, due in Unix milliseconds) to the page, which
// times each reminder still to come while it stays open. Returns what the page may do with them:
// 0 no notifications are offered, 1 not yet permitted (asked at the next touch, click or key),
// 2 permitted, 3 refused.
// clang-format off
EM_JS(int, zuzod_reminders_arm, (const char* json), {
  var r = Module['zuzodReminders'];
  if (!r) return 0;
  r.list = JSON.parse(UTF8ToString(json));
  r.show = r.show || function(item) {
    var options = {body: item.text, tag: 'zuzod-reminder-' + item.id, data: item.id, icon: 'icon.svg'};
    if (r.worker && r.worker.showNotification) {
      r.worker.showNotification(item.title, options).catch(function() {});
      return;
    }
    try {
      var note = new Notification(item.title, options);
      note.onclick = function() { r.opened = item.id; window.focus(); note.close(); };
    } catch (e) {
      console.warn('zuzod: reminders: the browser did not show reminder ' + item.id + ': ' + e);
    }
  };
  r.arm = r.arm || function() {
    r.timers.forEach(function(timer) { clearTimeout(timer); });
    r.timers = [];
    var now = Date.now();
    r.list.forEach(function(item) {
      if (item.due <= now) return;
      var wait = function() {
        var left = item.due - Date.now();
        if (left <= 0) { r.show(item); return; }
        r.timers.push(setTimeout(wait, Math.min(left, 2147483647)));
      };
      wait();
    });
  };
  r.timers.forEach(function(timer) { clearTimeout(timer); });
  r.timers = [];
  if (typeof Notification === 'undefined' || typeof window === 'undefined' || !window.isSecureContext) return 0;
  if (Notification.permission === 'granted') { r.arm(); return 2; }
  if (Notification.permission === 'denied') return 3;
  if (!r.asking && r.list.length) {
    r.asking = true;
    var events = ['pointerup', 'touchend', 'keydown'];
    var ask = function() {
      events.forEach(function(name) { document.removeEventListener(name, ask, true); });
      var answered = false;
      var answer = function(permission) {
        if (answered) return;
        answered = true;
        r.asking = false;
        if (permission === 'granted') r.arm();
        _zuzod_reminders_answered(permission === 'granted' ? 1 : 0);
      };
      try {
        var promise = Notification.requestPermission(answer);
        if (promise && promise.then) promise.then(answer, function() { answer('denied'); });
      } catch (e) {
        answer('denied');
      }
    };
    events.forEach(function(name) { document.addEventListener(name, ask, true); });
  }
  return 1;
});
// clang-format on

// Asks the page to copy the saved game's folder, which holds the list, to IndexedDB.
// clang-format off
EM_JS(void, zuzod_reminders_keep, (), {
  if (Module['zuzodSyncStore']) Module['zuzodSyncStore']();
});
// clang-format on

// The reminder whose notification was clicked since the last ask, as a malloc'd text, or null.
// clang-format off
EM_JS(char*, zuzod_reminders_take_opened, (), {
  var r = Module['zuzodReminders'];
  if (!r || !r.opened) return 0;
  var opened = r.opened;
  r.opened = "";
  return allocateUTF8(opened);
});
// clang-format on

// The page's answer to the permission request.
extern "C" EMSCRIPTEN_KEEPALIVE void zuzod_reminders_answered(int granted) {
  if (engine::BrowserReminderScheduler* scheduler = engine::BrowserReminderScheduler::Instance())
    scheduler->PermissionAnswered(granted != 0);
}

namespace engine {
namespace {

constexpr const char* kShownOnlyWhileOpen =
    "reminders are shown only while this page is open (a page cannot schedule a notification for when it is "
    "closed); ";

// A reminder id handed in by the page, or nothing (with one line) when it is not one of ours.
std::optional<OpeningNotification> CheckedOpening(char* text) {
  if (!text) return std::nullopt;
  std::string id(text);
  std::free(text);
  if (!IsSafeReminderId(id)) {
    LogWarning("reminders: the page was opened by " + QuoteForLog(id, 80) + ", which is no reminder id; ignored");
    return std::nullopt;
  }
  return OpeningNotification{std::move(id)};
}

}  // namespace

BrowserReminderScheduler* BrowserReminderScheduler::instance_ = nullptr;

BrowserReminderScheduler::BrowserReminderScheduler(BrowserReminderOptions options) : options_(std::move(options)) {
  instance_ = this;
  openedBy_ = CheckedOpening(zuzod_reminders_start());
  Engine::Current().AddFrameHook(this);
}

BrowserReminderScheduler::~BrowserReminderScheduler() {
  if (changed_) Sync();
  if (Engine::HasCurrent()) Engine::Current().RemoveFrameHook(this);
  if (instance_ == this) instance_ = nullptr;
}

void BrowserReminderScheduler::Present() {
  if (changed_) Sync();
}

std::string BrowserReminderScheduler::KeptWhere() const {
  if (options_.folder.empty()) return "the pending list is kept in memory only";
  const std::string file = (options_.folder / kReminderListFile).string();
  if (!options_.kept)
    return "the pending list " + file + " lasts until the page is closed (" + options_.notKeptWhy + ")";
  return "the pending list is kept in the browser's storage (" + file + ")";
}

void BrowserReminderScheduler::SayOnce(const std::string& line) {
  if (said_) return;
  said_ = true;
  LogWarning(line);
}

void BrowserReminderScheduler::Sync() {
  changed_ = false;
  if (!options_.folder.empty()) {
    if (const std::string error = SaveReminderList(options_.folder / kReminderListFile, Pending()); !error.empty()) {
      if (!saveFailed_) LogWarning("reminders: " + error);
      saveFailed_ = true;
    } else if (options_.kept) {
      zuzod_reminders_keep();
    }
  }
  nlohmann::json items = nlohmann::json::array();
  for (const PendingReminder& r : Pending()) {
    const double dueMs = static_cast<double>((r.dueUtcTicks - kUnixEpochTicks) / (kTicksPerSecond / 1000));
    items.push_back({{"id", r.id}, {"title", r.title}, {"text", r.text}, {"due", dueMs}});
  }
  const int state = zuzod_reminders_arm(items.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  if (Pending().empty()) return;
  switch (state) {
    case 0:
      SayOnce(
          "reminders cannot be delivered here: this page is offered no notifications (the browser has none, or "
          "the page is served neither over https nor from this machine); " +
          KeptWhere());
      break;
    case 2:
      SayOnce(kShownOnlyWhileOpen + KeptWhere());
      break;
    case 3:
      SayOnce("reminders cannot be delivered here: notifications are not permitted for this page; " + KeptWhere());
      break;
    default:
      break;  // the answer to the request comes later
  }
}

void BrowserReminderScheduler::PermissionAnswered(bool granted) {
  if (granted)
    SayOnce(kShownOnlyWhileOpen + KeptWhere());
  else
    SayOnce("reminders cannot be delivered here: notifications are not permitted for this page; " + KeptWhere());
}

std::optional<OpeningNotification> BrowserReminderScheduler::TakeOpening() {
  if (openedBy_) return std::exchange(openedBy_, std::nullopt);
  return CheckedOpening(zuzod_reminders_take_opened());
}

}  // namespace engine
