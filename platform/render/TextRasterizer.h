// DEPENDENCIES: SDL2_ttf for glyphs, fontconfig to find the font (a bold sans, else any sans).
// LIMITATIONS: one family in two weights; lines are left-aligned; no right-to-left shaping.
#pragma once
//
// Turns text into white-on-transparent pixel surfaces for the render devices (the SDL device
// uploads them, the null device keeps only their size). Fonts are opened once per size.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>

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

  // A new surface of the text in white, lines broken at "\n"; the caller frees it. Null for
  // empty text or when no font can be opened (logged once).
  SDL_Surface* Render(std::string_view utf8, int pixelSize, bool bold);
  // Height of one line of text at this size (the height an empty text takes).
  int LineHeight(int pixelSize, bool bold);

 private:
  TTF_Font* Font(int pixelSize, bool bold);

  bool ttfReady_ = false;
  bool reportedMissing_[2] = {false, false};
  std::string fontFile_[2];  // [bold]
  bool fontSearched_[2] = {false, false};
  bool fontIsBold_[2] = {false, false};  // the file itself is a bold face
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::string scratch_;  // null-terminated copy of the text being rendered
};

}  // namespace engine
