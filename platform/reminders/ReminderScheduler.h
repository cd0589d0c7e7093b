#pragma once
// The local-notification scheduler as the game reaches it: cancel every reminder the game
// scheduled, schedule one with the game's icon, and ask which notification's click opened or
// resumed the game. The scheduler keeps the list of pending reminders itself (every
// implementation the same way, here), so the driver and `zuzod --reminders` can print it.
//
// Implementations: reminders/sim (kept in memory; the driver and tests open the game "from a
// notification" by hand), reminders/desktop (transient systemd user timers that run
// `zuzod --remind ID`, which shows a desktop notification; the list kept in the state folder) and
// reminders/web (the page's notifications while it is open; the list kept beside the saved game).
// app/ makes one; the game reaches it through ReminderScheduler::Current(). Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"

namespace engine {

// What one reminder shows, and when.
struct ReminderRequest {
  std::int64_t delaySeconds = 0;  // after the moment it is scheduled
  std::string title;
  std::string text;
  Color smallIconTint = Color::White();
  std::string smallIcon = "icon_reminder";  // the scheduler's message symbol
  bool silent = false;                      // false: with the desktop's sound
};

// One reminder waiting to be shown.
struct PendingReminder {
  // Digits and '-' only (IsSafeReminderId), so it may stand in a unit name and on a command
  // line that a service manager expands. It is also the notification's data text.
  std::string id;
  std::int64_t dueUtcTicks = 0;  // Clock ticks (platform/device/Clock.h)
  std::string title;
  std::string text;
  bool operator==(const PendingReminder&) const = default;
};

// The notification whose click brought the game up.
struct OpeningNotification {
  std::string data;
};

// True for the ids this scheduler hands out: 1 to 40 characters, digits and '-', starting with
// a digit. Anything else (a '$', a '%', a space, a path) is refused wherever an id comes in.
bool IsSafeReminderId(std::string_view id);

class ReminderScheduler {
 public:
  // Becomes Current() until it goes (or another is made).
  ReminderScheduler();
  virtual ~ReminderScheduler();
  ReminderScheduler(const ReminderScheduler&) = delete;
  ReminderScheduler& operator=(const ReminderScheduler&) = delete;

  // The scheduler the program made, or null (then the game schedules nothing).
  static ReminderScheduler* Current() { return current_; }

  // Removes every reminder this game scheduled earlier that has not been shown.
  void CancelAll();
  // Schedules one reminder, shown once `request.delaySeconds` after now (read from the engine's
  // clock) with the game's own icon. Returns its id (its notification's data text).
  std::string ScheduleWithAppIcon(const ReminderRequest& request);
  // The notification whose click opened or resumed the game since the last ask, with its data
  // text, or nothing; each opening is told once, so a later plain resume finds nothing.
  std::optional<OpeningNotification> GetOpeningNotification() { return TakeOpening(); }

  // True when the game must ask the player before it schedules anything (a desktop's timers);
  // false where the platform asks for its own permission (the browser's page) or nothing reaches
  // the player (tests, the driver).
  virtual bool NeedsConsent() const { return false; }

  // What is pending, in the order scheduled (due order for the game's table).
  const std::vector<PendingReminder>& Pending() const { return pending_; }

  // Told of every cancel ("cancelAll", no reminder) and every reminder scheduled ("schedule"),
  // as it happens; the driver's trace listens.
  using Listener = std::function<void(std::string_view event, const PendingReminder* reminder)>;
  void SetListener(Listener listener) { listener_ = std::move(listener); }

 protected:
  // The pending list changed (after a cancel or a schedule); an implementation passes it on.
  virtual void Changed() {}
  virtual std::optional<OpeningNotification> TakeOpening() = 0;
  // The moment of now, in UTC clock ticks (the engine's clock).
  virtual std::int64_t NowTicks() const;

 private:
  static ReminderScheduler* current_;
  std::vector<PendingReminder> pending_;
  std::int64_t serial_ = 0;  // never reused in one run, so ids of two schedules never meet
  Listener listener_;
};

}  // namespace engine
