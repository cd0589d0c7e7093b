// DEPENDENCIES: nothing; it reports the value it was set to.
// LIMITATIONS: cannot notice the machine's real network state.
#pragma once
// Reachability of tests and the headless driver: whatever it was last set to (local area network
// at first, so a simulated run is online unless a script says otherwise).

#include "platform/device/Network.h"

namespace engine {

class SimulatedNetwork final : public Network {
 public:
  // What the simulated device reports when nothing is forced.
  void SetReachability(NetworkReachability value) { value_ = value; }

 protected:
  NetworkReachability Measure() const override { return value_; }

 private:
  NetworkReachability value_ = NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace engine
