/*
 * Finds the system's sans-serif faces and uses SDL_ttf to turn UTF-8 text into surfaces or to
 * measure it without drawing. Render and Measure get the main face from Font; where it lacks a
 * character, SplitRuns cuts the line into runs, each with the face that has it, taken from a
 * fallback list shared by all rasterizers. One open font is kept per weight and per fallback and
 * resized in place, so a font pointer holds its size only until the next request for another.
 * Measured sizes are remembered until the language or the fallback list changes.
 */
#include "platform/render/TextRasterizer.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Utf8.h"
#include "platform/i18n/Language.h"

namespace engine {
namespace {

// An unset variable and an empty one both give the empty string, so callers test only for empty.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The places fontconfig would look for a configuration file of this name, in its order.
std::vector<std::string> FontConfigCandidates(const std::string& name) {
  // With HOME set to "/home/u", "~/my.conf" becomes "/home/u/my.conf"; without HOME there is no
  // place to look.
  if (name.starts_with("~")) {
    const std::string home = Env("HOME");
    if (home.empty()) return {};
    return {home + name.substr(1)};
  }
  if (name.starts_with("/")) return {Env("FONTCONFIG_SYSROOT") + name};
  std::vector<std::string> out;
  std::string_view folders = std::getenv("FONTCONFIG_PATH") ? std::getenv("FONTCONFIG_PATH") : "";
  // Splits the folders at colons and skips empty parts: "/a::/b" with the name "x.conf" gives
  // "/a/x.conf" and "/b/x.conf", and the system folder follows as the last resort.
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    if (const std::string_view folder = folders.substr(0, colon); !folder.empty())
      out.push_back(std::string(folder) + "/" + name);
    if (colon == std::string_view::npos) break;
    folders.remove_prefix(colon + 1);
  }
  out.push_back("/etc/fonts/" + name);
  return out;
}

#ifdef __EMSCRIPTEN__
// The browser has no fontconfig: the page packs the faces fontconfig finds on Debian at the
// same paths, and the driver under node reads them from the disk.
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
#else
// One fontconfig match: the file and whether its weight is bold.
std::string Match(const char* pattern, bool& isBold) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat) return {};
  // Both substitutions have to run before FcFontMatch, which expects a pattern already completed
  // by the configuration and the defaults.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  std::string file;
  if (match) {
    FcChar8* path = nullptr;
    // The path belongs to `match`, so it is copied into `file` before the pattern is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    int weight = FC_WEIGHT_REGULAR;
    // A match without a weight leaves `isBold` as the caller set it.
    if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch) isBold = weight >= FC_WEIGHT_BOLD;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return file;
}
#endif

std::vector<TextRasterizer::FallbackFont>& FallbackList() {
  static std::vector<TextRasterizer::FallbackFont> list;
  return list;
}


}  // namespace

// SDL_ttf counts its initialisations, so each rasterizer pairs its own TTF_Init with one TTF_Quit.
// When it fails, Font and Fallback return null and nothing is drawn.
TextRasterizer::TextRasterizer() { ttfReady_ = TTF_Init() == 0; }

TextRasterizer::~TextRasterizer() {
  // Fonts have to be closed before TTF_Quit, which may shut the library they belong to.
  for (TTF_Font* font : fonts_)
    if (font) TTF_CloseFont(font);
  for (OpenFallback& f : fallbacks_)
    if (f.font) TTF_CloseFont(f.font);
  if (ttfReady_) TTF_Quit();
}

namespace {
// Counts the changes of the fallback list, so remembered sizes measured with another are dropped.
unsigned& FallbackGeneration() {
  static unsigned generation = 0;
  return generation;
}
}  // namespace

// The new generation is noticed lazily: each rasterizer drops its remembered sizes the next time
// RecallMeasured runs.
void TextRasterizer::SetFallbackFonts(std::vector<FallbackFont> fonts) {
  FallbackList() = std::move(fonts);
  ++FallbackGeneration();
}

const std::vector<TextRasterizer::FallbackFont>& TextRasterizer::FallbackFonts() { return FallbackList(); }

// Opens a fallback face on first use and resizes that one font afterwards. A face that fails is
// marked and never tried again by this rasterizer, so its error is logged once and not on each
// draw. The rasterizer owns the font; callers must not close it.
TTF_Font* TextRasterizer::Fallback(std::size_t index, int pixelSize) {
  const std::vector<FallbackFont>& list = FallbackList();
  if (!ttfReady_ || index >= list.size()) return nullptr;
  if (fallbacks_.size() < list.size()) fallbacks_.resize(list.size());
  OpenFallback& f = fallbacks_[index];
  if (f.failed) return nullptr;
  if (!f.font) {
    f.font = TTF_OpenFont(list[index].file.c_str(), pixelSize);
    if (!f.font) {
      f.failed = true;
      LogError("text: " + list[index].file + ": cannot open the fallback font (" + TTF_GetError() + ")");
      return nullptr;
    }
    f.size = pixelSize;
  } else if (f.size != pixelSize) {
    if (TTF_SetFontSize(f.font, pixelSize) != 0) {
      LogError("text: " + list[index].file + ": cannot set the font to " + std::to_string(pixelSize) + " pixels");
      // Unlike the main font, which Font opens afresh after a failed resize, a fallback is given
      // up for good.
      TTF_CloseFont(f.font);
      f.font = nullptr;
      f.failed = true;
      return nullptr;
    }
    f.size = pixelSize;
  }
  return f.font;
}

bool TextRasterizer::HasGlyph(char32_t c, bool bold) {
  // Which characters a face has does not hang on this size. The shared fonts are left at it, which
  // is why drawing and measuring ask for their own size each time.
  constexpr int kProbeSize = 16;
  TTF_Font* primary = Font(kProbeSize, bold);
  if (primary && TTF_GlyphIsProvided32(primary, c)) return true;
  for (std::size_t i = 0; i < FallbackList().size(); ++i)
    if (TTF_Font* f = Fallback(i, kProbeSize); f && TTF_GlyphIsProvided32(f, c)) return true;
  return false;
}

// Cuts the line into stretches of bytes that share one face. Two letters, two three-byte
// characters only a fallback has, and "!" give the runs (0, 2), (2, 6) and (8, 1) as start and
// length. Returns true only when a fallback is used; false means the main face alone can draw the
// line. Without a main face or a fallback list `runs` stays empty.
bool TextRasterizer::SplitRuns(std::string_view line, int pixelSize, bool bold, std::vector<Run>& runs) {
  runs.clear();
  TTF_Font* primary = Font(pixelSize, bold);
  const std::vector<FallbackFont>& list = FallbackList();
  if (!primary || list.empty()) return false;
  // The face of the language spoken first.
  std::size_t preferred = list.size();
  // When no face is for the current language, `preferred` stays at list.size(), which the search
  // below skips as out of range; when several are, the last one counts.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].language == CurrentLanguage()) preferred = i;
  bool mixed = false;
  for (std::size_t at = 0; at < line.size();) {
    std::size_t length = 1;
    const char32_t c = DecodeUtf8(line, at, length);
    TTF_Font* face = primary;
    // ASCII stays with the main face without a look at its glyphs, which keeps plain text cheap. A
    // character that no face has also stays there.
    if (c >= 0x80 && !TTF_GlyphIsProvided32(primary, c)) {
      // Round 0 tries the preferred face and the later rounds go through the list without it: with
      // three faces and number 2 preferred, the order is 2, 0, 1.
      for (std::size_t k = 0; k <= list.size(); ++k) {
        const std::size_t i = k == 0 ? preferred : k - 1;
        if (i >= list.size() || (k > 0 && i == preferred)) continue;
        if (TTF_Font* f = Fallback(i, pixelSize); f && TTF_GlyphIsProvided32(f, c)) {
          face = f;
          mixed = true;
          break;
        }
      }
    }
    if (!runs.empty() && runs.back().font == face)
      runs.back().length += length;
    else
      runs.push_back({at, length, face});
    at += length;
  }
  return mixed;
}

// Widths add up, but the height is the greatest ascent plus the greatest descent, because the runs
// share a baseline. Ascents of 15 and 18 with descents of 4 and 3 give 22, more than either face
// alone.
bool TextRasterizer::MeasureRuns(std::string_view line, const std::vector<Run>& runs, int& width, int& height,
                                 int& ascent) {
  width = 0;
  ascent = 0;
  int descent = 0;
  for (const Run& run : runs) {
    // SDL_ttf wants a terminated string, which a view into the line is not; the shared buffer
    // saves an allocation per run.
    scratch_.assign(line.substr(run.start, run.length));
    int w = 0, h = 0;
    if (TTF_SizeUTF8(run.font, scratch_.c_str(), &w, &h) != 0) return false;
    width += w;
    ascent = std::max(ascent, TTF_FontAscent(run.font));
    // SDL_ttf gives the descent as a negative number, hence the sign change.
    descent = std::max(descent, -TTF_FontDescent(run.font));
  }
  height = ascent + descent;
  return true;
}

// Draws the runs side by side in white on one transparent surface, which the caller must free.
// Null when measuring fails or the surface cannot be made.
SDL_Surface* TextRasterizer::RenderRuns(std::string_view line, const std::vector<Run>& runs) {
  int width = 0, height = 0, ascent = 0;
  if (!MeasureRuns(line, runs, width, height, ascent)) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_FillRect(out, nullptr, 0);
  int x = 0;
  for (const Run& run : runs) {
    scratch_.assign(line.substr(run.start, run.length));
    int advance = 0, h = 0;
    TTF_SizeUTF8(run.font, scratch_.c_str(), &advance, &h);
    if (SDL_Surface* piece = TTF_RenderUTF8_Blended(run.font, scratch_.c_str(), SDL_Color{255, 255, 255, 255})) {
      // The pixels are copied with their alpha as they are. Blending them onto the transparent
      // surface would darken the soft edges: white at half alpha would turn grey.
      SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
      // Lowers a run with a smaller ascent to the common baseline: 15 against a greatest ascent of
      // 18 starts 3 pixels down.
      SDL_Rect at{x, ascent - TTF_FontAscent(run.font), piece->w, piece->h};
      SDL_BlitSurface(piece, nullptr, out, &at);
      SDL_FreeSurface(piece);
    }
    // Moves on by the measured width even when the piece could not be rendered, so the later runs
    // keep the places MeasureRuns counted on.
    x += advance;
  }
  return out;
}

// Guards the font search against a FONTCONFIG_FILE that names a pipe or a device. The first
// candidate that exists decides, as later ones would not be reached. Returns the logged warning,
// or an empty string when nothing was changed.
std::string TextRasterizer::DropUnreadableFontConfigFile() {
  const std::string setting = Env("FONTCONFIG_FILE");
  if (setting.empty()) return {};
  for (const std::string& candidate : FontConfigCandidates(setting)) {
    struct stat info {};
    if (::stat(candidate.c_str(), &info) != 0) continue;  // fontconfig looks further, as here
    // A folder is fontconfig's own way of giving several files; it reads the *.conf inside.
    if (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) return {};
    const char* what = S_ISFIFO(info.st_mode)                           ? "a pipe"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                        : "neither a file nor a folder";
    // This changes the environment of the whole process, so later searches do not meet the setting
    // again.
    unsetenv("FONTCONFIG_FILE");
    const std::string line =
        "text: FONTCONFIG_FILE " + QuoteForLog(setting) + " is " + what +
        ", which fontconfig would wait on or read without end; its own configuration is used instead";
    LogWarning(line);
    return line;
  }
  return {};
}

// Returns the path of the face, or an empty string with the reason in `error`. `isBold` tells what
// was found rather than what was asked, so that Font knows when it must synthesise the bold style.
std::string TextRasterizer::FindFontFile(bool bold, std::string& error, bool* isBold) {
#ifdef __EMSCRIPTEN__
  const char* file = bold ? kBoldFont : kRegularFont;
  std::error_code missing;
  if (!std::filesystem::is_regular_file(file, missing)) {
    error = std::string("no font at ") + file + " (install fonts-dejavu-core)";
    return {};
  }
  if (isBold) *isBold = bold;
  return file;
#else
  // Has to come before FcInit, which loads the configuration the variable points to.
  DropUnreadableFontConfigFile();
  if (!FcInit()) {
    error = "fontconfig cannot be initialised";
    return {};
  }
  bool matchedBold = false;
  std::string file = Match(bold ? "sans-serif:bold" : "sans-serif", matchedBold);
  // The second attempt drops the wish for bold, as any readable face is better than none.
  if (file.empty()) file = Match("sans", matchedBold);
  // Only the file's path is kept; fontconfig's configuration and caches are freed again, so
  // nothing of it is left for the leak checker at exit (and a later search loads them anew).
  FcFini();
  if (file.empty()) error = "fontconfig finds no sans-serif font (install fonts-dejavu-core)";
  if (isBold) *isBold = matchedBold;
  return file;
#endif
}

// Gives the main font of a weight at the size asked, opening it on first use and resizing it
// afterwards. The rasterizer keeps ownership, and a later call for the same weight at another size
// changes the font behind the same pointer. Null when no font can be had; the flags per weight
// keep a lasting failure from being searched for, opened or logged again on each call.
TTF_Font* TextRasterizer::Font(int pixelSize, bool bold) {
  if (!ttfReady_) return nullptr;
  const int b = bold ? 1 : 0;
  if (fonts_[b]) {
    if (fontSize_[b] == pixelSize) return fonts_[b];
    if (TTF_SetFontSize(fonts_[b], pixelSize) == 0) {
      fontSize_[b] = pixelSize;
      return fonts_[b];
    }
    if (!reportedResize_[b]) {
      LogError("text: " + fontFile_[b] + ": cannot set the font to " + std::to_string(pixelSize) + " pixels (" +
               TTF_GetError() + ")");
      reportedResize_[b] = true;
    }
    // The font is left at a size nobody knows: open it afresh next time.
    TTF_CloseFont(fonts_[b]);
    fonts_[b] = nullptr;
    fontSize_[b] = 0;
    return nullptr;
  }
  if (openFailed_[b]) return nullptr;
  if (!fontSearched_[b]) {
    // Set before the search, so a search that finds nothing is not repeated; the empty path then
    // answers later calls.
    fontSearched_[b] = true;
    std::string error;
    fontFile_[b] = FindFontFile(bold, error, &fontIsBold_[b]);
    if (fontFile_[b].empty()) {
      LogError("text: " + error);
      reportedMissing_[b] = true;
    }
  }
  if (fontFile_[b].empty()) return nullptr;
  TTF_Font* font = TTF_OpenFont(fontFile_[b].c_str(), pixelSize);
  if (!font) {
    openFailed_[b] = true;  // the file will not open at another size either
    if (!reportedMissing_[b]) {
      LogError("text: " + fontFile_[b] + ": cannot open font (" + TTF_GetError() + ")");
      reportedMissing_[b] = true;
    }
    return nullptr;
  }
  // A family without a bold face gets the style synthesised.
  if (bold && !fontIsBold_[b]) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  fonts_[b] = font;
  fontSize_[b] = pixelSize;
  return font;
}

// Draws the text in white on a transparent surface that the caller must free. Text the main face
// can draw goes to SDL_ttf in one call; as soon as one line needs a fallback, all lines are drawn
// as runs and stacked here. Null for empty text, a size of zero or less, or a failure.
SDL_Surface* TextRasterizer::Render(std::string_view utf8, int pixelSize, bool bold) {
  if (utf8.empty() || pixelSize <= 0) return nullptr;
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return nullptr;
  // Text that ends in a newline or holds a carriage return is left to SDL_ttf's own line breaking;
  // Measure declines the same texts.
  if (!FallbackList().empty() && utf8.back() != '\n' && utf8.find('\r') == std::string_view::npos) {
    // Lines with characters the font lacks are drawn in runs of their faces, stacked as the
    // font stacks its lines.
    bool mixed = false;
    // Only asks whether any line is mixed and stops at the first. For "ab\ncd" the lines start at
    // 0 and 3, and the next start, 6, lies past the size of 5 and ends the loop.
    for (std::size_t start = 0; start <= utf8.size() && !mixed;) {
      std::size_t end = utf8.find('\n', start);
      if (end == std::string_view::npos) end = utf8.size();
      mixed = SplitRuns(utf8.substr(start, end - start), pixelSize, bold, runs_);
      start = end + 1;
    }
    if (mixed) {
      std::vector<SDL_Surface*> lines;
      int widest = 0;
      for (std::size_t start = 0; start <= utf8.size();) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        const std::string_view line = utf8.substr(start, end - start);
        // Split again, because `runs_` holds only the line looked at last.
        SplitRuns(line, pixelSize, bold, runs_);
        SDL_Surface* drawn = line.empty() ? nullptr : RenderRuns(line, runs_);
        if (drawn) widest = std::max(widest, drawn->w);
        // An empty line is kept as null, so it still takes up its place in the stack.
        lines.push_back(drawn);
        start = end + 1;
      }
      const int skip = TTF_FontLineSkip(font);
      const int last = lines.back() ? lines.back()->h : TTF_FontHeight(font);
      // Each line but the last takes one line skip and the last its own height: three lines with a
      // skip of 20 and a last line of 22 need 62.
      const int height = skip * static_cast<int>(lines.size() - 1) + last;
      SDL_Surface* out =
          SDL_CreateRGBSurfaceWithFormat(0, std::max(widest, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
      if (out) SDL_FillRect(out, nullptr, 0);
      // Runs even when `out` could not be made, since the line surfaces have to be freed either
      // way.
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]) continue;
        if (out) {
          SDL_SetSurfaceBlendMode(lines[i], SDL_BLENDMODE_NONE);
          SDL_Rect at{0, skip * static_cast<int>(i), lines[i]->w, lines[i]->h};
          SDL_BlitSurface(lines[i], nullptr, out, &at);
        }
        SDL_FreeSurface(lines[i]);
      }
      return out;
    }
  }
  scratch_.assign(utf8);
  // A wrap length of 0 breaks lines at "\n" only.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, scratch_.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!surface) LogError("text: cannot render \"" + scratch_ + "\" (" + TTF_GetError() + ")");
  return surface;
}

// Each text has exactly one possible slot, so the table never grows and a text that lands on a
// taken slot replaces what was there.
std::size_t TextRasterizer::MeasuredSlot(std::string_view utf8, int pixelSize, bool bold) const {
  const std::size_t h = std::hash<std::string_view>{}(utf8) ^ (static_cast<std::size_t>(pixelSize) * 0x9E3779B1u) ^
                        (bold ? 0x5bd1e995u : 0u);
  return h % kMeasuredSlots;
}

bool TextRasterizer::RecallMeasured(std::string_view utf8, int pixelSize, bool bold, int& width, int& height) {
  if (measured_.empty()) return false;
  // The language matters because SplitRuns prefers that language's face, which can change widths.
  // Size 0 marks a slot as empty: Measure turns away sizes of zero or less before it asks, so an
  // emptied slot cannot match.
  if (measuredLanguage_ != LanguageGeneration() || measuredFallbacks_ != FallbackGeneration()) {
    for (MeasuredSize& m : measured_) m.pixelSize = 0;  // storage kept
    measuredLanguage_ = LanguageGeneration();
    measuredFallbacks_ = FallbackGeneration();
    return false;
  }
  const MeasuredSize& m = measured_[MeasuredSlot(utf8, pixelSize, bold)];
  // Different texts can share a slot, so the whole key is compared and not just the hash.
  if (m.pixelSize != pixelSize || m.bold != bold || m.text != utf8) return false;
  width = m.width;
  height = m.height;
  return true;
}

// The table is made at the first remembered size. Later calls need not check the generations,
// because Measure calls RecallMeasured first and that brings them up to date.
void TextRasterizer::RememberMeasured(std::string_view utf8, int pixelSize, bool bold, int width, int height) {
  if (measured_.empty()) {
    measured_.resize(kMeasuredSlots);
    measuredLanguage_ = LanguageGeneration();
    measuredFallbacks_ = FallbackGeneration();
  }
  MeasuredSize& m = measured_[MeasuredSlot(utf8, pixelSize, bold)];
  m.text.assign(utf8);
  m.pixelSize = pixelSize;
  m.bold = bold;
  m.width = width;
  m.height = height;
}

// Works out the size of the text line by line without drawing it, stacking the lines as Render
// does. False means the size cannot be told this way, and then `width` and `height` are left
// untouched.
bool TextRasterizer::Measure(std::string_view utf8, int pixelSize, bool bold, int& width, int& height) {
  if (utf8.empty() || pixelSize <= 0 || utf8.back() == '\n' || utf8.find('\r') != std::string_view::npos) return false;
  if (RecallMeasured(utf8, pixelSize, bold, width, height)) return true;
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return false;
  int widest = 0, lines = 0, last = 0;
  for (std::size_t start = 0; start <= utf8.size(); ++lines) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    // An empty line or one the main face draws alone counts with that face's height; only a mixed
    // line brings its own.
    int lastHeight = TTF_FontHeight(font);
    if (end > start) {
      const std::string_view line = utf8.substr(start, end - start);
      int w = 0, h = 0, ascent = 0;
      if (SplitRuns(line, pixelSize, bold, runs_)) {
        if (!MeasureRuns(line, runs_, w, h, ascent)) return false;
        lastHeight = h;
      } else {
        scratch_.assign(line);
        if (TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) != 0) return false;
      }
      widest = std::max(widest, w);
    }
    last = lastHeight;
    start = end + 1;
  }
  width = widest;
  // The same sum as in Render: for "ab\ncd" one line skip plus the height of "cd".
  height = last + (lines - 1) * TTF_FontLineSkip(font);
  RememberMeasured(utf8, pixelSize, bold, width, height);
  return true;
}

// Without a font the pixel size itself stands in, so a caller still gets a usable height for its
// lines.
int TextRasterizer::LineHeight(int pixelSize, bool bold) {
  if (pixelSize <= 0) return 0;
  TTF_Font* font = Font(pixelSize, bold);
  return font ? TTF_FontHeight(font) : pixelSize;
}

}  // namespace engine
