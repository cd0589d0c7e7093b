/*
 * Checks how a list of interface addresses is reduced to one reachability value, how a forced
 * value covers the ordinary one, and how the option text is read. ClassifyInterfaces works on a
 * plain list, so its cases do not depend on the machine's own network. A forced value sits on top
 * of the set one without erasing it.
 */
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/device/sim/SimulatedNetwork.h"
#include "platform/device/system/SystemNetwork.h"

namespace engine {
namespace {

using R = NetworkReachability;

TEST(Network, InterfacesGiveReachability) {
  // As the cases below use them, the flags after the name are up, loopback and link-local, in that
  // order.
  const InterfaceAddress lo{"lo", true, true, false};
  const InterfaceAddress eth{"eth0", true, false, false};
  const InterfaceAddress ethDown{"eth0", false, false, false};
  const InterfaceAddress ethLinkLocal{"eth0", true, false, true};
  const InterfaceAddress wwan{"wwan0", true, false, false};
  const InterfaceAddress ppp{"ppp0", true, false, false};
  struct Case {
    const char* name;
    std::vector<InterfaceAddress> addresses;
    R expected;
  };
  // An address counts only if it is up and neither loopback nor link-local. The last case lists
  // wwan0 first, so the local network wins by rank and not by position.
  const Case cases[] = {
      {"nothing", {}, R::NotReachable},
      {"loopback only", {lo}, R::NotReachable},
      {"interface down", {lo, ethDown}, R::NotReachable},
      {"link-local address only", {lo, ethLinkLocal}, R::NotReachable},
      {"wired", {lo, eth}, R::ReachableViaLocalAreaNetwork},
      {"mobile broadband", {lo, wwan}, R::ReachableViaCarrierDataNetwork},
      {"dial-up", {ppp}, R::ReachableViaCarrierDataNetwork},
      {"both: local network wins", {wwan, eth}, R::ReachableViaLocalAreaNetwork},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyInterfaces(c.addresses), c.expected) << c.name;
  }
}

TEST(Network, ForcedValueWinsUntilCleared) {
  SimulatedNetwork network;
  EXPECT_EQ(network.Reachability(), R::ReachableViaLocalAreaNetwork);
  network.SetReachability(R::ReachableViaCarrierDataNetwork);
  EXPECT_TRUE(network.IsReachable());
  network.ForceReachability(R::NotReachable);
  // Set while a value is forced, this stays hidden until the force is cleared. The value set
  // before it was the carrier network, so the local network seen at the end can only come from
  // here.
  network.SetReachability(R::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(network.Reachability(), R::NotReachable);
  EXPECT_FALSE(network.IsReachable());
  network.ForceReachability(std::nullopt);
  EXPECT_EQ(network.Reachability(), R::ReachableViaLocalAreaNetwork);

  // The real network's own answer varies with the machine, so only the forced value is checked.
  SystemNetwork system;
  system.ForceReachability(R::NotReachable);
  EXPECT_EQ(system.Reachability(), R::NotReachable);
}

TEST(Network, OptionNames) {
  for (R value : {R::NotReachable, R::ReachableViaCarrierDataNetwork, R::ReachableViaLocalAreaNetwork}) {
    EXPECT_EQ(ParseNetworkReachability(ToString(value)), value);
  }
  EXPECT_EQ(ParseNetworkReachability("offline"), R::NotReachable);
  for (const char* bad : {"", "Offline", "wifi", "offline "}) {
    try {
      ParseNetworkReachability(bad);
      // Without this line a call that throws nothing would pass unnoticed.
      ADD_FAILURE() << "accepted \"" << bad << "\"";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("expected offline, carrier or lan"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
