/*
 * Builds a set of engine services that live in memory, each newly made and owned by the returned
 * struct.
 */
#include "platform/engine/StandInServices.h"

#include <memory>

#include "platform/analytics/recording/RecordingAnalytics.h"
#include "platform/device/DeviceServices.h"
#include "platform/prefs/memory/MemoryPreferenceBackend.h"

namespace engine {

EngineServices MakeStandInServices(std::uint64_t seed) {
  EngineServices services;
  services.prefs = std::make_unique<Preferences>(std::make_unique<MemoryPreferenceBackend>());
  // Only the devices take the seed; preferences and analytics start alike for every seed.
  services.devices = std::make_unique<DeviceServices>(MakeSimulatedDeviceServices(seed));
  services.analytics = std::make_unique<RecordingAnalytics>();
  return services;
}

}  // namespace engine
