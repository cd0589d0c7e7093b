#pragma once
// Whether the player lets the game remind them to come back. On a desktop it is asked once, the
// first time the reminders would be scheduled, on the game's own pop-up (YES / NO THANKS); the
// answer is kept in the store (kPrefKey: 1 yes, 0 no) and the settings page's switch changes it.
// A scheduler that needs no asking (the browser's page asks for its own permission; a run that
// keeps the reminders in memory) counts as allowed until the player turns the switch off.
// NotificationExample asks it before it schedules; the pop-up lives for the whole run (the first
// one claims its object), so a scene reload does not lose the question.

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/RunContext.h"
#include "platform/gui/Text.h"
#include "platform/i18n/Translate.h"

class ReminderConsent : public engine::Component {
 public:
  static constexpr const char* kPrefKey = "REMINDERS_ALLOWED";
  static constexpr const char* kOpenTween = "ReminderConsentOpen";
  static constexpr const char* kCloseTween = "ReminderConsentClose";
  static constexpr const char* kSwitchOn = engine::TrMark("REMINDERS ON");
  static constexpr const char* kSwitchOff = engine::TrMark("REMINDERS OFF");

  enum class Decision { Allowed, Refused, NotAsked };
  // What the store and the scheduler say now.
  static Decision Current();
  // Keeps the answer; refused, every pending reminder is cancelled at once; allowed, the eight
  // reminders are scheduled from now. The question's pop-up closes.
  static void Set(bool allowed);
  // The settings page's switch: the other answer.
  static void Toggle() { Set(Current() != Decision::Allowed); }

  static ReminderConsent* Instance() { return instanceSlot().Get(); }

  // --- settings, filled in when the pop-up is built ---
  engine::Handle<engine::GameObject> panel;  // the question; hidden until asked
  engine::Handle<engine::Text> switchLabel;  // the settings page's switch (set by the game scene)

  // Shows the question (once per run: a reload of the scene while it is open keeps it open).
  void Ask();

  void OnCreate() override;
  // Keeps the switch's label in line with the answer, and the keys on the question while it shows.
  void OnUpdate() override;

 private:
  void Close();

  // This run's instance (engine::RunContext): a second run in one process never sees it.
  static engine::Handle<ReminderConsent>& instanceSlot() {
    return engine::RunContext::Current().Get<engine::Handle<ReminderConsent>>();
  }
  int shown_ = -1;  // the decision the switch's label shows, or -1
};
