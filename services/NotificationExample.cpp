/*
 * Turns a fixed table of return reminders into scheduler requests, and reports a launch or resume
 * that came from a click on one. On a start the consent decision picks the path: schedule anew,
 * only cancel, or put the question, whose yes comes back through ScheduleAll. Both scheduling
 * paths cancel first and then build one request per row in Schedule. Opening messages go another
 * way, from the scheduler's opening notification to the pop-up panel.
 */
#include "services/NotificationExample.h"

#include "platform/reminders/ReminderScheduler.h"
#include "services/NotificationPopUp.h"
#include "services/ReminderConsent.h"

namespace {

constexpr std::int64_t kSecondsPerHour = 3600;

}  // namespace

const std::array<NotificationExample::Row, 8>& NotificationExample::Table() {
  static const std::array<Row, 8> table{{
      {4, engine::TrMark("Relax your brain"), engine::TrMark("The ultimate knife challenge is here!")},
      {13, engine::TrMark("Funny levels "), engine::TrMark("Break the logs by throwing the knives!")},
      {48, engine::TrMark("Unlimited levels of funny."), engine::TrMark("Enjoy the fun of realistic knife hitting!")},
      {72, engine::TrMark("Most addictive game is here Now! "), engine::TrMark("Aim to hit the spinning circle")},
      {96, engine::TrMark("Unlimited levels of funny."), engine::TrMark("Enjoy the fun of realistic knife hitting!")},
      {120, engine::TrMark("Relax your brain"), engine::TrMark("Aim to hit the spinning circle")},
      {144, engine::TrMark("Most addictive game is here Now!"), engine::TrMark("Avoid the hunt by other agents to finish your mission")},
      {168, engine::TrMark("Most addictive game is here Now!"), engine::TrMark("Enjoy the fun of realistic knife hitting!")},
  }};
  return table;
}

void NotificationExample::CancelAll() {
  if (engine::ReminderScheduler* scheduler = engine::ReminderScheduler::Current()) scheduler->CancelAll();
}

void NotificationExample::Schedule(std::size_t row) {
  engine::ReminderScheduler* scheduler = engine::ReminderScheduler::Current();
  if (!scheduler) return;
  // `row` counts from 0 and must stay below the table's size, as operator[] does no check:
  // ScheduleNormal_8 passes 7, the last valid index.
  const Row& r = Table()[row];
  engine::ReminderRequest request;
  // The 64-bit constant makes the product 64-bit too: 4 hours give 14400 seconds, 168 hours give
  // 604800.
  request.delaySeconds = r.hours * kSecondsPerHour;
  // In the language spoken when it is scheduled: the reminder shows later, without the game.
  request.title = engine::Tr(r.title);
  request.text = engine::Tr(r.text);
  request.smallIconTint = kSmallIconTint;
  request.silent = false;
  scheduler->ScheduleWithAppIcon(request);
}

void NotificationExample::OnCreate() { ShowOpening(kStartedMessage); }

void NotificationExample::ScheduleAll() {
  engine::ReminderScheduler* scheduler = engine::ReminderScheduler::Current();
  if (!scheduler) return;
  // Without this, reminders of an earlier start would stay pending: one set at hour 0 for 4 hours
  // later would come just one hour after a start at hour 3.
  scheduler->CancelAll();
  for (std::size_t row = 0; row < Table().size(); ++row) Schedule(row);
}

void NotificationExample::OnStart() {
  switch (ReminderConsent::Current()) {
    case ReminderConsent::Decision::Allowed:
      CancelAll();
      ScheduleNormal_1();
      ScheduleNormal_2();
      ScheduleNormal_3();
      ScheduleNormal_4();
      ScheduleNormal_5();
      ScheduleNormal_6();
      ScheduleNormal_7();
      ScheduleNormal_8();
      break;
    case ReminderConsent::Decision::Refused:
      CancelAll();  // what an older start scheduled goes too
      break;
    // Nothing is scheduled or cancelled here; a yes reaches ScheduleAll through
    // ReminderConsent::Set.
    case ReminderConsent::Decision::NotAsked:
      if (ReminderConsent* consent = ReminderConsent::Instance()) consent->Ask();
      break;
  }
}

void NotificationExample::OnApplicationPause(bool paused) {
  if (!paused) ShowOpening(kResumedMessage);
}

void NotificationExample::ShowOpening(const char* message) {
  engine::ReminderScheduler* scheduler = engine::ReminderScheduler::Current();
  if (!scheduler) return;
  const std::optional<engine::OpeningNotification> opening = scheduler->GetOpeningNotification();
  if (!opening) return;
  // Translated before it is filled, because the lookup goes by the marked text with {data} still
  // in it.
  if (NotificationPopUp* popUp = NotificationPopUp::Instance()) popUp->Show(engine::Fill(engine::Tr(message), {{"data", opening->data}}));
}
