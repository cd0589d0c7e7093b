/*
 * Works out the reminder decision from the stored answer, with the scheduler as the fallback, and
 * carries out a change of it. Set saves first, then schedules or cancels, then closes the
 * question. OnUpdate reads the decision again each time, so the switch follows a change without
 * being told.
 */
#include "services/ReminderConsent.h"

#include "platform/engine/PersistentInstance.h"
#include "platform/engine/Services.h"
#include "platform/reminders/ReminderScheduler.h"
#include "services/NotificationExample.h"
#include "services/PopUpPanel.h"

ReminderConsent::Decision ReminderConsent::Current() {
  const std::int32_t stored = engine::PlayerPrefs::GetInt(kPrefKey, -1);
  if (stored == 1) return Decision::Allowed;
  if (stored == 0) return Decision::Refused;
  const engine::ReminderScheduler* scheduler = engine::ReminderScheduler::Current();
  // Reached when the store holds neither 1 nor 0; with no scheduler there is nobody to ask for,
  // and the decision is Allowed.
  return scheduler && scheduler->NeedsConsent() ? Decision::NotAsked : Decision::Allowed;
}

void ReminderConsent::Set(bool allowed) {
  engine::PlayerPrefs::SetInt(kPrefKey, allowed ? 1 : 0);
  engine::PlayerPrefs::Save();
  if (allowed) {
    NotificationExample::ScheduleAll();
  } else if (engine::ReminderScheduler* scheduler = engine::ReminderScheduler::Current()) {
    scheduler->CancelAll();
  }
  if (ReminderConsent* consent = Instance()) consent->Close();
}

void ReminderConsent::OnCreate() { engine::ClaimPersistentInstance(*this, instanceSlot()); }

void ReminderConsent::Ask() {
  engine::GameObject* p = panel.Get();
  if (p && !p->activeSelf()) pop_up_panel::Open(*p, kOpenTween);
}

void ReminderConsent::Close() { pop_up_panel::Close(panel.Get(), kCloseTween); }

void ReminderConsent::OnUpdate() {
  if (engine::Text* label = switchLabel.Get()) {
    const int now = Current() == Decision::Allowed ? 1 : 0;
    // -1 equals neither 0 nor 1, so a label seen for the first time gets its text at once.
    if (now != shown_) {
      label->SetMessage(now ? kSwitchOn : kSwitchOff);
      shown_ = now;
    }
  } else {
    shown_ = -1;  // a new scene's switch shows it again
  }
  pop_up_panel::KeepTheKeys(panel.Get());
}
