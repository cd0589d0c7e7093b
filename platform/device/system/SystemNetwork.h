// DEPENDENCIES: getifaddrs (Linux and BSD) for the interfaces and their addresses.
// LIMITATIONS: cannot tell a working route to the internet from an interface that is merely up and addressed.
#pragma once
// Reachability read from the machine's network interfaces.

#include <span>
#include <string>

#include "platform/device/Network.h"

namespace engine {

// One address of one interface, as getifaddrs lists them (IPv4 and IPv6 only).
struct InterfaceAddress {
  std::string name;        // "eth0", "wlan0", "wwan0"
  bool up = false;         // up and running (IFF_UP and IFF_RUNNING)
  bool loopback = false;   // IFF_LOOPBACK
  bool linkLocal = false;  // 169.254.0.0/16 or fe80::/10: assigned without any network behind it
};

// The reachability a set of interface addresses gives: a non-loopback interface that is up with
// an address that is not link-local counts; mobile-broadband interfaces (wwan*, wwp*, rmnet*,
// ppp*, ccmni*) count as carrier data, every other one as local area network, which wins.
NetworkReachability ClassifyInterfaces(std::span<const InterfaceAddress> addresses);

class SystemNetwork final : public Network {
 protected:
  NetworkReachability Measure() const override;
};

}  // namespace engine
