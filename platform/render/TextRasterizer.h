// DEPENDENCIES: SDL2_ttf for glyphs, fontconfig to find the font (a bold sans, else any sans; in the browser, the DejaVu faces packed with the page).
// LIMITATIONS: one family in two weights, and fallback faces for the glyphs it lacks (one weight each); lines are left-aligned; no right-to-left shaping.
#pragma once
//
// Turns text into white-on-transparent pixel surfaces for the render devices (the SDL device
// uploads them, the null device keeps only their size). The font file is opened once per
// weight and set to each size as it is asked for: every size a font was opened at would keep
// its own copy of the font's tables and glyphs for the rest of the run (a new size first seen
// an hour into play would grow the memory then).

#include <SDL.h>
#include <SDL_ttf.h>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextRasterizer {
 public:
  TextRasterizer();
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  // The font file fontconfig gives for "sans-serif:bold" (or "sans-serif"), falling back to any
  // sans. Empty (and `error` set) when fontconfig finds nothing. `isBold` (if given) tells
  // whether the face found is itself bold. Calls DropUnreadableFontConfigFile first.
  static std::string FindFontFile(bool bold, std::string& error, bool* isBold = nullptr);

  // fontconfig reads the file FONTCONFIG_FILE names whole on its first use, with no way to stop
  // it: a FIFO or a terminal blocks the game for good, /dev/zero never ends. When the setting
  // names anything but a file or a folder (looked up as fontconfig does: "~/" from HOME, an
  // absolute path, else in FONTCONFIG_PATH's folders and /etc/fonts), it is removed from the
  // environment, so fontconfig reads its own configuration, and one warning line says so.
  // Returns that line, or empty when the setting is fine or unset. Main thread, before
  // fontconfig's first use.
  static std::string DropUnreadableFontConfigFile();

  // The faces that draw what the game's font lacks (Japanese, Chinese and Korean), each for the
  // language it is made for: a character the font lacks is drawn with the first face that has
  // it, the face of the language spoken (engine::CurrentLanguage) tried first, so a Han
  // character takes that language's shape. For every rasterizer made from then on, and those
  // that have not drawn such a character yet. Main thread.
  struct FallbackFont {
    std::string file;
    std::string language;
  };
  static void SetFallbackFonts(std::vector<FallbackFont> fonts);
  static const std::vector<FallbackFont>& FallbackFonts();
  // Whether the font or one of the fallback faces has a glyph for the character.
  bool HasGlyph(char32_t c, bool bold);

  // A new surface of the text in white, lines broken at "\n"; the caller frees it. Null for
  // empty text or when no font can be opened (logged once).
  SDL_Surface* Render(std::string_view utf8, int pixelSize, bool bold);
  // The size Render would give the text, found without drawing it: the widest line by "\n" and
  // a line skip per further line. False (nothing set) for empty text, when no font opens, and
  // for the shapes whose rendered size follows other rules (a "\r", or a "\n" at the end):
  // render those to know.
  bool Measure(std::string_view utf8, int pixelSize, bool bold, int& width, int& height);
  // Height of one line of text at this size (the height an empty text takes).
  int LineHeight(int pixelSize, bool bold);

 private:
  // The font of that weight set to that size; null when it cannot be opened (or resized).
  TTF_Font* Font(int pixelSize, bool bold);
  // One run of a line drawn with one face.
  struct Run {
    std::size_t start, length;
    TTF_Font* font;
  };
  // The line split into runs by the face that draws each character; false when the font draws
  // it all (the common case, drawn as before).
  bool SplitRuns(std::string_view line, int pixelSize, bool bold, std::vector<Run>& runs);
  // The fallback face of that index set to that size; null when it cannot be opened.
  TTF_Font* Fallback(std::size_t index, int pixelSize);
  // A line of several faces: its size (the runs side by side on one baseline), and its pixels.
  bool MeasureRuns(std::string_view line, const std::vector<Run>& runs, int& width, int& height, int& ascent);
  SDL_Surface* RenderRuns(std::string_view line, const std::vector<Run>& runs);

  bool ttfReady_ = false;
  bool reportedMissing_[2] = {false, false};
  bool reportedResize_[2] = {false, false};
  bool openFailed_[2] = {false, false};
  std::string fontFile_[2];  // [bold]
  bool fontSearched_[2] = {false, false};
  bool fontIsBold_[2] = {false, false};      // the file itself is a bold face
  TTF_Font* fonts_[2] = {nullptr, nullptr};  // [bold]
  int fontSize_[2] = {0, 0};                 // the size each is set to now
  std::string scratch_;                      // null-terminated copy of the text being rendered
  struct OpenFallback {
    TTF_Font* font = nullptr;
    int size = 0;
    bool failed = false;
  };
  std::vector<OpenFallback> fallbacks_;  // as FallbackFonts(), opened when first needed
  std::vector<Run> runs_;

  // Sizes measured lately. Every load of a scene builds its labels anew and each fits its text
  // to its place on its first frame; shaping the same texts again would cost the stage change
  // most of its time and hundreds of allocations in the font libraries. A slot per hash of the
  // text, size and weight; a slot's text keeps its storage for the next text it holds, so a
  // warm table allocates nothing. Forgotten when the language or the fallback faces change
  // (both change which face draws a character).
  struct MeasuredSize {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    int width = 0;
    int height = 0;
  };
  static constexpr std::size_t kMeasuredSlots = 512;
  bool RecallMeasured(std::string_view utf8, int pixelSize, bool bold, int& width, int& height);
  void RememberMeasured(std::string_view utf8, int pixelSize, bool bold, int width, int height);
  std::size_t MeasuredSlot(std::string_view utf8, int pixelSize, bool bold) const;
  std::vector<MeasuredSize> measured_;
  unsigned measuredLanguage_ = 0;
  unsigned measuredFallbacks_ = 0;
};

}  // namespace engine
