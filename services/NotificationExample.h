#pragma once
// The return reminders: every start of the game scene cancels what was scheduled before and
// schedules the eight reminders of the table again from now (once the player allows them,
// ReminderConsent), so they only come while the
// player stays away (4 h after the last start, the last a week after it). When the game was
// opened or resumed by a click on one, a short message says so on the reminders' pop-up panel
// (NotificationPopUp).
// Talks to the scheduler the program made (engine::ReminderScheduler::Current(); none: nothing
// is scheduled and nothing shown). One lives in the game scene.

#include <array>
#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/i18n/Translate.h"

class NotificationExample : public engine::Component {
 public:
  // The opening pop-up's words; {data} is the notification's data.
  static constexpr const char* kStartedMessage =
      engine::TrMark("The app was started by clicking a notification, callback.Data = {data}");
  static constexpr const char* kResumedMessage =
      engine::TrMark("The app was resumed by clicking a notification, callback.Data = {data}");
  // Every reminder's small icon tint.
  static constexpr engine::Color kSmallIconTint{0.0f, 0.6f, 1.0f, 1.0f};

  // One row of the schedule: whole hours after the start, the title and the text, used as
  // written (two titles end in a space).
  struct Row {
    int hours;
    const char* title;
    const char* text;
  };
  static const std::array<Row, 8>& Table();

  // Forwards to the scheduler's cancel-all.
  void CancelAll();
  // Cancels every reminder, then schedules the eight of the table from now (what a start does
  // once the player allowed reminders).
  static void ScheduleAll();
  void ScheduleNormal_1() { Schedule(0); }
  void ScheduleNormal_2() { Schedule(1); }
  void ScheduleNormal_3() { Schedule(2); }
  void ScheduleNormal_4() { Schedule(3); }
  void ScheduleNormal_5() { Schedule(4); }
  void ScheduleNormal_6() { Schedule(5); }
  void ScheduleNormal_7() { Schedule(6); }
  void ScheduleNormal_8() { Schedule(7); }
  // Asks for the opening notification: the game was started by a click.
  void OnCreate() override;
  // Cancels every reminder, then schedules the eight of the table, row 1 to row 8, where the
  // player allows reminders (ReminderConsent); where they were never asked, asks first, and
  // schedules nothing until they answer; where they said no, only cancels.
  void OnStart() override;
  // Only on resume: asks for the opening notification. Pausing does nothing.
  void OnApplicationPause(bool paused) override;

 private:
  static void Schedule(std::size_t row);
  void ShowOpening(const char* message);
};
