#pragma once
// The player's access settings for the running game: how large the texts are drawn, whether
// motion is reduced (no turning rays, a softer bounce, no flashes), high contrast (outlines on
// buttons and the knife counter, a darker backdrop behind texts) and the keys and controller
// buttons of throwing, pausing and going back. They apply at once: widgets and effects ask here
// as they draw or play, and the bindings go to the input (InputState::bindings).
//
// Where they are kept is the program's choice (a file in the configuration folder on a desktop,
// the preference store elsewhere): it hands a keeper to SetKeeper and the stored values to
// Apply at start. Each value is a text under its key (AccessValues); a value that cannot be read
// gets one warning line naming its key and falls back to the default, and play goes on.
// Main thread only; without a running engine every question gets the default.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Input.h"

namespace engine {

enum class TextSize : std::uint8_t { Normal, Large, Larger };
// Reduced motion as the player chose it: as the device asks (the desktop's or the browser's
// setting), always, or never.
enum class MotionChoice : std::uint8_t { AsDevice, Reduce, Full };

struct AccessSettings {
  TextSize textSize = TextSize::Normal;
  MotionChoice motion = MotionChoice::AsDevice;
  bool highContrast = false;
  InputBindings bindings;

  bool operator==(const AccessSettings&) const = default;
};

// The factor every text's size is drawn at.
float TextScaleOf(TextSize size);

// The settings as stored: (key, text) pairs, in a fixed order.
using AccessValues = std::vector<std::pair<std::string, std::string>>;
AccessValues ToValues(const AccessSettings& settings);
// Reads each key through `lookup` (nullopt: never stored, the default). `where` starts each
// warning line ("access.json", "saved game").
AccessSettings FromValues(const std::function<std::optional<std::string>(std::string_view key)>& lookup,
                          std::string_view where);

class Access {
 public:
  static const AccessSettings& Settings();
  // Applies `settings` now and keeps them through the keeper.
  static void Change(const AccessSettings& settings);
  // Applies `settings` without keeping them (what was stored, at start).
  static void Apply(const AccessSettings& settings);
  static void SetKeeper(std::function<void(const AccessSettings&)> keeper);

  // Whether the desktop or the browser asks for reduced motion (read by the program at start).
  static void SetDeviceAsksReducedMotion(bool asks);
  static bool DeviceAsksReducedMotion();

  static bool ReduceMotion();
  static bool HighContrast();
  static float TextScale();
  // Counts the changes, so what is built from the settings can rebuild once after one.
  static std::uint32_t Version();
};

}  // namespace engine
