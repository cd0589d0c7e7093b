/*
 * Converts safe areas between text and pixel rectangles and works out the one in force. Parsing
 * splits the text, then checks the number of fields, each field in turn and finally the far edges,
 * throwing at the first rule broken; the overload with a screen size runs all that before its own
 * checks. SafeArea clips its rectangle to the present screen size on each call, so the result may
 * be empty but has no negative side.
 */
#include "platform/device/Screen.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string ToString(const PixelRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
         std::to_string(r.height);
}

PixelRect ParseSafeArea(std::string_view text) {
  static constexpr const char* kNames[] = {"x", "y", "width", "height"};
  const std::string prefix = "safe area \"" + std::string(text) + "\": ";
  std::vector<std::string_view> parts;
  // A trailing comma yields an empty last part, so "1,2,3," has 4 fields and is refused for its
  // height, while an empty text counts as 1 field.
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (parts.size() != 4) {
    throw std::invalid_argument(prefix + "expected 4 comma-separated whole numbers x,y,width,height (e.g. " +
                                "\"0,80,1080,1840\"), found " + std::to_string(parts.size()) + " field" +
                                (parts.size() == 1 ? "" : "s"));
  }
  int values[4] = {};
  for (int i = 0; i < 4; ++i) {
    const std::string_view field = Trim(parts[i]);
    const std::string where = prefix + kNames[i] + " (field " + std::to_string(i + 1) + ") ";
    const char* end = field.data() + field.size();
    // from_chars stops at the first character that cannot belong to the number, so "12px" leaves
    // ptr short of end and is refused. A number too large for int is still consumed to its end, so
    // it gets past the first check and reaches the second.
    const auto [ptr, ec] = std::from_chars(field.data(), end, values[i]);
    if (field.empty() || ec == std::errc::invalid_argument || ptr != end) {
      throw std::invalid_argument(where + "\"" + std::string(field) + "\" is not a whole number of pixels");
    }
    if (ec == std::errc::result_out_of_range) {
      throw std::invalid_argument(where + "\"" + std::string(field) + "\" is too large");
    }
    if (i < 2 && values[i] < 0) throw std::invalid_argument(where + "must be 0 or more");
    if (i >= 2 && values[i] <= 0) throw std::invalid_argument(where + "must be more than 0");
  }
  const PixelRect rect{values[0], values[1], values[2], values[3]};
  constexpr int kMax = std::numeric_limits<int>::max();
  // Written as a subtraction because x + width could overflow int. The overload below relies on
  // this when it adds them.
  if (rect.x > kMax - rect.width || rect.y > kMax - rect.height) {
    throw std::invalid_argument(prefix + "the rectangle reaches past the largest pixel coordinate");
  }
  return rect;
}

PixelRect ParseSafeArea(std::string_view text, int width, int height) {
  const PixelRect rect = ParseSafeArea(text);
  const std::string prefix = "safe area \"" + std::string(text) + "\": ";
  const std::string screen = std::to_string(width) + "x" + std::to_string(height);
  if (rect.x + rect.width > width || rect.y + rect.height > height)
    throw std::invalid_argument(prefix + "must lie on the " + screen + " screen");
  // Doubling avoids the rounding of a halved size: a screen 1081 wide needs 541, as 540 * 2 falls
  // short.
  if (rect.width * 2 < width || rect.height * 2 < height)
    throw std::invalid_argument(prefix + "must cover at least half the width and half the height of the " + screen +
                                " screen");
  return rect;
}

PixelRect Screen::SafeArea() const {
  const PixelRect r = override_ ? *override_ : ReportedSafeArea();
  // A negative size would break std::clamp, which needs its lower bound not to exceed the upper.
  const int w = std::max(Width(), 0);
  const int h = std::max(Height(), 0);
  // Edges are clamped rather than sizes, so a part cut off at the left also shortens the width: x
  // -10 with width 500 on a 1080 screen gives left 0, right 490 and width 490.
  const int left = std::clamp(r.x, 0, w);
  const int bottom = std::clamp(r.y, 0, h);
  // Compute the far edges in 64 bits: a reported rectangle is not checked for overflow.
  const int right = static_cast<int>(std::clamp<long long>(static_cast<long long>(r.x) + r.width, left, w));
  const int top = static_cast<int>(std::clamp<long long>(static_cast<long long>(r.y) + r.height, bottom, h));
  return {left, bottom, right - left, top - bottom};
}

}  // namespace engine
