/*
 * Turns reachability values into words and back; parsing compares against ToString, so the
 * spellings stand in one place.
 */
#include "platform/device/Network.h"

#include <stdexcept>
#include <string>

namespace engine {

std::string_view ToString(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable:
      return "offline";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      return "carrier";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      return "lan";
  }
  // Reached only by a value outside the enumerators.
  return "offline";
}

NetworkReachability ParseNetworkReachability(std::string_view text) {
  for (NetworkReachability value :
       {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
        NetworkReachability::ReachableViaLocalAreaNetwork}) {
    // The match is exact: "LAN" or an empty text throws. A new enumerator must join this list as
    // well as the switch.
    if (text == ToString(value)) return value;
  }
  throw std::invalid_argument("network \"" + std::string(text) + "\": expected offline, carrier or lan");
}

}  // namespace engine
