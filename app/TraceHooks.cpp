/*
 * Listens to the engine and the game's services and turns what they report into records of one
 * shared Trace. The constructor installs the callbacks and the destructor detaches them, so
 * recording lasts as long as the object. The callbacks hold the trace by reference, so it must
 * outlive this object, as must the engine and the game.
 */
#include "app/TraceHooks.h"

#include <cmath>
#include <span>
#include <variant>

#include "app/Driver.h"
#include "core/GameManagerKnife.h"
#include "platform/ads/AdService.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/sound/AudioSystem.h"

namespace {

using nlohmann::ordered_json;

ordered_json ToJson(const engine::PrefValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
  return std::get<std::string>(value);
}

// Gives an array of pairs, not an object, so order and repeated names survive: level = 3 becomes
// [["level", 3]].
ordered_json ToJson(std::span<const engine::AnalyticsParameter> parameters) {
  ordered_json out = ordered_json::array();
  for (const auto& p : parameters) std::visit([&](const auto& v) { out.push_back({p.name, v}); }, p.value);
  return out;
}

}  // namespace

TraceHooks::TraceHooks(engine::Engine& engine, GameRuntime& game, Trace& trace)
    : engine_(engine), game_(game), phases_(GameManagerKnife::GameStateChanged(), [&trace](GameState state) {
        trace.Write("phase", {{"value", GameStateName(state)}});
      }) {
  engine.SetSceneLoadedListener([&trace](engine::Scene& scene) {
    trace.Write("scene", {{"name", scene.name()}, {"index", scene.buildIndex()}});
  });
  sounds_ = game.audio->AddPlayListener([&trace](const engine::PlayRecord& play) {
    // Volumes are rounded to thousandths: 0.12345 scales to 123.45, rounds to 123 and goes out as
    // about 0.123.
    trace.Write("sound", {{"name", play.clip}, {"volume", std::round(play.volumeScale * 1000.0f) / 1000.0f}});
  });
  // What the machine cannot do stays out: a replay elsewhere must write the same trace.
  sink_ = engine::AddLogSink(
      [&trace](engine::LogLevel, std::string_view line) {
        trace.Write("log", {{"text", line}});
      },
      /*takesMachineNotices=*/false);
  // A write is in the trace before it can reach the disk (at the end of the frame), so after a
  // crash the trace shows every value the store may hold.
  engine.prefs().SetWriteListener([&trace](const std::string& key, const engine::PrefValue& value) {
    trace.Write("pref", {{"key", key}, {"value", ToJson(value)}});
    // The flush also pushes out earlier records of other kinds, which are not flushed when
    // written.
    trace.Flush();
  });
  engine.analytics().SetListener(
      [&trace](std::string_view event, std::span<const engine::AnalyticsParameter> parameters) {
        trace.Write("analytics", {{"event", event}, {"params", ToJson(parameters)}});
      });
  game.ads->SetListener(
      [&trace](std::string_view event, engine::AdFormat format, std::string_view unit, std::string_view detail) {
        nlohmann::ordered_json fields = {{"event", event}, {"format", engine::AdFormatName(format)}, {"unit", unit}};
        // An empty detail leaves the key out altogether.
        if (!detail.empty()) fields["detail"] = detail;
        trace.Write("ad", fields);
      });
  game.reminders->SetListener([&trace](std::string_view event, const engine::PendingReminder* reminder) {
    nlohmann::ordered_json fields = {{"event", event}};
    // Without a reminder the record carries the event alone; otherwise the reminder's fields are
    // merged in after it.
    if (reminder) fields.update(ReminderJson(*reminder));
    trace.Write("reminder", fields);
  });
}

// Play listeners and log sinks are removed by the handle kept from adding them, while the others
// are single slots cleared with null. The phase subscription has no line here and ends with its
// member.
TraceHooks::~TraceHooks() {
  game_.audio->RemovePlayListener(sounds_);
  engine::RemoveLogSink(sink_);
  engine_.SetSceneLoadedListener(nullptr);
  engine_.prefs().SetWriteListener(nullptr);
  engine_.analytics().SetListener(nullptr);
  game_.ads->SetListener(nullptr);
  game_.reminders->SetListener(nullptr);
}
