#pragma once
// Time-zone settings evaluated by the C library's zone database, shared by the real and the
// simulated clock. A setting is "" (the process's own: TZ, else /etc/localtime), an IANA name
// found in the zone database ("Europe/Berlin", also ":Europe/Berlin" or an absolute path to a
// zone file), or a POSIX TZ string ("CET-1CEST,M3.5.0,M10.5.0/3", "<+0545>-5:45").
// Main thread only: another zone than the process's is read by switching TZ and restoring it.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The directory of the zone database: $TZDIR, else /usr/share/zoneinfo.
std::string ZoneInfoDirectory();

// Throws std::invalid_argument when zone is neither "", a zone in the database, nor a POSIX TZ
// string; the message quotes the setting and says where a POSIX reading stopped.
void ValidateTimeZone(std::string_view zone);

// The offset from UTC in seconds (east positive) in force at unixSeconds under zone. The
// setting is not validated here (the C library reads an unknown name as UTC); validate it once
// when it is chosen. Results for settings other than "" are remembered per second, so a caller
// asking every frame does not reload the zone file each time.
std::int32_t ZoneOffsetSecondsAt(std::string_view zone, std::int64_t unixSeconds);

}  // namespace engine
