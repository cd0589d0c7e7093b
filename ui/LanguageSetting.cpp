#include "ui/LanguageSetting.h"

#include <system_error>
#include <vector>

#include "platform/base/ProgramDirectory.h"
#include "platform/engine/Services.h"
#include "platform/i18n/Language.h"
#include "platform/render/TextRasterizer.h"

std::filesystem::path LanguageSetting::UseCataloguesBesideProgram() {
  const std::filesystem::path folder = engine::FindCatalogues(engine::ProgramDirectory(), ZUZOD_DATA_FROM_PROGRAM);
  if (!folder.empty()) engine::UseCatalogues(folder);
  return folder;
}

std::size_t LanguageSetting::UseFontsIn(const std::filesystem::path& folder) {
  std::vector<engine::TextRasterizer::FallbackFont> fonts;
  for (const char* language : {"ja", "zh_CN", "ko"}) {
    const std::filesystem::path file = folder / (std::string("NotoSansCJK-Bold-") + language + ".otf");
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) fonts.push_back({file.string(), language});
  }
  const std::size_t n = fonts.size();
  if (n > 0) engine::TextRasterizer::SetFallbackFonts(std::move(fonts));
  return n;
}

std::size_t LanguageSetting::UseFontsBesideProgram() {
  const std::filesystem::path program = engine::ProgramDirectory();
  if (program.empty()) return 0;
  if (const std::size_t n = UseFontsIn(program / "fonts")) return n;
  return UseFontsIn(program / ZUZOD_DATA_FROM_PROGRAM / "fonts");
}

std::string LanguageSetting::Saved() {
  std::string code = engine::PlayerPrefs::GetString(LANGUAGE_PPK);
  return engine::FindLanguage(code) ? code : std::string();
}

void LanguageSetting::Apply() {
  const std::string saved = Saved();
  engine::SetLanguage(saved.empty() ? engine::SystemLanguage() : saved);
}

void LanguageSetting::Choose(std::string_view code) {
  if (!engine::FindLanguage(code)) return;
  engine::PlayerPrefs::SetString(LANGUAGE_PPK, code);
  engine::PlayerPrefs::Save();
  engine::SetLanguage(code);
}
