#include "platform/i18n/Language.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

constexpr LanguageInfo kLanguages[] = {
    {"en", "English"},
    {"de", "Deutsch"},
    {"es", "Español"},
    {"fr", "Français"},
    {"it", "Italiano"},
    {"pt_BR", "Português (Brasil)"},
    {"ru", "Русский"},
    {"tr", "Türkçe"},
    {"pl", "Polski"},
    {"id", "Bahasa Indonesia"},
    {"ja", "日本語"},
    {"zh_CN", "简体中文"},
    {"ko", "한국어"},
};

std::string& Current() {
  static std::string current = "en";
  return current;
}
unsigned generation = 0;

// LANGUAGE as the program found it: SetLanguage overwrites it for gettext.
bool languageSaved = false;
std::string savedLanguage;
bool savedLanguageSet = false;
void SaveSystemLanguageVariable() {
  if (languageSaved) return;
  languageSaved = true;
  if (const char* value = std::getenv("LANGUAGE")) {
    savedLanguage = value;
    savedLanguageSet = true;
  }
}

const char* ReadEnvironment(const char* name) {
  if (languageSaved && std::strcmp(name, "LANGUAGE") == 0) return savedLanguageSet ? savedLanguage.c_str() : nullptr;
  return std::getenv(name);
}

// One locale name ("de_AT.UTF-8@euro", "pt", "zh_TW") as one of ours, or nullptr.
const LanguageInfo* Match(std::string_view name) {
  std::string_view base = name.substr(0, name.find_first_of(".@"));
  if (base.empty() || base == "C" || base == "POSIX") return nullptr;
  if (const LanguageInfo* exact = FindLanguage(base)) return exact;
  std::string_view language = base.substr(0, base.find('_'));
  std::string_view region = base.size() > language.size() ? base.substr(language.size() + 1) : "";
  // Only the simplified script is ours: Taiwan, Hong Kong and Macao write traditional Chinese.
  if (language == "zh") return region == "TW" || region == "HK" || region == "MO" ? nullptr : FindLanguage("zh_CN");
  if (language == "pt") return FindLanguage("pt_BR");
  return FindLanguage(language);
}

}  // namespace

std::span<const LanguageInfo> Languages() { return kLanguages; }

const LanguageInfo* FindLanguage(std::string_view code) {
  for (const LanguageInfo& l : kLanguages)
    if (code == l.code) return &l;
  return nullptr;
}

std::string SystemLanguage(const char* (*getenv)(const char*)) {
  if (getenv == nullptr) getenv = ReadEnvironment;
  if (const char* list = getenv("LANGUAGE"); list != nullptr) {
    std::string_view rest = list;
    while (!rest.empty()) {
      std::string_view entry = rest.substr(0, rest.find(':'));
      rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
      if (const LanguageInfo* l = Match(entry)) return l->code;
    }
  }
  // The locale is the first of these that is set at all, as setlocale reads them.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    if (value == nullptr || *value == '\0') continue;
    const LanguageInfo* l = Match(value);
    return l != nullptr ? l->code : "en";
  }
  return "en";
}

void UseCatalogues(const std::filesystem::path& folder) {
  bindtextdomain(kTextDomain, folder.c_str());
  bind_textdomain_codeset(kTextDomain, "UTF-8");
  textdomain(kTextDomain);
  // Only the messages' category follows the system; numbers in printf and strtod stay "C" for
  // the program's files. gettext ignores LANGUAGE in the "C" locale, not in "C.UTF-8".
  const char* messages = std::setlocale(LC_MESSAGES, "");
  if (messages == nullptr || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  // gettext now reads LANGUAGE: it names the language spoken, not the one the system asks for.
  SetLanguage(CurrentLanguage());
}

std::filesystem::path FindCatalogues(const std::filesystem::path& programDir,
                                     const std::filesystem::path& dataFromProgram) {
  std::error_code ec;
  for (const std::filesystem::path& folder :
       {programDir / "po", (programDir / dataFromProgram).parent_path() / "locale"}) {
    for (const LanguageInfo& l : kLanguages)
      if (std::filesystem::exists(folder / l.code / "LC_MESSAGES" / "zuzod.mo", ec)) return folder;
  }
  return {};
}

void SetLanguage(std::string_view code) {
  const LanguageInfo* l = FindLanguage(code);
  Current() = l != nullptr ? l->code : "en";
  SaveSystemLanguageVariable();
  setenv("LANGUAGE", Current().c_str(), 1);
  // A successful textdomain call tells gettext its catalogues changed, so the lookups it cached
  // in the old language are not answered again.
  textdomain(textdomain(nullptr));
  ++generation;
}

const std::string& CurrentLanguage() { return Current(); }

unsigned LanguageGeneration() { return generation; }

}  // namespace engine
