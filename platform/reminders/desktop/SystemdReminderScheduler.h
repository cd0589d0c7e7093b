#pragma once
// DEPENDENCIES: systemctl and systemd-run of a user systemd (run through a CommandRunner, never
// a shell), a notification server on the session bus (DesktopNotification), a worker thread.
// LIMITATIONS: delivery is inexact (timers fire within a minute of their time, later if the
// machine sleeps); a reminder is only shown while the player is logged in to a desktop; without a
// user systemd or a notification server nothing is shown, and the list is only kept.
//
// The scheduler of the program on a desktop. Each pending reminder is a transient timer of the
// user's systemd, unit "zuzod-reminder-ID", whose service runs `<this program> --remind ID` with
// the game's data and state folders in its environment, and only while the program is there (a
// removed package leaves timers that end quietly instead of failing);
// cancel-all stops the timers named "zuzod-reminder-*" and no other unit. Only the id travels
// on that command line (the service manager expands '$' and '%' there); the title and the text
// are read back from the pending list, which is kept in the state folder's reminders.json.
//
// The main thread only changes the list in memory: a worker writes the file and brings the
// timers in line with the list a moment later (changes made together, such as a cancel and
// eight schedules, are taken as one), and at most once per minimumInterval, so a game that
// reloads its scene often does not keep systemd busy. Where reminders cannot be delivered, the
// list is still kept, and the log says so on the main thread at the end of a frame: the player
// reads kUndeliverableLine once on this machine (kUndeliverableSaidFile in the state folder
// remembers it until reminders are delivered again), the log file the reason at every start.
//
// The opening notification: a game started by a click (`--reminder-opened ID`) is told at its
// first ask; a click while the game already runs reaches it through a hand-off file in the state
// folder, read when the game resumes.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/reminders/ReminderScheduler.h"
#include "platform/reminders/desktop/CommandRunner.h"

namespace engine {

inline constexpr const char* kReminderUnitPrefix = "zuzod-reminder-";
inline constexpr const char* kReminderHandOffFile = "reminder-opened";
inline constexpr const char* kUndeliverableSaidFile = "reminders-undeliverable";
inline constexpr const char* kUndeliverableLine = "return reminders need a desktop session; none will be shown";
// A click handed to a running game counts only this long: an old one found later is no answer
// to anything the player did just now.
inline constexpr std::int64_t kHandOffLifetimeSeconds = 600;

struct SystemdReminderOptions {
  std::filesystem::path stateFolder;  // holds reminders.json and the hand-off; empty: neither
  // The game's data folder: a reminder's run, and the game its Play starts, use the data and
  // state folders the reminder was scheduled with (as ZUZOD_DATA_DIR and ZUZOD_STATE_DIR), not
  // the service manager's defaults. Empty: the defaults.
  std::filesystem::path dataFolder;
  std::filesystem::path program;  // what the timers run: this program
  // Runs systemctl and systemd-run; null: a SpawnCommandRunner on PATH.
  std::unique_ptr<CommandRunner> runner;
  // Empty when a notification server is reachable, else why not; null: the session bus's.
  std::function<std::string()> notificationServerMissing;
  // The click that started this game (--reminder-opened ID).
  std::optional<OpeningNotification> openedBy;
  bool background = true;  // false: the work waits for Flush(), on the caller's thread (tests)
  std::chrono::milliseconds settle{300};
  std::chrono::milliseconds minimumInterval{60'000};
};

// Leaves the click on reminder `id` for the game that already runs (it reads it when it
// resumes). Returns empty, or what failed.
std::string HandOffReminderClick(const std::filesystem::path& stateFolder, const std::string& id,
                                 std::int64_t nowUtcTicks);

class SystemdReminderScheduler final : public ReminderScheduler, public FrameHook {
 public:
  // Needs a running Engine (the clock, and the frame hook that writes its log lines).
  explicit SystemdReminderScheduler(SystemdReminderOptions options);
  ~SystemdReminderScheduler() override;

  // Brings the file and the timers in line with the list now and waits until they are (the
  // program's end, tests), then writes the log lines due.
  void Flush();

  // The argument vectors of one bring-in-line, for the list given (what Flush runs after the
  // cancel). Public so tests can read them without a worker.
  std::vector<std::string> CancelCommand() const;
  std::vector<std::string> ScheduleCommand(const PendingReminder& reminder, std::int64_t nowTicks) const;

  // FrameHook: the worker's log lines, on the main thread.
  void Present() override;
  // Timers on the player's own machine are asked for first.
  bool NeedsConsent() const override { return true; }

 protected:
  void Changed() override;
  std::optional<OpeningNotification> TakeOpening() override;

 private:
  void Worker();
  void Sync(const std::vector<PendingReminder>& list, std::int64_t nowTicks);
  // A log line of the worker, each kind once in the scheduler's life.
  void Notice(const std::string& kind, std::string line, LogLevel level = LogLevel::Warning);
  // Reminders cannot reach the player here, for the reason `detail` gives.
  void Undeliverable(const std::string& detail);
  void DeliverNotices();

  SystemdReminderOptions options_;
  std::optional<OpeningNotification> openedBy_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<PendingReminder> desired_;
  std::int64_t desiredNow_ = 0;  // the clock when desired_ was taken
  std::chrono::steady_clock::time_point desiredAt_{};
  std::uint64_t changes_ = 0;  // counts Changed()
  std::uint64_t synced_ = 0;   // the count last brought in line
  bool busy_ = false;
  bool flushing_ = false;
  bool stop_ = false;
  std::chrono::steady_clock::time_point lastSync_{};
  std::vector<std::string> noticesSaid_;
  std::vector<std::pair<LogLevel, std::string>> notices_;
  std::atomic<bool> noticesWaiting_{false};
  std::thread worker_;
};

}  // namespace engine
