/*
 * Builds a simulated and a system set of device services and checks what ties each set together.
 * In the simulated set OnFrame moves the clock and the tick count together, and the pointers under
 * device.simulated change the same state that the general pointers read. In the system set frame
 * time has no say over the clock, and windowScreen supplies the size that screen reports.
 */
#include <gtest/gtest.h>

#include "platform/device/DeviceServices.h"
#include "platform/device/sim/RecordingLinkOpener.h"
#include "platform/device/sim/SimulatedClock.h"
#include "platform/device/sim/SimulatedNetwork.h"
#include "platform/device/sim/SimulatedTickCount.h"
#include "platform/device/system/WindowScreen.h"

namespace engine {
namespace {

TEST(DeviceServices, SimulatedSetMovesTogetherWithTheFrames) {
  DeviceServices device = MakeSimulatedDeviceServices(99);
  ASSERT_TRUE(device.IsSimulated());
  EXPECT_EQ(device.windowScreen, nullptr);
  const std::int64_t clockStart = device.clock->UtcNowTicks();
  const std::uint32_t tickStart = device.tickCount->Milliseconds();
  for (int i = 0; i < 50; ++i) device.OnFrame(0.02);
  // Fifty frames of 0.02 s make one second. 0.02 has no exact binary form, so the clock may end
  // one tick off, while the millisecond count must be exactly 1000.
  EXPECT_NEAR(static_cast<double>(device.clock->UtcNowTicks() - clockStart), 1.0 * kTicksPerSecond, 1.0);
  EXPECT_EQ(device.tickCount->Milliseconds() - tickStart, 1000u);
  // A second set made from the same argument starts at the same tick count, so runs can be
  // repeated.
  EXPECT_EQ(MakeSimulatedDeviceServices(99).tickCount->Milliseconds(), tickStart);

  // The steering pointers are the services the game sees.
  device.simulated.network->SetReachability(NetworkReachability::NotReachable);
  EXPECT_FALSE(device.network->IsReachable());
  device.simulated.clock->JumpToLocal("2026-05-01T09:00:00");
  EXPECT_EQ(FormatDateTime(device.clock->LocalNowTicks()), "2026-05-01T09:00:00");
  device.links->Open("https://example.com/");
  EXPECT_EQ(device.simulated.links->OpenedLinks().size(), 1u);
}

TEST(DeviceServices, SystemSetIsRealAndIgnoresFrameTime) {
  DeviceServices device = MakeSystemDeviceServices();
  EXPECT_FALSE(device.IsSimulated());
  ASSERT_NE(device.windowScreen, nullptr);
  device.windowScreen->SetPixelSize(720, 1280);
  EXPECT_EQ(device.screen->SafeArea(), (PixelRect{0, 0, 720, 1280}));
  EXPECT_GT(device.clock->UtcNowTicks(), TicksFromDateTime({2021, 1, 1, 0, 0, 0}));
  device.OnFrame(3600.0);  // a real clock does not jump an hour because a frame says so
  EXPECT_LT(device.clock->UtcNowTicks(), TicksFromDateTime({2200, 1, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace engine
