#pragma once
// The screen as the layout sees it: its size in pixels and its safe area, the part not covered
// by notches, rounded corners or system bars. Rectangles are in pixels with the origin at the
// bottom-left corner of the screen and y growing upwards, as the phone APIs give them (a safe
// area of 0,80,1080,1840 on a 1080 x 1920 screen leaves 80 px free at the bottom). The safe-area
// panel reads it when enabled. Implementations: platform/device/system/WindowScreen.h (fed by
// the window backend) and platform/device/sim/SimulatedScreen.h (set by tests and the driver).

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const PixelRect&) const = default;
};

// "x,y,width,height", e.g. "0,80,1080,1840".
std::string ToString(const PixelRect& rect);

// Reads a safe area given as "x,y,width,height" in whole pixels (spaces around a number are
// allowed): x and y 0 or more, width and height more than 0. Throws std::invalid_argument that
// quotes the text and names the field and the rule.
PixelRect ParseSafeArea(std::string_view text);
// The same, for a screen of `width` x `height` pixels: the area must also lie on the screen and
// cover at least half its width and half its height (a sliver or an area off the screen would
// leave the screens without room for their buttons).
PixelRect ParseSafeArea(std::string_view text, int width, int height);

class Screen {
 public:
  virtual ~Screen() = default;

  // The size in pixels (the drawable size, which a high-density display makes larger than the
  // window's size in points). 0 x 0 before a window exists.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // The override if one is set, else what the device reports; either way clipped to the screen,
  // so a fixed override stays inside a window that was made smaller.
  PixelRect SafeArea() const;

  // Replaces the device's safe area by a fixed one (command line, tests); nullopt removes it.
  void SetSafeAreaOverride(std::optional<PixelRect> rect) { override_ = rect; }
  std::optional<PixelRect> SafeAreaOverride() const { return override_; }

 protected:
  // The safe area the device reports, in the convention above.
  virtual PixelRect ReportedSafeArea() const = 0;

 private:
  std::optional<PixelRect> override_;
};

}  // namespace engine
