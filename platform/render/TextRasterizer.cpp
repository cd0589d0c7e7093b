#include "platform/render/TextRasterizer.h"

#include <fontconfig/fontconfig.h>

#include "platform/base/Log.h"

namespace engine {
namespace {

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

}  // namespace

TextRasterizer::TextRasterizer() { ttfReady_ = TTF_Init() == 0; }

TextRasterizer::~TextRasterizer() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

std::string TextRasterizer::FindFontFile(bool bold, std::string& error, bool* isBold) {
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
}

TTF_Font* TextRasterizer::Font(int pixelSize, bool bold) {
  if (!ttfReady_) return nullptr;
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const int b = bold ? 1 : 0;
  if (!fontSearched_[b]) {
    fontSearched_[b] = true;
    std::string error;
    fontFile_[b] = FindFontFile(bold, error, &fontIsBold_[b]);
    if (fontFile_[b].empty()) {
      LogError("text: " + error);
      reportedMissing_[b] = true;
    }
  }
  TTF_Font* font = nullptr;
  if (!fontFile_[b].empty()) {
    font = TTF_OpenFont(fontFile_[b].c_str(), pixelSize);
    if (!font && !reportedMissing_[b]) {
      LogError("text: " + fontFile_[b] + ": cannot open font (" + TTF_GetError() + ")");
      reportedMissing_[b] = true;
    }
    // A family without a bold face gets the style synthesised.
    if (font && bold && !fontIsBold_[b]) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  }
  fonts_.emplace(key, font);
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

int TextRasterizer::LineHeight(int pixelSize, bool bold) {
  if (pixelSize <= 0) return 0;
  TTF_Font* font = Font(pixelSize, bold);
  return font ? TTF_FontHeight(font) : pixelSize;
}

}  // namespace engine
