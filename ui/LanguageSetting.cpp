#include "ui/LanguageSetting.h"

#include "platform/base/ProgramDirectory.h"
#include "platform/engine/Services.h"
#include "platform/i18n/Language.h"

std::filesystem::path LanguageSetting::UseCataloguesBesideProgram() {
  const std::filesystem::path folder = engine::FindCatalogues(engine::ProgramDirectory(), ZUZOD_DATA_FROM_PROGRAM);
  if (!folder.empty()) engine::UseCatalogues(folder);
  return folder;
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
