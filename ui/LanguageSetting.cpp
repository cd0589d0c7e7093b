/*
 * Picks the language to speak and sees that its face is there first. Apply and Choose go through
 * Speak, which switches at once if the face is ready or no fetcher is set, and otherwise records
 * the wait in Pending and asks the fetcher. FaceArrived adds the font and ends the wait.
 * FetchFacesWith has to be called before Apply where faces are fetched, because without a fetcher
 * Speak does not wait.
 */
#include "ui/LanguageSetting.h"

#include <system_error>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/ProgramDirectory.h"
#include "platform/engine/Services.h"
#include "platform/i18n/Language.h"
#include "platform/render/TextRasterizer.h"

namespace {

// The languages drawn with a face of their own, beside the Latin font.
constexpr const char* kFaceLanguages[] = {"ja", "zh_CN", "ko"};

std::function<void(const std::string&)>& FaceFetcher() {
  static std::function<void(const std::string&)> fetch;
  return fetch;
}
// The language to speak once its face is in, and who waits for it.
struct Waiting {
  std::string code;
  std::function<void()> spoken;
};
Waiting& Pending() {
  static Waiting waiting;
  return waiting;
}

std::string NameOf(std::string_view code) {
  const engine::LanguageInfo* l = engine::FindLanguage(code);
  return l ? std::string(l->ownName) + " (" + l->code + ")" : std::string(code);
}

// Speaks code now, or asks for its face and speaks it when the face is in. True when spoken now.
bool Speak(std::string_view code, std::function<void()> spoken = {}) {
  // A new request drops the old wait: a face that comes late for it is still added, but the
  // language does not switch and the old callback is not called.
  Pending() = {};
  if (!FaceFetcher() || LanguageSetting::FaceReady(code)) {
    engine::SetLanguage(code);
    if (spoken) spoken();
    return true;
  }
  Pending() = {std::string(code), std::move(spoken)};
  FaceFetcher()(Pending().code);
  return false;
}

}  // namespace

std::filesystem::path LanguageSetting::UseCataloguesBesideProgram() {
  const std::filesystem::path folder = engine::FindCatalogues(engine::ProgramDirectory(), ZUZOD_DATA_FROM_PROGRAM);
  if (!folder.empty()) engine::UseCatalogues(folder);
  return folder;
}

std::size_t LanguageSetting::UseFontsIn(const std::filesystem::path& folder) {
  std::vector<engine::TextRasterizer::FallbackFont> fonts;
  for (const char* language : kFaceLanguages) {
    const std::filesystem::path file = folder / (std::string("NotoSansCJK-Bold-") + language + ".otf");
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) fonts.push_back({file.string(), language});
  }
  // Counted before the move below gives the list away. With no file found, the fallback fonts
  // already set are left alone.
  const std::size_t n = fonts.size();
  if (n > 0) engine::TextRasterizer::SetFallbackFonts(std::move(fonts));
  return n;
}

std::size_t LanguageSetting::UseFontsBesideProgram() {
  const std::filesystem::path program = engine::ProgramDirectory();
  // An empty path joined with "fonts" would be looked up in the working directory.
  if (program.empty()) return 0;
  if (const std::size_t n = UseFontsIn(program / "fonts")) return n;
  return UseFontsIn(program / ZUZOD_DATA_FROM_PROGRAM / "fonts");
}

std::string LanguageSetting::Saved() {
  std::string code = engine::PlayerPrefs::GetString(LANGUAGE_PPK);
  // An unknown code reads as no choice, so Apply follows the system.
  return engine::FindLanguage(code) ? code : std::string();
}

void LanguageSetting::AddFont(const std::filesystem::path& file, std::string_view language) {
  // Added at the end, so a rasterizer's faces opened already keep their places.
  std::vector<engine::TextRasterizer::FallbackFont> fonts = engine::TextRasterizer::FallbackFonts();
  fonts.push_back({file.string(), std::string(language)});
  engine::TextRasterizer::SetFallbackFonts(std::move(fonts));
}

void LanguageSetting::Apply() {
  const std::string saved = Saved();
  const std::string system = engine::SystemLanguage();
  // While a saved choice's face is on its way, the system's language if it can be drawn.
  if (!Speak(saved.empty() ? system : saved) && !saved.empty() && FaceReady(system)) engine::SetLanguage(system);
}

void LanguageSetting::Choose(std::string_view code, std::function<void()> spoken) {
  if (!engine::FindLanguage(code)) return;
  // Kept before the face is in, so the choice survives a failed fetch and is tried again by the
  // next Apply.
  engine::PlayerPrefs::SetString(LANGUAGE_PPK, code);
  engine::PlayerPrefs::Save();
  Speak(code, std::move(spoken));
}

void LanguageSetting::FetchFacesWith(std::function<void(const std::string& code)> fetch) {
  FaceFetcher() = std::move(fetch);
}

void LanguageSetting::FaceArrived(const std::string& code, const std::filesystem::path& file,
                                  const std::string& problem) {
  // False when the player has since chosen another language; the face is then added without
  // switching to it.
  const bool wanted = Pending().code == code;
  if (!problem.empty() || file.empty()) {
    if (wanted) Pending() = {};
    engine::LogWarning("language: the face for " + NameOf(code) + " could not be fetched (" +
                       (problem.empty() ? std::string("no file") : problem) + "); the game stays in " +
                       NameOf(engine::CurrentLanguage()));
    return;
  }
  if (!FaceReady(code)) AddFont(file, code);
  if (!wanted) return;
  // Taken out and emptied before the callback runs, so a new choice made inside the callback keeps
  // its own wait.
  Waiting waiting = std::move(Pending());
  Pending() = {};
  engine::SetLanguage(code);
  if (waiting.spoken) waiting.spoken();
}

bool LanguageSetting::FaceReady(std::string_view code) {
  bool ownFace = false;
  // Codes outside kFaceLanguages count as ready without a look at the fallback fonts.
  for (const char* language : kFaceLanguages) ownFace = ownFace || code == language;
  if (!ownFace) return true;
  for (const engine::TextRasterizer::FallbackFont& font : engine::TextRasterizer::FallbackFonts())
    if (font.language == code) return true;
  return false;
}
