#pragma once
// One of each device service, as the engine hands them to the game: the clock, the millisecond
// tick count, network reachability, the screen, screen sleep, links, sharing and the
// controller's rumble. The program
// makes the real set (MakeSystemDeviceServices); tests and the headless driver make the
// simulated set (MakeSimulatedDeviceServices), whose parts they steer through `simulated`.

#include <cstdint>
#include <memory>

#include "platform/device/Clock.h"
#include "platform/device/LinkOpener.h"
#include "platform/device/Network.h"
#include "platform/device/Rumble.h"
#include "platform/device/Screen.h"
#include "platform/device/ScreenSleep.h"
#include "platform/device/TextSharer.h"
#include "platform/device/TickCount.h"

namespace engine {

class SimulatedClock;
class SimulatedTickCount;
class SimulatedNetwork;
class SimulatedScreen;
class RecordingScreenSleep;
class RecordingLinkOpener;
class RecordingSharer;
class RecordingRumble;
class WindowScreen;

struct DeviceServices {
  std::unique_ptr<Clock> clock;
  std::unique_ptr<TickCount> tickCount;
  std::unique_ptr<Network> network;
  std::unique_ptr<Screen> screen;
  std::unique_ptr<ScreenSleep> screenSleep;
  std::unique_ptr<LinkOpener> links;
  std::unique_ptr<TextSharer> sharing;
  std::unique_ptr<Rumble> rumble;

  // The same objects as above under their simulated types, for the driver and tests to steer;
  // all null in the real set.
  struct Simulated {
    SimulatedClock* clock = nullptr;
    SimulatedTickCount* tickCount = nullptr;
    SimulatedNetwork* network = nullptr;
    SimulatedScreen* screen = nullptr;
    RecordingScreenSleep* screenSleep = nullptr;
    RecordingLinkOpener* links = nullptr;
    RecordingSharer* sharing = nullptr;
    RecordingRumble* rumble = nullptr;
  } simulated;

  // The real screen for the window backend to feed (SetPixelSize on open and resize); null in
  // the simulated set.
  WindowScreen* windowScreen = nullptr;

  bool IsSimulated() const { return simulated.clock != nullptr; }

  // Called by the frame loop once per frame with the frame's unscaled seconds: the simulated
  // clock and tick count move on with the game; the real ones follow the machine and ignore it.
  void OnFrame(double unscaledSeconds);
};

// The machine's own services: system clock in the process's zone, time since boot, the network
// interfaces, the game window's screen, SDL's screen saver switch, SDL_OpenURL, the clipboard.
DeviceServices MakeSystemDeviceServices();

// Services that only move when told to: the clock at SimulatedClock::kDefaultStartTicks in
// "UTC0", a tick count started from `seed`, online by local area network, a 1080 x 1920 screen
// without cutouts, and recording screen sleep, links and sharing.
DeviceServices MakeSimulatedDeviceServices(std::uint64_t seed);

}  // namespace engine
