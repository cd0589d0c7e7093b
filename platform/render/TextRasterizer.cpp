#include "platform/render/TextRasterizer.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "platform/base/Log.h"

namespace engine {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The places fontconfig would look for a configuration file of this name, in its order.
std::vector<std::string> FontConfigCandidates(const std::string& name) {
  if (name.starts_with("~")) {
    const std::string home = Env("HOME");
    if (home.empty()) return {};
    return {home + name.substr(1)};
  }
  if (name.starts_with("/")) return {Env("FONTCONFIG_SYSROOT") + name};
  std::vector<std::string> out;
  std::string_view folders = std::getenv("FONTCONFIG_PATH") ? std::getenv("FONTCONFIG_PATH") : "";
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
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  std::string file;
  if (match) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    int weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch) isBold = weight >= FC_WEIGHT_BOLD;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return file;
}
#endif

}  // namespace

TextRasterizer::TextRasterizer() { ttfReady_ = TTF_Init() == 0; }

TextRasterizer::~TextRasterizer() {
  for (TTF_Font* font : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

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
    unsetenv("FONTCONFIG_FILE");
    const std::string line =
        "text: FONTCONFIG_FILE " + QuoteForLog(setting) + " is " + what +
        ", which fontconfig would wait on or read without end; its own configuration is used instead";
    LogWarning(line);
    return line;
  }
  return {};
}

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
  DropUnreadableFontConfigFile();
  if (!FcInit()) {
    error = "fontconfig cannot be initialised";
    return {};
  }
  bool matchedBold = false;
  std::string file = Match(bold ? "sans-serif:bold" : "sans-serif", matchedBold);
  if (file.empty()) file = Match("sans", matchedBold);
  // Only the file's path is kept; fontconfig's configuration and caches are freed again, so
  // nothing of it is left for the leak checker at exit (and a later search loads them anew).
  FcFini();
  if (file.empty()) error = "fontconfig finds no sans-serif font (install fonts-dejavu-core)";
  if (isBold) *isBold = matchedBold;
  return file;
#endif
}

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

SDL_Surface* TextRasterizer::Render(std::string_view utf8, int pixelSize, bool bold) {
  if (utf8.empty() || pixelSize <= 0) return nullptr;
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return nullptr;
  scratch_.assign(utf8);
  // A wrap length of 0 breaks lines at "\n" only.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, scratch_.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!surface) LogError("text: cannot render \"" + scratch_ + "\" (" + TTF_GetError() + ")");
  return surface;
}

bool TextRasterizer::Measure(std::string_view utf8, int pixelSize, bool bold, int& width, int& height) {
  if (utf8.empty() || pixelSize <= 0 || utf8.back() == '\n' || utf8.find('\r') != std::string_view::npos) return false;
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return false;
  int widest = 0, lines = 0;
  for (std::size_t start = 0; start <= utf8.size(); ++lines) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    if (end > start) {
      scratch_.assign(utf8.substr(start, end - start));
      int w = 0, h = 0;
      if (TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) != 0) return false;
      widest = std::max(widest, w);
    }
    start = end + 1;
  }
  width = widest;
  height = TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
  return true;
}

int TextRasterizer::LineHeight(int pixelSize, bool bold) {
  if (pixelSize <= 0) return 0;
  TTF_Font* font = Font(pixelSize, bold);
  return font ? TTF_FontHeight(font) : pixelSize;
}

}  // namespace engine
