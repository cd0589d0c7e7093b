#pragma once
// DEPENDENCIES: the engine's clock (simulated in tests and the driver) and nothing else.
// LIMITATIONS: nothing is ever shown: reminders only wait in the list; a click on one is
// pretended with OpenFromNotification.
//
// The scheduler of tests and the headless driver: the pending list in memory, timed by the
// engine's clock, and an opening notification set by hand (the driver's open-from-reminder).

#include <optional>
#include <string>
#include <utility>

#include "platform/reminders/ReminderScheduler.h"

namespace engine {

class SimulatedReminderScheduler final : public ReminderScheduler {
 public:
  // The player clicked the notification with this data text: the next ask for the opening
  // notification finds it (a game that is starting, or one about to resume).
  void OpenFromNotification(std::string data) { opening_ = OpeningNotification{std::move(data)}; }
  bool OpeningWaits() const { return opening_.has_value(); }
  // Tests of the desktop's question make it ask first, as the desktop's scheduler does.
  void SetNeedsConsent(bool needs) { needsConsent_ = needs; }
  bool NeedsConsent() const override { return needsConsent_; }

 protected:
  std::optional<OpeningNotification> TakeOpening() override { return std::exchange(opening_, std::nullopt); }

 private:
  std::optional<OpeningNotification> opening_;
  bool needsConsent_ = false;
};

}  // namespace engine
