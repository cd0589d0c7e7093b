/*
 * Builds the real or the simulated set of device services and moves the simulated time on each
 * frame. Every service is created by Install, which leaves ownership in the interface slot and
 * hands back a plain pointer under the concrete type. Those pointers refer to heap objects, so
 * they stay valid when the set is moved, but not once a slot is replaced or destroyed.
 */
#include "platform/device/DeviceServices.h"

#include "platform/device/sim/RecordingLinkOpener.h"
#include "platform/device/sim/RecordingRumble.h"
#include "platform/device/sim/RecordingScreenSleep.h"
#include "platform/device/sim/RecordingSharer.h"
#include "platform/device/sim/SimulatedClock.h"
#include "platform/device/sim/SimulatedNetwork.h"
#include "platform/device/sim/SimulatedScreen.h"
#include "platform/device/sim/SimulatedTickCount.h"
#include "platform/device/system/ClipboardSharer.h"
#include "platform/device/system/SdlLinkOpener.h"
#include "platform/device/system/SdlRumble.h"
#include "platform/device/system/SdlScreenSleep.h"
#include "platform/device/system/SystemClock.h"
#include "platform/device/system/SystemNetwork.h"
#include "platform/device/system/SystemTickCount.h"
#include "platform/device/system/WindowScreen.h"

namespace engine {
namespace {

// Stores a new service in `slot` and returns it under its own type.
template <typename T, typename Interface, typename... Args>
T* Install(std::unique_ptr<Interface>& slot, Args&&... args) {
  auto service = std::make_unique<T>(std::forward<Args>(args)...);
  // Taken before the move, which leaves `service` null. The caller must not delete it.
  T* raw = service.get();
  slot = std::move(service);
  return raw;
}

}  // namespace

void DeviceServices::OnFrame(double unscaledSeconds) {
  // The real set leaves both pointers null, so a frame changes nothing there.
  if (simulated.clock != nullptr) simulated.clock->OnFrame(unscaledSeconds);
  if (simulated.tickCount != nullptr) simulated.tickCount->OnFrame(unscaledSeconds);
}

DeviceServices MakeSystemDeviceServices() {
  DeviceServices d;
  Install<SystemClock>(d.clock);
  Install<SystemTickCount>(d.tickCount);
  Install<SystemNetwork>(d.network);
  // The one real service whose concrete pointer is kept, since the Screen interface has no way to
  // feed it a size.
  d.windowScreen = Install<WindowScreen>(d.screen);
  Install<SdlScreenSleep>(d.screenSleep);
  Install<SdlLinkOpener>(d.links);
  Install<ClipboardSharer>(d.sharing);
  Install<SdlRumble>(d.rumble);
  return d;
}

DeviceServices MakeSimulatedDeviceServices(std::uint64_t seed) {
  DeviceServices d;
  // Setting this pointer is also what makes IsSimulated() return true.
  d.simulated.clock = Install<SimulatedClock>(d.clock);
  // The seed goes to the tick count alone; the other services start the same for every seed.
  d.simulated.tickCount = Install<SimulatedTickCount>(d.tickCount, seed);
  d.simulated.network = Install<SimulatedNetwork>(d.network);
  d.simulated.screen = Install<SimulatedScreen>(d.screen);
  d.simulated.screenSleep = Install<RecordingScreenSleep>(d.screenSleep);
  d.simulated.links = Install<RecordingLinkOpener>(d.links);
  d.simulated.sharing = Install<RecordingSharer>(d.sharing);
  d.simulated.rumble = Install<RecordingRumble>(d.rumble);
  return d;
}

}  // namespace engine
