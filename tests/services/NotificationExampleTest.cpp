// The return reminders: the eight of the table from every start, and the message of a game
// opened or resumed from one.

#include <gtest/gtest.h>
#include <string>

#include "platform/device/DeviceServices.h"
#include "platform/device/sim/SimulatedClock.h"
#include "platform/engine/GameObject.h"
#include "platform/reminders/sim/SimulatedReminderScheduler.h"
#include "services/NotificationExample.h"
#include "services/NotificationPopUp.h"
#include "support/EngineFixture.h"

namespace {

// Due times are counted in ticks, so a row's hours multiply straight into its delay.
constexpr std::int64_t kHour = 3600 * engine::kTicksPerSecond;

// Fixture with a hand-built pop-up, the scheduler and the engine's simulated clock. Tests move the
// clock or announce a clicked notification, then start the component or pause and resume the
// engine, and read the result from the pending list or the panel.
class NotificationExampleTest : public testing_support::EngineFixture {
 protected:
  NotificationExampleTest() {
    auto* canvas = engine::GameObject::Create("NotificationPopUp");
    // The component sits on the canvas and not on the panel, so hiding the panel leaves the
    // component's own object active. The panel starts hidden, which lets a test take a visible
    // panel as proof of a message.
    popUp = canvas->AddComponent<NotificationPopUp>();
    auto* panel = engine::GameObject::Create("NotificationPanel", canvas);
    popUp->text = engine::GameObject::Create("NotificationText", panel)->AddComponent<engine::Text>();
    panel->SetActive(false);
    popUp->panel = panel;
  }

  // A start of the scene that holds the component: created now, started in the next frame.
  NotificationExample* Start() {
    // A second call replaces the earlier component, as loading the scene again would. On the first
    // call there is none yet.
    if (example) engine::Destroy(&example->gameObject());
    example = engine::GameObject::Create("NotificationExample")->AddComponent<NotificationExample>();
    Frames(1);
    return example;
  }
  // This is the engine's own clock, so advancing it moves the time from which the next start
  // counts its reminders.
  engine::SimulatedClock& Clock() { return *eng().devices().simulated.clock; }
  bool PanelShown() const { return popUp->panel.Get()->activeSelf(); }

  engine::SimulatedReminderScheduler scheduler;
  NotificationPopUp* popUp = nullptr;
  NotificationExample* example = nullptr;
};

// A start schedules every row of the table once, in order, each at its own whole hours after the
// start: the first four hours on, the last a week on, later rows later.
TEST_F(NotificationExampleTest, AStartSchedulesEachRowOfTheTableAtItsHours) {
  const auto& table = NotificationExample::Table();
  const std::int64_t start = Clock().UtcNowTicks();
  Start();
  const auto& pending = scheduler.Pending();
  ASSERT_EQ(pending.size(), table.size());
  EXPECT_EQ(table.front().hours, 4);
  EXPECT_EQ(table.back().hours, 7 * 24);
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(pending[i].title, table[i].title);
    EXPECT_EQ(pending[i].text, table[i].text);
    EXPECT_FALSE(std::string(table[i].title).empty() || std::string(table[i].text).empty());
    if (i > 0) {
      EXPECT_GT(table[i].hours, table[i - 1].hours);
    }
    // Whole hours after the start (the frame that starts it moves the simulated clock a little).
    EXPECT_EQ(pending[i].dueUtcTicks - pending[0].dueUtcTicks, (table[i].hours - table[0].hours) * kHour);
  }
  EXPECT_GE(pending[0].dueUtcTicks, start + 4 * kHour);
  EXPECT_LT(pending[0].dueUtcTicks, start + 4 * kHour + engine::kTicksPerSecond);
}

TEST_F(NotificationExampleTest, TwoStartsWithinAnHourLeaveExactlyEightTimedFromTheSecond) {
  std::vector<std::string> events;
  scheduler.SetListener([&](std::string_view event, const engine::PendingReminder*) { events.emplace_back(event); });
  Start();
  // Forty minutes is less than the first row's four hours, so the first start's reminders are
  // still waiting when the second start comes.
  Clock().AdvanceSeconds(40 * 60);
  const std::int64_t second = Clock().UtcNowTicks();
  Start();
  ASSERT_EQ(scheduler.Pending().size(), 8u);
  const std::int64_t first = scheduler.Pending().front().dueUtcTicks;
  EXPECT_GE(first, second + 4 * kHour);
  EXPECT_LT(first, second + 4 * kHour + engine::kTicksPerSecond);
  // The last row is due at 168 hours and the first at 4, hence 164 hours between them.
  EXPECT_EQ(scheduler.Pending().back().dueUtcTicks, first + 164 * kHour);
  // Each start cancels first, then schedules the eight rows in order.
  ASSERT_EQ(events.size(), 18u);
  EXPECT_EQ(events[0], "cancelAll");
  EXPECT_EQ(events[9], "cancelAll");
  // A reminder's id is its notification's data: unique, and safe on a command line.
  for (const engine::PendingReminder& r : scheduler.Pending()) EXPECT_TRUE(engine::IsSafeReminderId(r.id)) << r.id;
}

TEST_F(NotificationExampleTest, APlainResumeShowsNothingAndPausingSchedulesNothing) {
  Start();
  std::vector<std::string> events;
  // Attached after the start so that the start's own events are not counted; anything recorded
  // comes from the pause or the resume.
  scheduler.SetListener([&](std::string_view event, const engine::PendingReminder*) { events.emplace_back(event); });
  eng().SetPaused(true);
  eng().SetPaused(false);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(scheduler.Pending().size(), 8u);
}

TEST_F(NotificationExampleTest, AClickThatStartsOrResumesTheGameShowsItsMessageOnce) {
  // Set before the component exists, so its start finds the click waiting. The start also uses it
  // up, as the last check of this part shows.
  scheduler.OpenFromNotification("63850000000-3");
  Start();
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(popUp->message(), "The app was started by clicking a notification, callback.Data = 63850000000-3");
  EXPECT_FALSE(scheduler.OpeningWaits());

  popUp->Close();
  // Half a second of frames lets the closing finish before the panel is checked.
  Frames(30);
  EXPECT_FALSE(PanelShown());
  scheduler.OpenFromNotification("63850000000-5");
  eng().SetPaused(true);
  EXPECT_FALSE(PanelShown()) << "pausing shows nothing";
  eng().SetPaused(false);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(popUp->message(), "The app was resumed by clicking a notification, callback.Data = 63850000000-5");

  // Told once: the next plain resume finds nothing new.
  popUp->Close();
  Frames(30);
  // No new click is announced before this pause, so the message of the earlier one must not come
  // back.
  eng().SetPaused(true);
  eng().SetPaused(false);
  EXPECT_FALSE(PanelShown());
}

// With a limit of 34 the first line stops at 33 characters, because " notification," would bring
// it to 47; the second line is 33 long as well. A word longer than the limit is kept whole: the 21
// letters stay together at a limit of 8, and the break comes at the next space.
TEST(NotificationPopUp, BreaksTheMessageAtSpacesToFitThePanel) {
  EXPECT_EQ(
      NotificationPopUp::BreakIntoLines("The app was started by clicking a notification, callback.Data = 7-1", 34),
      "The app was started by clicking a\nnotification, callback.Data = 7-1");
  EXPECT_EQ(NotificationPopUp::BreakIntoLines("averyveryverylongword short", 8), "averyveryverylongword\nshort");
  EXPECT_EQ(NotificationPopUp::BreakIntoLines("", 8), "");
}

}  // namespace
