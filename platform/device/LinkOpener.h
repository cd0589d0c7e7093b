#pragma once
// Opening a link in the platform's handler for it (the browser, the store): the rating pop-up
// sends a five-star player to the game's store page. Only http:// and https:// links with a host
// are handed over, never through a shell; anything else is refused with one log line naming the
// link. Implementations: platform/device/system/SdlLinkOpener.h and
// platform/device/sim/RecordingLinkOpener.h.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Why a link would be refused, or nullopt when it may be opened. Accepted: "http://" or
// "https://" (any letter case), a host name, IPv4 or bracketed IPv6 address with an optional
// port, then any path, query and fragment, all in the characters a URI allows (%XX for the
// rest). Refused besides: user information before the host ("https://user@host"), which only
// serves to disguise where a link goes.
std::optional<std::string> WhyLinkIsRefused(std::string_view link);

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;

  // Hands an acceptable link to the platform and returns whether it was handed over; a refused
  // link is logged (one warning line) and returns false. Main thread only.
  bool Open(std::string_view link);

 protected:
  // Called with a link that passed WhyLinkIsRefused; returns false if the platform failed.
  virtual bool Launch(const std::string& link) = 0;
};

}  // namespace engine
