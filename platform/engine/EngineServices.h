#pragma once
// The services an engine holds for the game: the preference store, the device and analytics.
// The caller (the program, a test fixture, a benchmark) chooses each implementation and hands
// them in; the engine builds none itself, so this floor never reaches up into a backend.

#include <memory>

#include "platform/analytics/Analytics.h"
#include "platform/device/DeviceServices.h"
#include "platform/prefs/Preferences.h"

namespace engine {

struct EngineServices {
  std::unique_ptr<Preferences> prefs;
  std::unique_ptr<DeviceServices> devices;
  std::unique_ptr<AnalyticsService> analytics;
};

}  // namespace engine
