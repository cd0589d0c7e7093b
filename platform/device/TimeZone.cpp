// DEPENDENCIES: the C library's zone handling (setenv/tzset/localtime_r/tm_gmtoff) and tzdata files.
// LIMITATIONS: cannot run off the main thread (TZ is process-wide), or see tzdata updated while running.
#include "platform/device/TimeZone.h"

#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/base/Log.h"

namespace engine {
namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks a POSIX TZ string: std offset [dst [offset] [,start[/time],end[/time]]].
class PosixTzReader {
 public:
  explicit PosixTzReader(std::string_view text) : s_(text) {}

  // Empty when the whole text is a POSIX TZ string, else where and why the reading stopped.
  std::string Check() {
    if (!Name("standard-time abbreviation") || !Offset(24, "an offset such as \"5\", \"-1\" or \"-5:45\"")) {
      return error_;
    }
    if (AtEnd()) return {};
    if (!Name("daylight-time abbreviation")) return error_;
    if (!AtEnd() && Peek() != ',' && !Offset(24, "a daylight-time offset or \",\"")) return error_;
    if (AtEnd()) return {};
    if (!Expect(',') || !Rule() || !Expect(',') || !Rule()) return error_;
    if (!AtEnd()) {
      Fail("unexpected text after the end rule");
      return error_;
    }
    return {};
  }

 private:
  bool AtEnd() const { return pos_ >= s_.size(); }
  char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }

  bool Fail(const std::string& why) {
    error_ = "at character " + std::to_string(pos_ + 1) + ": " + why;
    return false;
  }

  bool Expect(char c) {
    if (Peek() != c) return Fail(std::string("expected \"") + c + "\"");
    ++pos_;
    return true;
  }

  // A run of 3 or more letters, or <...> holding 3 or more letters, digits, '+' or '-'.
  bool Name(const char* what) {
    const std::size_t start = pos_;
    if (Peek() == '<') {
      ++pos_;
      while (!AtEnd() && (IsAlpha(Peek()) || IsDigit(Peek()) || Peek() == '+' || Peek() == '-')) ++pos_;
      if (Peek() != '>' || pos_ - start - 1 < 3) {
        pos_ = start;
        return Fail(std::string("expected a ") + what + " in <...> of 3 or more letters, digits, + or -");
      }
      ++pos_;
      return true;
    }
    while (!AtEnd() && IsAlpha(Peek())) ++pos_;
    if (pos_ - start < 3) {
      pos_ = start;
      return Fail(std::string("expected a ") + what + " of 3 or more letters");
    }
    return true;
  }

  // Up to maxDigits digits with a value up to maxValue.
  bool Number(int maxDigits, int maxValue, int& value, const char* what) {
    const std::size_t start = pos_;
    value = 0;
    while (!AtEnd() && IsDigit(Peek()) && static_cast<int>(pos_ - start) < maxDigits) {
      value = value * 10 + (Peek() - '0');
      ++pos_;
    }
    if (pos_ == start) return Fail(std::string("expected ") + what);
    if (value > maxValue) {
      pos_ = start;
      return Fail(std::string(what) + " must be at most " + std::to_string(maxValue));
    }
    return true;
  }

  // [+-]hh[:mm[:ss]]
  bool Offset(int maxHours, const char* what) {
    if (Peek() == '+' || Peek() == '-') ++pos_;
    if (!IsDigit(Peek())) return Fail(std::string("expected ") + what);
    int value = 0;
    if (!Number(maxHours > 99 ? 3 : 2, maxHours, value, "hours")) return false;
    for (const char* part : {"minutes", "seconds"}) {
      if (Peek() != ':') break;
      ++pos_;
      if (!Number(2, 59, value, part)) return false;
    }
    return true;
  }

  // Jn (1..365, no leap day), n (0..365), or Mm.w.d; then an optional /time.
  bool Rule() {
    int value = 0;
    if (Peek() == 'J') {
      ++pos_;
      if (!Number(3, 365, value, "a day of the year (J1 to J365)")) return false;
      if (value < 1) return Fail("J days count from 1");
    } else if (Peek() == 'M') {
      ++pos_;
      if (!Number(2, 12, value, "a month (1 to 12)")) return false;
      if (value < 1) return Fail("months count from 1");
      if (!Expect('.') || !Number(1, 5, value, "a week (1 to 5)")) return false;
      if (value < 1) return Fail("weeks count from 1");
      if (!Expect('.') || !Number(1, 6, value, "a weekday (0 = Sunday to 6)")) return false;
    } else if (IsDigit(Peek())) {
      if (!Number(3, 365, value, "a day of the year (0 to 365)")) return false;
    } else {
      return Fail("expected a change rule: Mm.w.d, Jn or n");
    }
    if (Peek() == '/') {
      ++pos_;
      // The time of the change may run past midnight either way, up to a week.
      if (!Offset(167, "a time of day such as \"2\" or \"02:30\"")) return false;
    }
    return true;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::string error_;
};

// True when path is a readable zone file (they start with the magic "TZif"). Only a regular
// file is opened: a FIFO or a terminal named as a zone would block the reading for good.
bool IsZoneFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  return in.read(magic, 4) && std::string_view(magic, 4) == "TZif";
}

// A name the C library would look up under the zone directory: no way out of it.
bool IsSafeZoneName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  for (char c : name) {
    if (!IsAlpha(c) && !IsDigit(c) && c != '/' && c != '_' && c != '-' && c != '+' && c != '.') return false;
  }
  return name.find("..") == std::string_view::npos;
}

// The zone file a setting names, if it names one that exists.
std::optional<std::string> ZoneFileOf(std::string_view zone) {
  if (!zone.empty() && zone.front() == ':') zone.remove_prefix(1);
  if (!zone.empty() && zone.front() == '/') {
    if (IsZoneFile(std::string(zone))) return std::string(zone);
    return std::nullopt;
  }
  if (!IsSafeZoneName(zone)) return std::nullopt;
  std::string path = ZoneInfoDirectory() + "/" + std::string(zone);
  if (IsZoneFile(path)) return path;
  return std::nullopt;
}

// Switches the process's TZ to another setting and back on destruction.
class ScopedProcessZone {
 public:
  explicit ScopedProcessZone(const std::string& zone) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", zone.c_str(), 1);
    tzset();
  }
  ~ScopedProcessZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ScopedProcessZone(const ScopedProcessZone&) = delete;
  ScopedProcessZone& operator=(const ScopedProcessZone&) = delete;

 private:
  std::optional<std::string> previous_;
};

std::int32_t OffsetUnderProcessZone(std::int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm fields{};
  if (localtime_r(&t, &fields) == nullptr) {
    throw std::out_of_range("the C library cannot read Unix second " + std::to_string(unixSeconds) +
                            " as a local time");
  }
  return static_cast<std::int32_t>(fields.tm_gmtoff);
}

// Recent answers for settings other than the process's. Every frame asks for "now" (the gift's
// countdown) and switching the process's zone costs an allocation and a reread of the zone, so
// an answer covers a stretch of seconds: when the offset an hour later is the same, it holds for
// the whole hour (zones change their offset months apart, never twice within an hour).
struct OffsetMemo {
  static constexpr std::int64_t kSpan = 3600;
  struct Entry {
    std::string zone;
    std::int64_t from = 0;  // the offset holds for every second from `from` to `to`
    std::int64_t to = -1;
    std::int32_t offset = 0;
  };
  std::array<Entry, 16> entries;
  std::size_t next = 0;
};

OffsetMemo& Memo() {
  static OffsetMemo memo;
  return memo;
}

}  // namespace

std::string ZoneInfoDirectory() {
  const char* dir = std::getenv("TZDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo";
}

void ValidateTimeZone(std::string_view zone) {
  if (zone.empty() || ZoneFileOf(zone)) return;
  const bool explicitFile = zone.front() == ':' || zone.front() == '/';
  const std::string posixError = explicitFile ? std::string() : PosixTzReader(zone).Check();
  if (!explicitFile && posixError.empty()) return;
  std::string message = "time zone " + QuoteForLog(zone) + ": not a zone in " + ZoneInfoDirectory();
  if (explicitFile) {
    message += " (a setting starting with ':' or '/' names a zone file)";
  } else {
    message += ", nor a POSIX TZ string like \"CET-1CEST,M3.5.0,M10.5.0/3\" (" + posixError + ")";
  }
  throw std::invalid_argument(message);
}

std::int32_t ZoneOffsetSecondsAt(std::string_view zone, std::int64_t unixSeconds) {
  // A named zone's remembered offset is its offset whatever the process's zone is now, so it is
  // looked up before the environment (a scan of every variable) is read.
  OffsetMemo& memo = Memo();
  if (!zone.empty()) {
    for (const OffsetMemo::Entry& entry : memo.entries) {
      if (entry.from <= unixSeconds && unixSeconds <= entry.to && entry.zone == zone) return entry.offset;
    }
  }
  const char* processZone = std::getenv("TZ");
  if (zone.empty() || (processZone != nullptr && zone == processZone)) {
    tzset();  // cheap when TZ is unchanged; picks up a change made since the last call
    return OffsetUnderProcessZone(unixSeconds);
  }
  std::int32_t offset = 0;
  bool holdsForTheSpan = false;
  {
    ScopedProcessZone switched{std::string(zone)};
    offset = OffsetUnderProcessZone(unixSeconds);
    if (unixSeconds <= std::numeric_limits<std::int64_t>::max() - OffsetMemo::kSpan) {
      try {
        holdsForTheSpan = OffsetUnderProcessZone(unixSeconds + OffsetMemo::kSpan) == offset;
      } catch (const std::out_of_range&) {
        // past what the C library can read: remember this second alone
      }
    }
  }
  OffsetMemo::Entry& slot = memo.entries[memo.next];
  memo.next = (memo.next + 1) % memo.entries.size();
  slot.zone.assign(zone);
  slot.from = unixSeconds;
  slot.to = holdsForTheSpan ? unixSeconds + OffsetMemo::kSpan : unixSeconds;
  slot.offset = offset;
  return offset;
}

}  // namespace engine
