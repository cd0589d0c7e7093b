#include "economy/DailyRewardManager.h"

#include <algorithm>
#include <charconv>

#include "platform/base/Log.h"
#include "platform/device/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/Random.h"
#include "platform/engine/Services.h"

namespace knifeByTolvrin {

namespace {
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
constexpr std::int64_t kTwo62 = std::int64_t{1} << 62;
constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kUtcBit = std::uint64_t{1} << 62;

engine::Clock& DeviceClock() { return engine::Device::clock(); }

// A due time past the end of the calendar (a gift collected late on 9999-12-31) would be stored
// as a moment the next read rejects; it is kept as the last local moment that still reads back.
DateTime WithinCalendar(DateTime time) {
  if (time.kind != DateTime::Kind::Local) {
    time.ticks = std::clamp<std::int64_t>(time.ticks, 0, engine::kMaxTicks);
    return time;
  }
  const char* error = "";
  if (time.ticks <= engine::kMaxTicks && DailyRewardManager::Unpack(DailyRewardManager::Pack(time), error)) return time;
  // The stored UTC moment and its local reading must both lie in the calendar; walk back from
  // its last moment by the offset in force (twice covers an offset that changes on the way).
  const auto localOf = [](std::int64_t utc) {
    return utc + std::int64_t{DeviceClock().UtcOffsetSecondsAt(utc)} * engine::kTicksPerSecond;
  };
  std::int64_t utc = engine::kMaxTicks;
  for (int i = 0; i < 2 && localOf(utc) > engine::kMaxTicks; ++i) utc -= localOf(utc) - engine::kMaxTicks;
  return {std::min(localOf(utc), std::min(time.ticks, engine::kMaxTicks)), DateTime::Kind::Local};
}
}  // namespace

void DailyRewardManager::OnCreate() { engine::ClaimPersistentInstance(*this, instanceSlot()); }

void DailyRewardManager::OnDestroy() {
  if (instanceSlot() == this) instanceSlot().Reset();
}

std::string DailyRewardManager::Pack(DateTime time) {
  std::uint64_t bits = 0;
  if (time.kind == DateTime::Kind::Local) {
    std::int64_t utc = DeviceClock().LocalToUtcTicks(time.ticks);
    if (utc < 0) utc += kTwo62;
    bits = (static_cast<std::uint64_t>(utc) & kTicksMask) | kLocalBit;
  } else {
    bits = (static_cast<std::uint64_t>(time.ticks) & kTicksMask) | (time.kind == DateTime::Kind::Utc ? kUtcBit : 0);
  }
  return std::to_string(static_cast<std::int64_t>(bits));
}

std::optional<DateTime> DailyRewardManager::Unpack(std::string_view text, const char*& error) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    error = "not a decimal 64-bit integer";
    return std::nullopt;
  }
  const auto bits = static_cast<std::uint64_t>(value);
  DateTime time;
  if (bits & kLocalBit) {
    std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if (ticks > kTwo62 - 1 - engine::kTicksPerDay) ticks -= kTwo62;  // a moment just before year 1
    if (ticks > engine::kMaxTicks) {
      error = "a moment outside the years 1 to 9999";
      return std::nullopt;
    }
    const std::int64_t offset = DeviceClock().UtcOffsetSecondsAt(ticks < 0 ? 0 : ticks);
    std::int64_t local = ticks + offset * engine::kTicksPerSecond;
    if (local < 0) local += engine::kTicksPerDay;
    time = {local, DateTime::Kind::Local};
  } else {
    time = {static_cast<std::int64_t>(bits & kTicksMask),
            (bits & kUtcBit) ? DateTime::Kind::Utc : DateTime::Kind::Unspecified};
  }
  if (!engine::IsValidTicks(time.ticks)) {
    error = "a moment outside the years 1 to 9999";
    return std::nullopt;
  }
  return time;
}

DateTime DailyRewardManager::GetNextRewardTime() {
  // Read every frame by the gift button: a view, not a copy.
  const std::string_view stored = engine::PlayerPrefs::GetStringView(NextRewardTimePPK, "");
  // The clock is read only when the answer is "now": it costs a time-zone look-up.
  auto now = [] { return DateTime{DeviceClock().LocalNowTicks(), DateTime::Kind::Local}; };
  if (stored.empty()) return now();
  const char* error = "";
  if (std::optional<DateTime> time = Unpack(stored, error)) return *time;
  // An unreadable value must not stop the game: the gift counts as due, and the next collection
  // writes a good value over it.
  if (reportedBadValue_ != stored) {
    reportedBadValue_ = stored;
    engine::LogWarning(std::string("daily gift: ") + NextRewardTimePPK + " holds " + engine::QuoteForLog(stored) +
                       ", " + error + "; the gift counts as due");
  }
  return now();
}

std::int64_t DailyRewardManager::TimeUntilNextReward() {
  const DateTime due = GetNextRewardTime();
  return due.ticks - DeviceClock().LocalNowTicks();
}

bool DailyRewardManager::CanRewardNow() {
  if (TimeUntilNextReward() > 0) return false;
  // A gift collected so late on the calendar's last day that the next would fall after its end
  // is the last one: its due time was kept at the calendar's last moment, which the clock
  // reaches but never passes, so it must not make every gift from then on due at once.
  if (engine::PlayerPrefs::GetStringView(NextRewardTimePPK, "").empty()) return true;
  DateTime later = GetNextRewardTime();
  later.ticks += engine::kTicksPerSecond;
  return WithinCalendar(later).ticks == later.ticks;
}

void DailyRewardManager::ResetNextRewardTime() {
  const std::int64_t span =
      (static_cast<std::int64_t>(rewardHours) * 3600 + static_cast<std::int64_t>(rewardMinutes) * 60 + rewardSeconds) *
      engine::kTicksPerSecond;
  SaveNextRewardTime({DeviceClock().LocalNowTicks() + span, DateTime::Kind::Local});
}

void DailyRewardManager::SaveNextRewardTime(DateTime time) {
  engine::PlayerPrefs::SetString(NextRewardTimePPK, Pack(WithinCalendar(time)));
  engine::PlayerPrefs::Save();
}

int DailyRewardManager::GetRandomReward() const {
  const int v = engine::Random::Range(minRewardValue, maxRewardValue + 1);
  return (v / 5) * 5;
}

ClockParts SplitSpan(std::int64_t ticks) {
  const std::int64_t seconds = ticks / engine::kTicksPerSecond;
  return {static_cast<int>((seconds / 3600) % 24), static_cast<int>((seconds / 60) % 60),
          static_cast<int>(seconds % 60)};
}

}  // namespace knifeByTolvrin
