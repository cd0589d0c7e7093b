// Whether the game may remind the player to come back: asked once where the scheduler needs it,
// kept in the store, and the switch that turns them off cancels what is pending at once.

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "platform/reminders/sim/SimulatedReminderScheduler.h"
#include "services/NotificationExample.h"
#include "services/ReminderConsent.h"
#include "support/EngineFixture.h"

namespace {

class ReminderConsentTest : public testing_support::EngineFixture {
 protected:
  ReminderConsentTest() {
    auto* canvas = engine::GameObject::Create("ReminderConsent");
    consent = canvas->AddComponent<ReminderConsent>();
    auto* panel = engine::GameObject::Create("ReminderConsentPanel", canvas);
    panel->SetActive(false);
    consent->panel = panel;
    consent->switchLabel = engine::GameObject::Create("RemindersLabel", canvas)->AddComponent<engine::Text>();
  }

  // A start of the game scene: its reminders component is created now and started next frame.
  void Start() {
    if (example) engine::Destroy(&example->gameObject());
    example = engine::GameObject::Create("NotificationExample")->AddComponent<NotificationExample>();
    Frames(1);
  }
  std::string Label() const { return std::string(consent->switchLabel.Get()->text()); }
  // The question is up while its panel is.
  bool Asking() const { return consent->panel.Get()->activeSelf(); }

  engine::SimulatedReminderScheduler scheduler;
  ReminderConsent* consent = nullptr;
  NotificationExample* example = nullptr;
};

TEST_F(ReminderConsentTest, TheDesktopAsksOnceAndSchedulesOnlyOnceTheAnswerIsYes) {
  struct Case {
    const char* name;
    bool needsConsent;  // a desktop's timers; the browser and memory need none
    int answer;         // -1: none; 0 no; 1 yes
    bool asked;
    std::size_t pending;       // after the answer
    const char* label;         // the settings page's switch
    std::size_t pendingAfter;  // at the next start
  };
  const Case cases[] = {
      {"a desktop, yes", true, 1, true, 8, ReminderConsent::kSwitchOn, 8},
      {"a desktop, no", true, 0, true, 0, ReminderConsent::kSwitchOff, 0},
      {"a desktop, not answered yet", true, -1, true, 0, ReminderConsent::kSwitchOff, 0},
      {"nothing to ask", false, -1, false, 8, ReminderConsent::kSwitchOn, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng().prefs().SetInt(ReminderConsent::kPrefKey, -1);  // never asked
    scheduler.CancelAll();
    scheduler.SetNeedsConsent(c.needsConsent);
    Start();
    EXPECT_EQ(Asking(), c.asked);
    EXPECT_EQ(scheduler.Pending().size(), c.needsConsent ? 0u : 8u) << "nothing is scheduled before the answer";
    if (c.answer >= 0) ReminderConsent::Set(c.answer == 1);
    Frames(30);  // the pop-up's fade
    EXPECT_FALSE(Asking() && c.answer >= 0) << "an answer closes the question";
    EXPECT_EQ(scheduler.Pending().size(), c.pending);
    EXPECT_EQ(Label(), c.label);
    Start();
    EXPECT_EQ(scheduler.Pending().size(), c.pendingAfter);
    EXPECT_EQ(Asking(), c.answer < 0 && c.needsConsent) << "asked once: an answer is kept";
    consent->panel.Get()->SetActive(false);
  }
}

TEST_F(ReminderConsentTest, TheSwitchCancelsAtOnceAndTurnedOnAgainSchedulesTheEightFromNow) {
  Start();
  ASSERT_EQ(scheduler.Pending().size(), 8u);
  ReminderConsent::Toggle();
  EXPECT_TRUE(scheduler.Pending().empty()) << "cancelled at once, not at the next start";
  EXPECT_EQ(eng().prefs().GetInt(ReminderConsent::kPrefKey), 0);
  EXPECT_FALSE(eng().prefs().HasPendingWrites()) << "saved at once";
  Frames(1);
  EXPECT_EQ(Label(), ReminderConsent::kSwitchOff);
  ReminderConsent::Toggle();
  EXPECT_EQ(scheduler.Pending().size(), 8u);
  Frames(1);
  EXPECT_EQ(Label(), ReminderConsent::kSwitchOn);
}

}  // namespace
