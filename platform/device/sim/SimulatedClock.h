// DEPENDENCIES: the C library's zone database for offsets (TimeZone.h); nothing reads the host clock.
// LIMITATIONS: cannot follow the host machine's time or zone (that is the point), or run past 9999-12-31.
#pragma once
// The clock of tests and the headless driver: a UTC moment and a zone setting that only move
// when told to (set, advance, jump, or the frame loop's unscaled frame time), so a script and a
// seed give the same readings on every run and every machine.

#include <string>
#include <string_view>

#include "platform/device/Clock.h"

namespace engine {

class SimulatedClock final : public Clock {
 public:
  // 2026-01-01T00:00:00 UTC, the default start of a simulated run.
  static constexpr std::int64_t kDefaultStartTicks = 639'028'224'000'000'000;
  // A POSIX setting, so the default works without tzdata installed.
  static constexpr std::string_view kDefaultTimeZone = "UTC0";

  SimulatedClock() = default;
  // Throws as SetUtcTicks and SetTimeZone do.
  SimulatedClock(std::int64_t utcTicks, std::string_view timeZone);

  std::int64_t UtcNowTicks() const override { return utcTicks_; }
  std::int32_t UtcOffsetSecondsAt(std::int64_t utcTicks) const override;
  std::string TimeZoneSetting() const override { return timeZone_; }

  // Moves to a UTC moment. Throws std::out_of_range outside 0..kMaxTicks.
  void SetUtcTicks(std::int64_t utcTicks);

  // Changes the zone: the UTC moment stays, the local time follows the new offsets. The setting
  // must be explicit ("" would follow the host machine); throws std::invalid_argument otherwise
  // or when it is not a zone (TimeZone.h).
  void SetTimeZone(std::string_view timeZone);

  // Moves the clock by seconds, either way (a player setting the device clock back moves it
  // back). Sub-tick remainders are carried, so many small steps add up exactly. Throws
  // std::invalid_argument for a non-finite value, std::out_of_range past the years 1 to 9999.
  void AdvanceSeconds(double seconds);

  // Sets the clock to a local date-time "YYYY-MM-DDTHH:MM:SS" in its zone (a local time that
  // occurs twice or not at all is read as Clock::LocalToUtcTicks says). Throws as ParseDateTime.
  void JumpToLocal(std::string_view localDateTime);

  // Called by the frame loop once per frame with the frame's unscaled seconds (time scale does
  // not slow the device clock). Throws std::invalid_argument for a negative or non-finite value.
  // A frame that would carry the clock past the last moment of the calendar (kMaxTicks) leaves
  // it there and logs one line; the game plays on with the clock standing still until it is set
  // or moved back.
  void OnFrame(double unscaledSeconds);

  // Reads `utcTicks` from now, and again in the next frame whatever time that frame takes: a
  // replay pins the readings a recorded run took. Throws as SetUtcTicks does.
  void PinForNextFrame(std::int64_t utcTicks);

  // Whether the frames have run the clock into the end of the calendar (and it stands there).
  bool StoppedAtEnd() const { return stoppedAtEnd_; }

 private:
  std::int64_t utcTicks_ = kDefaultStartTicks;
  bool pinned_ = false;
  std::int64_t pin_ = 0;
  double carriedTicks_ = 0.0;  // the part of a tick that earlier advances left over, in [0, 1)
  std::string timeZone_{kDefaultTimeZone};
  bool stoppedAtEnd_ = false;
};

}  // namespace engine
