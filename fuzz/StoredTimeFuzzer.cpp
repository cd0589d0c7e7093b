// Feeds arbitrary text to the daily gift's stored-time reader under a few time zones. A text
// either reads as a moment within the calendar or is refused with a reason; a moment read back
// is written again as a text that reads as the same moment.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "economy/DailyRewardManager.h"
#include "platform/analytics/recording/RecordingAnalytics.h"
#include "platform/base/Log.h"
#include "platform/device/Clock.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/sim/SimulatedClock.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/memory/MemoryPreferenceBackend.h"

namespace {

using knifeByTolvrin::DailyRewardManager;
using knifeByTolvrin::DateTime;

// Zones with whole, half and quarter hours, far east and west, with and without summer time.
constexpr const char* kZones[] = {"UTC",
                                  "Europe/Berlin",
                                  "America/St_Johns",
                                  "Asia/Kathmandu",
                                  "Pacific/Kiritimati",
                                  "Pacific/Pago_Pago",
                                  "Australia/Lord_Howe",
                                  "America/Santiago"};

engine::Engine& TheEngine() {
  static engine::Engine* engine = [] {
    engine::SetStderrLogging(false);
    engine::EngineServices services;
    services.prefs = std::make_unique<engine::Preferences>(std::make_unique<engine::MemoryPreferenceBackend>());
    services.devices = std::make_unique<engine::DeviceServices>(engine::MakeSimulatedDeviceServices(1));
    services.analytics = std::make_unique<engine::RecordingAnalytics>();
    return new engine::Engine(std::move(services));  // lives as long as the fuzzer
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Engine& eng = TheEngine();
  if (size == 0) return 0;
  eng.devices().simulated.clock->SetTimeZone(kZones[data[0] % std::size(kZones)]);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const char* error = nullptr;
  const std::optional<DateTime> time = DailyRewardManager::Unpack(text, error);
  if (!time) {
    if (!error || !*error) std::abort();  // refused without a reason
    return 0;
  }
  if (!engine::IsValidTicks(time->ticks)) std::abort();
  const std::string again = DailyRewardManager::Pack(*time);
  const char* secondError = nullptr;
  const std::optional<DateTime> reread = DailyRewardManager::Unpack(again, secondError);
  if (!reread || reread->kind != time->kind) std::abort();
  // A local moment in a zone's skipped or repeated hour may land an hour apart; every other
  // moment must come back to the tick.
  const std::int64_t apart = reread->ticks > time->ticks ? reread->ticks - time->ticks : time->ticks - reread->ticks;
  if (time->kind != DateTime::Kind::Local && apart != 0) std::abort();
  if (apart > 2 * 3600 * engine::kTicksPerSecond) std::abort();
  return 0;
}
