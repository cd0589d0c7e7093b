#pragma once
// The one way game code reaches the services the running engine holds: the preference store
// (PlayerPrefs), the device (Device) and analytics (Analytics). Each forwards to
// Engine::Current(); the program or the test fixture chose the implementations and handed
// them to the engine, so game code never knows whether it runs in a window or headless.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/analytics/Analytics.h"
#include "platform/device/DeviceServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/prefs/Preferences.h"

namespace engine {

class PlayerPrefs {
 public:
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) {
    return Engine::Current().prefs().GetInt(key, defaultValue);
  }
  static std::int32_t GetIntInRange(std::string_view key, std::int32_t min, std::int32_t max,
                                    std::int32_t defaultValue) {
    return Engine::Current().prefs().GetIntInRange(key, min, max, defaultValue);
  }
  static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
    return Engine::Current().prefs().GetString(key, defaultValue);
  }
  static std::string_view GetStringView(std::string_view key, std::string_view defaultValue = "") {
    return Engine::Current().prefs().GetStringView(key, defaultValue);
  }
  static bool HasKey(std::string_view key) { return Engine::Current().prefs().HasKey(key); }
  static void SetInt(std::string_view key, std::int32_t value) { Engine::Current().prefs().SetInt(key, value); }
  static void SetString(std::string_view key, std::string_view value) {
    Engine::Current().prefs().SetString(key, value);
  }
  static void Save() { Engine::Current().prefs().Flush(); }
};

class Device {
 public:
  static Clock& clock() { return *Engine::Current().devices().clock; }
  static TickCount& tickCount() { return *Engine::Current().devices().tickCount; }
  static Network& network() { return *Engine::Current().devices().network; }
  static Screen& screen() { return *Engine::Current().devices().screen; }
  static ScreenSleep& screenSleep() { return *Engine::Current().devices().screenSleep; }
  static LinkOpener& links() { return *Engine::Current().devices().links; }
  static TextSharer& sharing() { return *Engine::Current().devices().sharing; }
  static Rumble& rumble() { return *Engine::Current().devices().rumble; }

  // Reseeds the shared random generator from the millisecond tick count, as the game does
  // before a turn of the target, after a stage's first draws and before each gift coin.
  static void ReseedRandomFromTickCount() { Random::InitState(static_cast<std::int32_t>(tickCount().Milliseconds())); }
};

class Analytics {
 public:
  static AnalyticsService& service() { return Engine::Current().analytics(); }
};

}  // namespace engine
