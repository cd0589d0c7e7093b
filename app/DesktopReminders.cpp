// DEPENDENCIES: a user systemd and a notification server on the session bus (through
// platform/reminders/desktop), execv to become the game after a click.
// LIMITATIONS: desktop only; the browser build has app/web/BrowserReminders.cpp instead.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <unistd.h>

#include "app/Reminders.h"
#include "platform/base/Log.h"
#include "platform/device/system/SystemClock.h"
#include "platform/i18n/Language.h"
#include "platform/i18n/Translate.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/reminders/ReminderList.h"
#include "platform/reminders/desktop/CommandRunner.h"
#include "platform/reminders/desktop/DesktopNotification.h"
#include "platform/reminders/desktop/SystemdReminderScheduler.h"

namespace {

// How long a shown reminder waits for its click before it is taken back.
constexpr std::chrono::minutes kReminderClickWait{15};

}  // namespace

std::unique_ptr<engine::ReminderScheduler> MakeMachineReminders(const Options& options) {
  engine::SystemdReminderOptions desktop;
  if (const engine::ResolvedDirectory state = engine::ResolveStateDirectory();
      state && engine::CreatePrivateDirectories(state.path).empty())
    desktop.stateFolder = state.path;
  // The reminder's Play opens the game on the folder this one plays on.
  if (const engine::ResolvedDirectory data = engine::ResolveDataDirectory(options.dataDir); data)
    desktop.dataFolder = data.path;
  std::error_code error;
  // The timers run this very program, wherever it was started from.
  desktop.program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!options.reminderOpened.empty()) desktop.openedBy = engine::OpeningNotification{options.reminderOpened};
  return std::make_unique<engine::SystemdReminderScheduler>(std::move(desktop));
}

// zuzod --remind ID, run by the reminder's timer: shows its notification, and on a click on
// Play becomes the game, opened by that reminder. Only the id came on the command line; what is
// shown comes from the pending list.
int Remind(const std::string& id, const std::filesystem::path& assets) {
  std::filesystem::path file;
  std::vector<engine::PendingReminder> list;
  if (const int status = ReadReminderList("--remind", file, list); status != 0) return status;
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.id == id; });
  if (it == list.end()) {
    // Its game scheduled anew since; its timer should have gone with that.
    std::fprintf(stderr, "zuzod: reminder %s is no longer pending; nothing to show\n", id.c_str());
    return 0;
  }
  engine::DesktopNotice notice;
  notice.title = it->title;
  notice.text = it->text;
  notice.smallIcon = std::filesystem::absolute(assets / "art" / "icon_reminder.svg").string();
  notice.largeIcon = std::filesystem::absolute(assets / "art" / "icon.svg").string();
  notice.desktopEntry = "org.zuzod.Zuzod";
  // The title and text were written in the game's language when scheduled; the button follows
  // the system's (the saved game is not opened to show a notification).
  engine::SetLanguage(engine::SystemLanguage());
  // TRANSLATORS: the button of a return reminder's desktop notification, opening the game.
  notice.actionLabel = engine::Tr("Play");
  const engine::NoticeResult shown = engine::ShowNotificationAndWait(notice, kReminderClickWait);
  if (shown.outcome == engine::NoticeOutcome::Failed) {
    std::fprintf(stderr, "zuzod: cannot show reminder %s: %s\n", id.c_str(), shown.error.c_str());
    return 1;
  }
  if (shown.outcome != engine::NoticeOutcome::Clicked) return 0;
  // The game itself, in this process's place (and so in the timer's service, which ends with it).
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  std::string self = program.empty() ? std::string("zuzod") : program.string();
  std::string option = "--reminder-opened=" + id;
  char* argv[] = {self.data(), option.data(), nullptr};
  ::execv(self.c_str(), argv);
  std::fprintf(stderr, "zuzod: cannot start the game for reminder %s: %s\n", id.c_str(), std::strerror(errno));
  return 1;
}

int CancelReminders() {
  std::filesystem::path file;
  std::vector<engine::PendingReminder> list;
  if (const int status = ReadReminderList("--cancel-reminders", file, list); status != 0) return status;
  if (const std::string error = engine::SaveReminderList(file, {}); !error.empty()) {
    std::fprintf(stderr, "zuzod: --cancel-reminders: %s\n", error.c_str());
    return 1;
  }
  // The same stop a start of the game runs: only the game's own timers.
  engine::SpawnCommandRunner runner;
  const engine::CommandResult stop =
      runner.Run({"systemctl", "--user", "stop", "--", std::string(engine::kReminderUnitPrefix) + "*.timer"});
  if (!stop.ok()) {
    std::fprintf(stderr, "zuzod: the pending list is emptied; no timer was stopped (no user systemd: %s)\n",
                 engine::EscapeForLog(stop.error, 160).c_str());
    return 0;
  }
  std::printf("Every reminder is cancelled (%zu were pending).\n", list.size());
  return 0;
}

int HandReminderClickToRunningGame(const std::string& id) {
  const engine::ResolvedDirectory state = engine::ResolveStateDirectory();
  const engine::SystemClock clock;
  const std::string error = state ? engine::HandOffReminderClick(state.path, id, clock.UtcNowTicks()) : state.error;
  if (error.empty()) {
    std::fprintf(stderr, "zuzod: the game is already running; it was told of the reminder\n");
    return 0;
  }
  std::fprintf(stderr, "zuzod: the game is already running, and cannot be told of the reminder: %s\n", error.c_str());
  return 1;
}
