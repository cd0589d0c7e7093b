// DEPENDENCIES: the page's notifications (platform/reminders/web), the saved game's folder the
// page keeps in IndexedDB.
// LIMITATIONS: a page has no --remind run and no running game to hand a click to: its service
// worker brings a click to the page itself.
#include <cstdio>

#include "app/Reminders.h"
#include "platform/base/Log.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/web/BrowserStoreBackend.h"
#include "platform/reminders/web/BrowserReminderScheduler.h"

std::unique_ptr<engine::ReminderScheduler> MakeMachineReminders(const Options& options) {
  // Beside the saved game, so the list is kept (or not) as the game is.
  engine::BrowserReminderOptions browser;
  if (const engine::ResolvedDirectory data = engine::ResolveDataDirectory(options.dataDir); data) {
    browser.folder = data.path;
    browser.kept = engine::BrowserStoreBackend::PageKeepsFolder(data.path.string(), browser.notKeptWhy);
  }
  return std::make_unique<engine::BrowserReminderScheduler>(std::move(browser));
}

int Remind(const std::string& id, const std::filesystem::path&) {
  std::fprintf(stderr, "zuzod: --remind %s: the browser build shows its reminders from the page\n",
               engine::QuoteForLog(id, 80).c_str());
  return 2;
}

int CancelReminders() {
  std::fprintf(stderr, "zuzod: --cancel-reminders: the browser build keeps its reminders in the page\n");
  return 2;
}

int HandReminderClickToRunningGame(const std::string& id) {
  std::fprintf(stderr, "zuzod: the game is already running; the browser build cannot tell it of reminder %s\n",
               engine::QuoteForLog(id, 80).c_str());
  return 1;
}
