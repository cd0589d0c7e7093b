// DEPENDENCIES: getifaddrs (Linux and BSD) for the interfaces and their addresses.
// LIMITATIONS: cannot tell a working route to the internet from an interface that is merely up and addressed.
#include "platform/device/system/SystemNetwork.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <string_view>
#include <vector>

#include "platform/base/Log.h"

namespace engine {
namespace {

// Compares only the start of the name, so the unit number does not matter: "wwan0" matches and
// "eth0" does not.
bool IsCarrierInterface(std::string_view name) {
  for (std::string_view prefix : {"wwan", "wwp", "rmnet", "ppp", "ccmni"}) {
    if (name.starts_with(prefix)) return true;
  }
  return false;
}

// Expects an IPv4 or IPv6 address, because whatever is not AF_INET is read as sockaddr_in6;
// Measure drops the other families first.
bool IsLinkLocal(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    return (ntohl(v4->sin_addr.s_addr) >> 16) == 0xa9fe;  // 169.254.x.x
  }
  const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
  // The /10 prefix covers the first byte and the top two bits of the second: fe80 to febf match,
  // since 0xbf & 0xc0 is 0x80, while fec0 gives 0xc0 and does not.
  return v6->sin6_addr.s6_addr[0] == 0xfe && (v6->sin6_addr.s6_addr[1] & 0xc0) == 0x80;
}

}  // namespace

NetworkReachability ClassifyInterfaces(std::span<const InterfaceAddress> addresses) {
  bool carrier = false;
  for (const InterfaceAddress& a : addresses) {
    if (!a.up || a.loopback || a.linkLocal) continue;
    // One usable address here settles the answer; a carrier one is only remembered, since a later
    // entry may still be a local network.
    if (!IsCarrierInterface(a.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
    carrier = true;
  }
  return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

NetworkReachability SystemNetwork::Measure() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    LogWarning(std::string("network: cannot list the interfaces (getifaddrs: ") + std::strerror(errno) +
               "); reporting offline");
    return NetworkReachability::NotReachable;
  }
  std::vector<InterfaceAddress> addresses;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // getifaddrs may list an interface without an address, so this check comes before the family
    // is read.
    if (entry->ifa_addr == nullptr) continue;
    const int family = entry->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    InterfaceAddress a;
    a.name = entry->ifa_name != nullptr ? entry->ifa_name : "";
    a.up = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0;
    a.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
    a.linkLocal = IsLinkLocal(entry->ifa_addr);
    addresses.push_back(std::move(a));
  }
  // The names were copied into strings, so the list can go before they are classified.
  freeifaddrs(list);
  return ClassifyInterfaces(addresses);
}

}  // namespace engine
