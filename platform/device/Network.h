#pragma once
// Whether the device can reach the network, and by which way. The revive offer and the knife
// collection ask before requesting a video and open a "no internet" pop-up when it says
// NotReachable. Implementations: platform/device/system/SystemNetwork.h (the machine's
// interfaces) and platform/device/sim/SimulatedNetwork.h (a set value). Either can be forced to
// a value (tests, the command line's "offline", the driver's "go offline").

#include <optional>
#include <string_view>

namespace engine {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

// "offline", "carrier", "lan": the names the command line and the driver use.
std::string_view ToString(NetworkReachability reachability);
// Reads one of the names above. Throws std::invalid_argument quoting the text and the names.
NetworkReachability ParseNetworkReachability(std::string_view text);

class Network {
 public:
  virtual ~Network() = default;

  // The forced value if one is set, else what the device reports now. Main thread only.
  NetworkReachability Reachability() const { return forced_ ? *forced_ : Measure(); }
  bool IsReachable() const { return Reachability() != NetworkReachability::NotReachable; }

  // Forces every later answer to a value; nullopt goes back to the device's own answer.
  void ForceReachability(std::optional<NetworkReachability> value) { forced_ = value; }
  std::optional<NetworkReachability> ForcedReachability() const { return forced_; }

 protected:
  // What the device reports, read afresh on each call (callers ask on a button press, not every
  // frame).
  virtual NetworkReachability Measure() const = 0;

 private:
  std::optional<NetworkReachability> forced_;
};

}  // namespace engine
