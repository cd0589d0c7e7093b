#pragma once
// The program's reminder runs that depend on the machine: the scheduler of a window run, the
// `zuzod --remind ID` run and the hand-off of a click to a game that already runs. The desktop
// has them in app/DesktopReminders.cpp (systemd user timers, desktop notifications), the browser
// build in app/web/BrowserReminders.cpp (the page's notifications); the top CMakeLists.txt builds
// one of the two.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/reminders/ReminderScheduler.h"

// The machine's own scheduler, for a run that is neither headless nor told to keep reminders
// in memory (MakeReminders in app/Startup.h decides). --reminder-opened names the click that
// started the game.
std::unique_ptr<engine::ReminderScheduler> MakeMachineReminders(const Options& options);

// zuzod --remind ID: shows the pending reminder ID and, on a click on Play, becomes the game
// opened by it. Returns the exit status.
int Remind(const std::string& id, const std::filesystem::path& assets);

// A game started by a click on reminder `id` found another game running on its data folder:
// tells that one of the click (it shows the message when it comes back). Returns the exit status
// after one line saying what happened.
int HandReminderClickToRunningGame(const std::string& id);

// zuzod --cancel-reminders: stops every timer of the game's reminders and empties the pending
// list. Returns the exit status after one line saying what was done.
int CancelReminders();

// The pending reminders of the state folder, for `option`: 0, or the exit status after one line
// saying why they cannot be read (app/Program.cpp).
int ReadReminderList(const char* option, std::filesystem::path& file, std::vector<engine::PendingReminder>& list);
