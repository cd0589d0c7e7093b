// DEPENDENCIES: systemctl and systemd-run of a user systemd, a notification server on the session
// bus, a worker thread.
// LIMITATIONS: inexact delivery; nothing is shown without a user systemd and a notification server.
#include "platform/reminders/desktop/SystemdReminderScheduler.h"

#include <charconv>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/base/Log.h"
#include "platform/base/RegularFile.h"
#include "platform/device/Clock.h"
#include "platform/reminders/ReminderList.h"
#include "platform/reminders/desktop/DesktopNotification.h"

namespace engine {
namespace {

// A path the service manager would read as it is: no '$' or '%' (which it expands), no
// control characters.
bool SafeOnCommandLine(const std::string& path) {
  // An empty path fails too, which is how Sync stops when options_.program was never set.
  if (path.empty()) return false;
  // Read as unsigned, because a signed char would make the bytes of a UTF-8 letter such as 'é'
  // negative, and so below 0x20, and refuse the path.
  for (const unsigned char c : path)
    if (c == '$' || c == '%' || c < 0x20 || c == 0x7f) return false;
  return true;
}

// Measured on the steady clock, so setting the wall clock meanwhile does not change the result.
std::int64_t TicksSince(std::chrono::steady_clock::time_point then) {
  const auto elapsed = std::chrono::steady_clock::now() - then;
  // The division comes first, so kTicksPerSecond must be a whole multiple of a million; a smaller
  // value would make the factor 0.
  return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * (kTicksPerSecond / 1'000'000);
}

}  // namespace

std::string HandOffReminderClick(const std::filesystem::path& stateFolder, const std::string& id,
                                 std::int64_t nowUtcTicks) {
  // Refused with a message here, since TakeOpening drops a bad id without a word.
  if (!IsSafeReminderId(id)) return "not a reminder id: " + QuoteForLog(id);
  // One line, "ID SECONDS": TakeOpening splits it at the first space and judges the click's age by
  // the seconds.
  return WriteFileAtomically(stateFolder / kReminderHandOffFile,
                             id + " " + std::to_string(nowUtcTicks / kTicksPerSecond) + "\n");
}

// openedBy_ is taken out of options_, so options_ must stay declared before it in the class.
SystemdReminderScheduler::SystemdReminderScheduler(SystemdReminderOptions options)
    : options_(std::move(options)), openedBy_(std::move(options_.openedBy)) {
  if (!options_.runner) options_.runner = std::make_unique<SpawnCommandRunner>();
  if (!options_.notificationServerMissing)
    options_.notificationServerMissing = [] { return NotificationServerMissing(); };
  // A click left for a game that was running before this one is no answer to this start.
  if (!options_.stateFolder.empty()) {
    // Having no file to remove is the usual case, so the result is not looked at.
    std::error_code error;
    std::filesystem::remove(options_.stateFolder / kReminderHandOffFile, error);
  }
  Engine::Current().AddFrameHook(this);
  // Started last: the worker reads options_ without the lock, so the defaults above must be in
  // place.
  if (options_.background) worker_ = std::thread([this] { Worker(); });
}

SystemdReminderScheduler::~SystemdReminderScheduler() {
  // The list of the moment reaches the file and the timers before the program ends.
  Flush();
  {
    // Set under the lock, or the worker could test stop_, miss the wake-up and sleep on while
    // join() waits.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  if (Engine::HasCurrent()) Engine::Current().RemoveFrameHook(this);
}

// No shell touches the '*'; systemctl matches it against the loaded units itself. This has to run
// before ScheduleCommand's commands, because systemd-run refuses a unit name that is still loaded.
std::vector<std::string> SystemdReminderScheduler::CancelCommand() const {
  return {"systemctl", "--user", "stop", "--", std::string(kReminderUnitPrefix) + "*.timer"};
}

std::vector<std::string> SystemdReminderScheduler::ScheduleCommand(const PendingReminder& reminder,
                                                                   std::int64_t nowTicks) const {
  // The delay counts from the moment the timer starts, so nowTicks must be close to the present.
  // Fractions are cut: 90.7 s ahead gives 90, and 0.4 s gives 0, raised to 1.
  const std::int64_t seconds = std::max<std::int64_t>(1, (reminder.dueUtcTicks - nowTicks) / kTicksPerSecond);
  std::vector<std::string> command = {
      "systemd-run", "--user", "--quiet", "--collect", "--no-block",
      "--unit=" + std::string(kReminderUnitPrefix) + reminder.id, "--description=Zuzod reminder",
      "--on-active=" + std::to_string(seconds) + "s", "--timer-property=AccuracySec=1min",
      // A timer whose program went with its package is skipped, not failed, and collected.
      "--property=ConditionFileIsExecutable=" + options_.program.string()};
  if (!options_.dataFolder.empty()) command.push_back("--setenv=ZUZOD_DATA_DIR=" + options_.dataFolder.string());
  if (!options_.stateFolder.empty()) command.push_back("--setenv=ZUZOD_STATE_DIR=" + options_.stateFolder.string());
  for (const std::string& part : {std::string("--"), options_.program.string(), std::string("--remind"), reminder.id})
    command.push_back(part);
  return command;
}

// Copies the list and the engine's time under the lock, so the worker never calls Pending() or
// NowTicks() itself.
void SystemdReminderScheduler::Changed() {
  {
    std::lock_guard lock(mutex_);
    desired_ = Pending();
    desiredNow_ = NowTicks();
    desiredAt_ = std::chrono::steady_clock::now();
    ++changes_;
  }
  wake_.notify_all();
}

void SystemdReminderScheduler::Flush() {
  if (!options_.background) {
    // Without a worker no other thread syncs, so the counters are compared without the lock.
    if (changes_ != synced_) {
      Sync(desired_, desiredNow_);
      synced_ = changes_;
    }
  } else {
    std::unique_lock lock(mutex_);
    // Cuts short both of the worker's waits, the settling and the minimum interval.
    flushing_ = true;
    wake_.notify_all();
    done_.wait(lock, [&] { return synced_ == changes_ && !busy_; });
    flushing_ = false;
  }
  // Comes last, so that lines from the sync just finished are written by this same call.
  DeliverNotices();
}

void SystemdReminderScheduler::Worker() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // A stop does not discard work: changes not yet synced get one more pass before the loop ends.
    wake_.wait(lock, [&] { return stop_ || changes_ != synced_; });
    if (changes_ == synced_) break;  // told to stop, with nothing left to do
    // Let a burst of changes (a cancel and its eight schedules) end before acting on it.
    while (!flushing_ && !stop_) {
      // Each new change starts the quiet time over. With settle at 300 ms, changes at 0, 100 and
      // 250 ms are acted on at about 550 ms.
      const std::uint64_t seen = changes_;
      if (!wake_.wait_for(lock, options_.settle, [&] { return changes_ != seen || flushing_ || stop_; })) break;
    }
    // The first sync has no predecessor and skips this wait. Later, with an interval of 60 s, a
    // change 10 s after the last sync waits 50 s more.
    if (lastSync_ != std::chrono::steady_clock::time_point{})
      wake_.wait_until(lock, lastSync_ + options_.minimumInterval, [&] { return flushing_ || stop_; });
    // Copied only after the waits, so changes made during them are included.
    const std::vector<PendingReminder> list = desired_;
    const std::uint64_t target = changes_;
    // Moves the snapshot's time forward by the wait: a reminder due 3600 s after the change,
    // synced 60 s later, gets a timer of 3540 s.
    const std::int64_t now = desiredNow_ + TicksSince(desiredAt_);
    busy_ = true;
    // Sync must run unlocked: Notice takes the same mutex, and Changed() would otherwise hold up
    // the main thread while commands run.
    lock.unlock();
    Sync(list, now);
    lock.lock();
    busy_ = false;
    // The count copied before the sync, not changes_: a change made meanwhile leaves the two
    // unequal and brings another pass.
    synced_ = target;
    lastSync_ = std::chrono::steady_clock::now();
    done_.notify_all();
  }
}

// Saves first, so the list is kept even when a later step returns early; then clears all old
// timers and sets new ones.
void SystemdReminderScheduler::Sync(const std::vector<PendingReminder>& list, std::int64_t nowTicks) {
  std::string kept = "the pending list is kept in memory only";
  if (!options_.stateFolder.empty()) {
    const std::filesystem::path file = options_.stateFolder / kReminderListFile;
    kept = "the pending list is kept in " + QuoteForLog(file.string(), 4096) + " ('zuzod --reminders' prints it)";
    if (const std::string error = SaveReminderList(file, list); !error.empty()) Notice("save", "reminders: " + error);
  }
  // Doubles as the test for a user systemd, so it runs for an empty list too.
  const CommandResult cancel = options_.runner->Run(CancelCommand());
  if (!cancel.ok()) {
    Undeliverable("reminders cannot be delivered here: no user systemd (" + EscapeForLog(cancel.error, 160) + "); " +
                  kept);
    return;
  }
  // With nothing to show, a missing notification server is not worth a line.
  if (list.empty()) return;
  if (const std::string missing = options_.notificationServerMissing(); !missing.empty()) {
    Undeliverable("reminders cannot be delivered here: " + missing + "; " + kept);
    return;
  }
  if (!SafeOnCommandLine(options_.program.string())) {
    Notice("undeliverable",
           "reminders cannot be delivered here: the program's path " + QuoteForLog(options_.program.string(), 160) +
               " is empty or holds '$', '%' or a control character, which systemd would expand; " + kept);
    return;
  }
  for (const std::filesystem::path* folder : {&options_.dataFolder, &options_.stateFolder}) {
    // An empty folder is fine here, as ScheduleCommand then leaves its variable out.
    if (folder->empty() || SafeOnCommandLine(folder->string())) continue;
    Notice("undeliverable", "reminders cannot be delivered here: the folder " + QuoteForLog(folder->string(), 160) +
                                " holds '$', '%' or a control character, which systemd would expand; " + kept);
    return;
  }
  // Delivered again: should that change, the player is told again.
  if (!options_.stateFolder.empty()) {
    std::error_code error;
    std::filesystem::remove(options_.stateFolder / kUndeliverableSaidFile, error);
  }
  for (const PendingReminder& reminder : list) {
    if (reminder.dueUtcTicks <= nowTicks) continue;  // its moment has passed: nothing to time
    // A failure does not stop the remaining reminders, but only the first is logged, as they share
    // one notice kind.
    const CommandResult run = options_.runner->Run(ScheduleCommand(reminder, nowTicks));
    if (!run.ok())
      Notice("schedule",
             "reminders: systemd-run could not time reminder " + reminder.id + ": " + EscapeForLog(run.error, 160));
  }
}

void SystemdReminderScheduler::Undeliverable(const std::string& detail) {
  // A machine without a desktop session (a container, a server, CI) is no fault to warn about
  // at every start: the player reads one plain line once, the state folder remembers it was
  // said, and the log file gets the detail each time.
  bool said = false;
  if (!options_.stateFolder.empty()) {
    const std::filesystem::path marker = options_.stateFolder / kUndeliverableSaidFile;
    std::error_code error;
    // Looks at the name itself without following a link, so a dangling link also counts as said.
    said = std::filesystem::exists(std::filesystem::symlink_status(marker, error));
    if (!said) std::ofstream(marker) << "the game said that reminders cannot be shown here\n";
  }
  // Shares its kind with the path refusals in Sync, so only the first of these lines appears in a
  // run.
  if (!said) Notice("undeliverable", kUndeliverableLine);
  Notice("undeliverable-detail", detail, LogLevel::Info);
}

void SystemdReminderScheduler::Notice(const std::string& kind, std::string line, LogLevel level) {
  {
    std::lock_guard lock(mutex_);
    for (const std::string& said : noticesSaid_)
      if (said == kind) return;
    noticesSaid_.push_back(kind);
    notices_.push_back({level, std::move(line)});
  }
  // Raised after the line is queued. If DeliverNotices took the line in between, the flag merely
  // causes one empty delivery.
  noticesWaiting_.store(true, std::memory_order_release);
}

void SystemdReminderScheduler::Present() {
  if (noticesWaiting_.load(std::memory_order_acquire)) DeliverNotices();
}

void SystemdReminderScheduler::DeliverNotices() {
  std::vector<std::pair<LogLevel, std::string>> lines;
  {
    std::lock_guard lock(mutex_);
    lines.swap(notices_);
    // Cleared under the same lock as the swap; done later, it could wipe the flag of a line queued
    // in between, which would then wait unseen.
    noticesWaiting_.store(false, std::memory_order_release);
  }
  // Logged from the local copy, so the worker is not held up by the writing.
  for (const auto& [level, line] : lines) LogMachineNotice(line, level);
}

std::optional<OpeningNotification> SystemdReminderScheduler::TakeOpening() {
  // The starting click goes first and is given once; a hand-off file stays for the next ask.
  if (openedBy_) return std::exchange(openedBy_, std::nullopt);
  if (options_.stateFolder.empty()) return std::nullopt;
  const std::filesystem::path file = options_.stateFolder / kReminderHandOffFile;
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return std::nullopt;
  std::string text;
  const std::string readError = ReadRegularFile(file, 256, text);
  std::filesystem::remove(file, error);  // told once, whatever it held
  if (!readError.empty()) return std::nullopt;
  const auto space = text.find(' ');
  if (space == std::string::npos) return std::nullopt;
  const std::string id = text.substr(0, space);
  std::int64_t at = 0;
  const char* begin = text.data() + space + 1;
  const char* end = text.data() + text.size();
  // Leaves out the newline HandOffReminderClick wrote, so the number must reach exactly to the
  // end: "ID 12x" is refused.
  if (!text.empty() && text.back() == '\n') --end;
  const auto [stop, ec] = std::from_chars(begin, end, at);
  if (ec != std::errc() || stop != end || !IsSafeReminderId(id)) return std::nullopt;
  const std::int64_t age = NowTicks() / kTicksPerSecond - at;
  // Up to 60 s in the future is accepted, for a clock set back slightly. An age of 600 s still
  // counts, 601 does not.
  if (age < -60 || age > kHandOffLifetimeSeconds) return std::nullopt;
  return OpeningNotification{id};
}

}  // namespace engine
