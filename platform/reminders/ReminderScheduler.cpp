/*
 * Keeps the pending reminders and announces each change in a fixed order: the list is updated, the
 * listener is told, then Changed() lets the implementation pass the list on. The latest scheduler
 * constructed is the current one.
 */
#include "platform/reminders/ReminderScheduler.h"

#include "platform/device/Clock.h"
#include "platform/device/DeviceServices.h"
#include "platform/engine/Engine.h"

namespace engine {

ReminderScheduler* ReminderScheduler::current_ = nullptr;

bool IsSafeReminderId(std::string_view id) {
  // The leading digit matters: "-1" could be read as an option on a command line.
  if (id.empty() || id.size() > 40 || id[0] < '0' || id[0] > '9') return false;
  for (const char c : id)
    if (!((c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

ReminderScheduler::ReminderScheduler() { current_ = this; }

ReminderScheduler::~ReminderScheduler() {
  // A newer scheduler may have taken over already; it stays current.
  if (current_ == this) current_ = nullptr;
}

std::int64_t ReminderScheduler::NowTicks() const { return Engine::Current().devices().clock->UtcNowTicks(); }

void ReminderScheduler::CancelAll() {
  pending_.clear();
  if (listener_) listener_("cancelAll", nullptr);
  Changed();
}

std::string ReminderScheduler::ScheduleWithAppIcon(const ReminderRequest& request) {
  const std::int64_t now = NowTicks();
  PendingReminder reminder;
  // Seconds since year 1 rather than Unix time: never negative, whatever the clock was set to.
  reminder.id = std::to_string(now / kTicksPerSecond) + "-" + std::to_string(++serial_);
  const std::int64_t delay = request.delaySeconds < 0 ? 0 : request.delaySeconds;
  // Compares by division so the sum cannot overflow: with 10 seconds left before kMaxTicks, a
  // delay of 10 is added and 11 gives kMaxTicks.
  reminder.dueUtcTicks = delay > (kMaxTicks - now) / kTicksPerSecond ? kMaxTicks : now + delay * kTicksPerSecond;
  reminder.title = request.title;
  reminder.text = request.text;
  pending_.push_back(std::move(reminder));
  // The pointer is into the vector, so a listener must not keep it: a later schedule may move the
  // elements.
  if (listener_) listener_("schedule", &pending_.back());
  Changed();
  return pending_.back().id;
}

}  // namespace engine
