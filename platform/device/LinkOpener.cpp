/*
 * Decides whether a link may be handed to the platform, and hands it over if so. WhyLinkIsRefused
 * goes from the whole text to its parts: length, characters, scheme, then the host and port cut
 * out of what follows the scheme, returning the first reason it meets. Open runs that check with
 * the opener's own schemes before it calls the virtual Launch, so implementations receive only
 * links that passed.
 */
#include "platform/device/LinkOpener.h"

#include <cstdio>

#include "platform/base/Log.h"

namespace engine {
namespace {

// Plain ASCII ranges, so the answer does not depend on the locale and a byte above 127 is simply
// not a match.
bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The characters a URI may hold as they are (RFC 3986: unreserved, reserved and '%').
bool IsUriCharacter(char c) {
  if (IsAlnum(c)) return true;
  for (char allowed : std::string_view("-._~:/?#[]@!$&'()*+,;=%")) {
    if (c == allowed) return true;
  }
  return false;
}

// Only `text` is lowered, so `prefix` must be given in lower case or it can never match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

std::optional<std::string> CheckPort(std::string_view port) {
  if (port.empty()) return std::nullopt;  // "host:" means the scheme's default port
  // Five digits keep the value at 99,999 or less, so the sum below cannot overflow; 65536 gets
  // through here and is refused by the range test.
  if (port.size() > 5) return "the port " + std::string(port) + " is not 1 to 65535";
  int value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return "the port \"" + std::string(port) + "\" is not a number";
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return "the port " + std::string(port) + " is not 1 to 65535";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WhyLinkIsRefused(std::string_view link, LinkSchemes schemes) {
  if (link.empty()) return "the link is empty";
  if (link.size() > kMaxLinkBytes)
    return "the link is " + std::to_string(link.size()) + " bytes long, more than the " +
           std::to_string(kMaxLinkBytes) + " a link may have";
  // Covers the whole link before it is split, so the messages further down can quote a host or
  // port without control bytes or spaces in them.
  for (std::size_t i = 0; i < link.size(); ++i) {
    const char c = link[i];
    if (!IsUriCharacter(c)) {
      char code[8];
      std::snprintf(code, sizeof code, "0x%02x", static_cast<unsigned char>(c));
      return "character " + std::to_string(i + 1) + " (" + code + ") is not allowed in a link";
    }
    // Both digits must lie inside the link: a '%' with one character after it at the end is
    // refused before link[i + 2] is read.
    if (c == '%' && (i + 2 >= link.size() || !IsHex(link[i + 1]) || !IsHex(link[i + 2]))) {
      return "'%' at character " + std::to_string(i + 1) + " is not followed by two hex digits";
    }
  }
  std::size_t start = 0;
  if (StartsWithNoCase(link, "https://")) {
    start = 8;
  } else if (schemes == LinkSchemes::HttpsOnly) {
    return "only https:// links are opened here";
  } else if (StartsWithNoCase(link, "http://")) {
    start = 7;
  } else {
    return "only http:// and https:// links are opened";
  }
  const std::string_view rest = link.substr(start);
  // The host part ends at the first '/', '?' or '#', or at the end of the link if there is none:
  // "host:8080/a?b" gives "host:8080". An '@' later in the path or query is therefore allowed.
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return "links with user information (user@host) are not opened";
  std::string_view host = authority;
  std::string_view port;
  // An IPv6 address holds colons itself, so the port is looked for only after the bracket. With
  // ']' at index 4, the host is the 3 characters between the brackets.
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return "the IPv6 host has no closing ']'";
    host = authority.substr(1, close - 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty() && after.front() != ':') return "unexpected text after the IPv6 host";
    if (!after.empty()) port = after.substr(1);
    if (host.empty()) return "the link has no host";
    for (char c : host) {
      if (!IsHex(c) && c != ':' && c != '.') return "the IPv6 host \"" + std::string(host) + "\" is not an address";
    }
  } else {
    // Splits at the first colon; a second one ends up in the port, as in "a:1:2", and CheckPort
    // refuses "1:2" as not a number.
    const std::size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
    }
    if (host.empty()) return "the link has no host";
    for (char c : host) {
      if (!IsAlnum(c) && c != '-' && c != '.') {
        return "the host \"" + std::string(host) + "\" holds a character other than letters, digits, '-' and '.'";
      }
    }
    // front() needs the host to be non-empty, which was tested above. A single dot at the end is
    // accepted.
    if (host.front() == '.' || host.front() == '-' || host.find("..") != std::string_view::npos) {
      return "the host \"" + std::string(host) + "\" is not a host name";
    }
  }
  return CheckPort(port);
}

bool LinkOpener::Open(std::string_view link) {
  if (const std::optional<std::string> why = WhyLinkIsRefused(link, schemes_)) {
    LogWarning("link " + QuoteForLog(link) + " not opened: " + *why);
    return false;
  }
  return Launch(std::string(link));
}

}  // namespace engine
