#pragma once
// A text in the UI: the game's font at a size in canvas units, tinted, placed in the element's
// rectangle by one of nine alignments, lines broken at "\n" (each line aligned on its own).
// A text too big for its rectangle (a longer language, a larger text size) is drawn smaller, down
// to minFontScale of its size; if it is still too wide it wraps there (between words, or between
// the characters of Chinese and Japanese), and if it is then too tall it is drawn smaller still:
// it never runs over its place. fitToRect off lets it run over its sides.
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
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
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

  // Shows `text` as it is (a number, a name from the player) and forgets any message.
  void SetText(std::string_view text);
  const std::string& text() const { return text_; }
  // Shows a message in the player's language: Tr(english) with its "{name}" placeholders
  // filled (engine::Fill), set again by itself when the language changes. The same message
  // and values again change nothing and allocate nothing.
  using MessageValues = std::initializer_list<std::pair<std::string_view, std::string_view>>;
  void SetMessage(std::string_view english, MessageValues values = {});
  // The English message shown (empty when the text was set as it is).
  const std::string& message() const { return message_; }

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
  bool fitToRect = true;
  float minFontScale = 0.7f;  // the smallest share of fontSize a text shrinks to before it wraps

  void DrawUi(const UiDrawContext& context) override;

  // Size of the text block in canvas units as last drawn (zero before the first draw).
  Vec2 drawnSize() const { return drawnSize_; }

 private:
  // Looks the line textures up again if the text, the size or the device changed.
  void Prepare(RenderDevice& device, int pixelSize);
  // Finds the size (and the breaks) at which the text fits `width` x `height` pixels; kept until
  // the text, the size or the place change.
  int Fit(RenderDevice& device, int pixelSize, int width, int height);

  // Sets text_ from the message in the language spoken now.
  void Translate();

  std::string text_;
  std::uint32_t version_ = 0;
  std::string message_;
  std::vector<std::pair<std::string, std::string>> values_;
  unsigned messageLanguage_ = 0;  // LanguageGeneration() when text_ was translated

  const RenderDevice* cachedDevice_ = nullptr;
  std::uint32_t cachedVersion_ = 0;
  std::uint32_t cachedGeneration_ = 0;
  int cachedPixelSize_ = 0;
  bool cachedBold_ = false;
  std::vector<const Texture*> lines_;  // one per line; null where the line could not be made
  // The fit: for which text, size and place it was found, the size found, and the text with the
  // breaks a wrap added (empty when it did not wrap).
  const RenderDevice* fitDevice_ = nullptr;
  std::uint32_t fitVersion_ = 0;
  int fitFor_[3] = {0, -1, -1};  // pixel size, width, height
  bool fitBold_ = false;
  int fittedSize_ = 0;
  std::string wrapped_;
  std::uint32_t wrapVersion_ = 0;
  std::uint32_t cachedWrapVersion_ = 0;
  Vec2 drawnSize_{};
};

}  // namespace engine
