#pragma once
// A text in the UI: the game's font at a size in canvas units, tinted, placed in the element's
// rectangle by one of nine alignments, lines broken at "\n" (each line aligned on its own).
// Text that is wider than the rectangle runs over its sides; nothing wraps.
//
// Lines are rasterised by the render device at the size they take on screen (font size times
// the canvas scale times the device's pixel scale), so they are sharp at rest; a scale on the
// element or its parents (a pop-up growing in) stretches those same pixels instead of making
// new ones. The game rewrites some texts every frame: SetText with the same text changes
// nothing, and the line textures are looked up again only when the text, size or weight change.
//
// An outline (the text drawn around itself in outlineColor) and a drop shadow help a text stay
// legible over busy art; both are off by default.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/Alignment.h"
#include "platform/gui/Graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  // Room for a few lines is made with the widget, so showing it later does not allocate.
  Text() {
    raycastTarget = false;
    lines_.reserve(kReservedLines);
  }
  static constexpr std::size_t kReservedLines = 4;
  Text(const Text& other);

  void SetText(std::string_view text);
  const std::string& text() const { return text_; }

  float fontSize = 48.0f;  // canvas units (the height of a line, about)
  Alignment alignment = Alignment::MiddleCenter;
  bool bold = true;
  float lineSpacing = 1.0f;   // times the line height
  float outlineWidth = 0.0f;  // canvas units; 0 draws no outline
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.75f};
  Vec2 shadowOffset{};  // canvas units, y up; (0, 0) draws no shadow
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
  // While the player asks for high contrast, a dark plate is drawn behind the lines (texts that
  // stand on the art, not on a button of their own).
  bool backdropInHighContrast = false;
  // Drawn at the player's text size (engine::Access), unless it must keep its own.
  bool followsTextSize = true;
  static constexpr Color kContrastBackdrop{0.0f, 0.0f, 0.0f, 0.78f};

  void DrawUi(const UiDrawContext& context) override;

  // Size of the text block in canvas units as last drawn (zero before the first draw).
  Vec2 drawnSize() const { return drawnSize_; }

 private:
  // Looks the line textures up again if the text, the size or the device changed.
  void Prepare(RenderDevice& device, int pixelSize);

  std::string text_;
  std::uint32_t version_ = 0;

  const RenderDevice* cachedDevice_ = nullptr;
  std::uint32_t cachedVersion_ = 0;
  std::uint32_t cachedGeneration_ = 0;
  int cachedPixelSize_ = 0;
  bool cachedBold_ = false;
  std::vector<const Texture*> lines_;  // one per line; null where the line could not be made
  Vec2 drawnSize_{};
};

}  // namespace engine
