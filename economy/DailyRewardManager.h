#pragma once
// The daily gift timer: keeps the moment the next gift is due in the preference store (so the
// wait goes on across restarts) and draws the size of a gift. It grants nothing itself.
//
// Stored format: the decimal text of a signed 64-bit integer whose bits 0-61 count 100 ns ticks
// since 0001-01-01 and whose bits 62-63 give the kind (00 unspecified, 01 UTC, 10 local). A local
// time is stored as its UTC moment (the local ticks minus the offset in force then), so a due
// time keeps its moment when the device changes zone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/RunContext.h"

namespace knifeByTolvrin {

// A moment as the stored format packs it: ticks and their kind.
struct DateTime {
  enum class Kind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };
  std::int64_t ticks = 0;
  Kind kind = Kind::Unspecified;
};

class DailyRewardManager : public engine::Component {
 public:
  static constexpr const char* NextRewardTimePPK = "knifeGAMES_DAILY_REWARD_TIME";

  static DailyRewardManager* Instance() { return instanceSlot().Get(); }

  // --- scene settings ---
  int rewardHours = 2;
  int rewardMinutes = 0;
  int rewardSeconds = 0;
  int minRewardValue = 50;
  int maxRewardValue = 100;  // included

  bool CanRewardNow();
  // The due time minus the device's present local time, in ticks (signed).
  std::int64_t TimeUntilNextReward();
  void ResetNextRewardTime();
  int GetRandomReward() const;
  // The stored due time; the present local time when none is stored or it cannot be read.
  DateTime GetNextRewardTime();
  void SaveNextRewardTime(DateTime time);

  // The stored text of a moment, and back. Unpack gives nothing for a text that is not a decimal
  // 64-bit integer or a moment outside the years 1 to 9999, with the reason in `error`.
  static std::string Pack(DateTime time);
  static std::optional<DateTime> Unpack(std::string_view text, const char*& error);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  // This run's instance (engine::RunContext): a second run in one process never sees it.
  static engine::Handle<DailyRewardManager>& instanceSlot() {
    return engine::RunContext::Current().Get<engine::Handle<DailyRewardManager>>();
  }
  std::string reportedBadValue_;  // the unreadable text already reported, so it is logged once
};

// Hours (days dropped), minutes and seconds of a span of ticks, as the gift label shows them.
struct ClockParts {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
};
ClockParts SplitSpan(std::int64_t ticks);

}  // namespace knifeByTolvrin
