#pragma once
// Opening a link in the platform's handler for it (the browser, the store): the rating pop-up
// sends a five-star player to the game's store page. Only http:// and https:// links with a host
// are handed over (https:// alone from a web page, which must not send the player to a page
// anyone on the way can change), never through a shell; anything else is refused with one log
// line naming the link. Implementations: platform/device/system/SdlLinkOpener.h,
// platform/device/web/BrowserLinkOpener.h and platform/device/sim/RecordingLinkOpener.h.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The longest link handed over. Store and web links are a few hundred bytes; a longer one is
// refused rather than passed on, since the handler's command line (128 KiB an argument on
// Linux) would drop it after the hand-over had been reported as done.
inline constexpr std::size_t kMaxLinkBytes = 4096;

// The schemes an opener hands over.
enum class LinkSchemes { HttpAndHttps, HttpsOnly };

// Why a link would be refused, or nullopt when it may be opened. Accepted: "http://" or
// "https://" (any letter case; "https://" only with LinkSchemes::HttpsOnly), a host name, IPv4
// or bracketed IPv6 address with an optional port, then any path, query and fragment, all in
// the characters a URI allows (%XX for the rest), at most kMaxLinkBytes long. Refused besides:
// user information before the host ("https://user@host"), which only serves to disguise where
// a link goes.
std::optional<std::string> WhyLinkIsRefused(std::string_view link, LinkSchemes schemes = LinkSchemes::HttpAndHttps);

class LinkOpener {
 public:
  explicit LinkOpener(LinkSchemes schemes = LinkSchemes::HttpAndHttps) : schemes_(schemes) {}
  virtual ~LinkOpener() = default;
  LinkSchemes Schemes() const { return schemes_; }

  // Hands an acceptable link to the platform and returns whether it was handed over; a refused
  // link is logged (one warning line quoting at most 80 characters of it) and returns false.
  // Main thread only.
  bool Open(std::string_view link);

 protected:
  // Called with a link that passed WhyLinkIsRefused; returns false if the platform failed.
  virtual bool Launch(const std::string& link) = 0;

 private:
  LinkSchemes schemes_;
};

}  // namespace engine
