/*
 * Holds the access settings of the running engine and turns them to and from stored text.
 * FromValues builds settings out of stored text; Apply puts settings into the run's state, raises
 * the version and copies the bindings to the input; Change does that and then calls the keeper.
 * The questions read the state afresh on each call. Everything reaches it through State(), so
 * without a current engine the questions give defaults and the setters do nothing.
 */
#include "platform/engine/Access.h"

#include <array>
#include <type_traits>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RunContext.h"

namespace engine {
namespace {

struct AccessState {
  AccessSettings settings;
  bool deviceAsks = false;
  std::uint32_t version = 0;
  std::function<void(const AccessSettings&)> keeper;
};

// Null without a current engine, so each caller checks before use.
AccessState* State() { return Engine::HasCurrent() ? &RunContext::Current().Get<AccessState>() : nullptr; }

// The position of a text in these two lists is the value of its enumerator, so both must keep the
// order of TextSize and MotionChoice. Under "reduceMotion", "on" is position 1,
// MotionChoice::Reduce.
constexpr std::array<const char*, 3> kTextSizes{"normal", "large", "larger"};
constexpr std::array<const char*, 3> kMotions{"device", "on", "off"};
constexpr std::array<const char*, kBoundActionCount> kKeyKeys{"throwKey", "pauseKey", "backKey"};
constexpr std::array<const char*, kBoundActionCount> kButtonKeys{"throwButton", "pauseButton", "backButton"};

template <std::size_t N>
std::string Choices(const std::array<const char*, N>& names) {
  std::string text;
  for (const char* name : names) text += (text.empty() ? "" : ", ") + std::string(name);
  return text;
}

// A key's or button's name as bindings hold it: 1 to 23 printable characters, no space, no
// capital.
bool IsKeyName(std::string_view name) {
  // A name as long as the event's key field is refused too, which leaves one byte for a
  // terminating zero.
  if (name.empty() || name.size() >= sizeof(InputEvent::key)) return false;
  for (const char c : name)
    if (c <= ' ' || c > '~' || (c >= 'A' && c <= 'Z')) return false;
  return true;
}

// Reads one device's three bindings: each must name a key, not a fixed one, and no two may be
// the same; a bad one keeps its default (and so does one that would share the default's key).
void ReadBindings(const std::function<std::optional<std::string>(std::string_view)>& lookup, std::string_view where,
                  InputDevice device, const std::array<const char*, kBoundActionCount>& keys,
                  std::array<std::string, kBoundActionCount>& bound) {
  // `bound` comes in holding the defaults; they are copied before stored names overwrite them, for
  // the warnings and the reset below.
  const std::array<std::string, kBoundActionCount> defaults = bound;
  for (std::size_t i = 0; i < kBoundActionCount; ++i) {
    const std::optional<std::string> value = lookup(keys[i]);
    if (!value) continue;
    std::string why;
    if (!IsKeyName(*value))
      why = "is no key's name";
    else if (InputBindings::IsFixed(device, *value))
      why = "is a fixed key";
    if (why.empty()) {
      bound[i] = *value;
      continue;
    }
    LogWarning(std::string(where) + ": " + keys[i] + " " + QuoteForLog(*value) + " " + why + "; using " +
               QuoteForLog(defaults[i]));
  }
  // Clashes are looked for only once all names are read, so a player may swap two defaults: throw
  // on the pause key and pause on the throw key pass. Throw on the pause key with no pauseKey
  // stored clashes, and every binding of this device goes back to its default.
  for (std::size_t i = 0; i < kBoundActionCount; ++i)
    for (std::size_t j = i + 1; j < kBoundActionCount; ++j)
      if (bound[i] == bound[j]) {
        LogWarning(std::string(where) + ": " + keys[j] + " " + QuoteForLog(bound[j]) + " is " + keys[i] +
                   " too; using the defaults");
        bound = defaults;
        return;
      }
}

}  // namespace

float TextScaleOf(TextSize size) {
  switch (size) {
    case TextSize::Normal:
      break;
    case TextSize::Large:
      return 1.15f;
    case TextSize::Larger:
      return 1.3f;
  }
  return 1.0f;
}

AccessValues ToValues(const AccessSettings& s) {
  AccessValues values{{"textSize", kTextSizes[static_cast<std::size_t>(s.textSize)]},
                      {"reduceMotion", kMotions[static_cast<std::size_t>(s.motion)]},
                      {"highContrast", s.highContrast ? "on" : "off"}};
  for (std::size_t i = 0; i < kBoundActionCount; ++i) values.emplace_back(kKeyKeys[i], s.bindings.keys[i]);
  for (std::size_t i = 0; i < kBoundActionCount; ++i) values.emplace_back(kButtonKeys[i], s.bindings.buttons[i]);
  return values;
}

AccessSettings FromValues(const std::function<std::optional<std::string>(std::string_view key)>& lookup,
                          std::string_view where) {
  AccessSettings s;
  // Turns a stored text into its position in `names` and casts that to the type of `out`: "large"
  // is position 1, TextSize::Large. An unknown text leaves `out` at its default, which the warning
  // names.
  const auto choose = [&](const char* key, const auto& names, auto& out) {
    const std::optional<std::string> value = lookup(key);
    if (!value) return;
    for (std::size_t i = 0; i < names.size(); ++i)
      if (*value == names[i]) {
        out = static_cast<std::remove_reference_t<decltype(out)>>(i);
        return;
      }
    LogWarning(std::string(where) + ": " + key + " " + QuoteForLog(*value) + " is none of " + Choices(names) +
               "; using " + names[static_cast<std::size_t>(out)]);
  };
  choose("textSize", kTextSizes, s.textSize);
  choose("reduceMotion", kMotions, s.motion);
  // Position 0 casts to false and 1 to true, so "off" must come first.
  constexpr std::array<const char*, 2> kOffOn{"off", "on"};
  choose("highContrast", kOffOn, s.highContrast);
  ReadBindings(lookup, where, InputDevice::Keyboard, kKeyKeys, s.bindings.keys);
  ReadBindings(lookup, where, InputDevice::Controller, kButtonKeys, s.bindings.buttons);
  return s;
}

// With an engine running this refers to the live state, so a later Apply shows through a reference
// kept by the caller.
const AccessSettings& Access::Settings() {
  static const AccessSettings kDefaults;
  const AccessState* state = State();
  return state ? state->settings : kDefaults;
}

void Access::Apply(const AccessSettings& settings) {
  AccessState* state = State();
  if (!state) return;
  state->settings = settings;
  // Raised even when the new settings equal the old ones.
  ++state->version;
  Engine::Current().input().bindings = settings.bindings;
}

void Access::Change(const AccessSettings& settings) {
  Apply(settings);
  // The keeper runs after Apply, so it already sees the new settings if it asks for them.
  if (AccessState* state = State(); state && state->keeper) state->keeper(settings);
}

void Access::SetKeeper(std::function<void(const AccessSettings&)> keeper) {
  if (AccessState* state = State()) state->keeper = std::move(keeper);
}

void Access::SetDeviceAsksReducedMotion(bool asks) {
  if (AccessState* state = State()) {
    state->deviceAsks = asks;
    ++state->version;
  }
}

bool Access::DeviceAsksReducedMotion() {
  const AccessState* state = State();
  return state && state->deviceAsks;
}

// The player's choice outranks the device, whose wish counts only under AsDevice.
bool Access::ReduceMotion() {
  const AccessState* state = State();
  if (!state) return false;
  switch (state->settings.motion) {
    case MotionChoice::AsDevice:
      return state->deviceAsks;
    case MotionChoice::Reduce:
      return true;
    case MotionChoice::Full:
      break;
  }
  return false;
}

bool Access::HighContrast() { return Settings().highContrast; }
float Access::TextScale() { return TextScaleOf(Settings().textSize); }

std::uint32_t Access::Version() {
  const AccessState* state = State();
  return state ? state->version : 0;
}

}  // namespace engine
