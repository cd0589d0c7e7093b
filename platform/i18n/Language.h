#pragma once
// Which language the game speaks: the player's choice kept with the saved game, else the
// system's (LANGUAGE, then LC_ALL, LC_MESSAGES and LANG, as gettext reads them), else English;
// and where the compiled catalogues lie (the build tree's po/ folder, or the installed
// share/locale). Switching sets gettext's LANGUAGE and tells gettext its catalogues changed, so
// the next Tr answers in the new language.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace engine {

inline constexpr const char* kTextDomain = "zuzod";

struct LanguageInfo {
  const char* code;     // gettext's name of the catalogue: "de", "pt_BR", "zh_CN"
  const char* ownName;  // the language's name for itself: "Deutsch", "日本語"
};

// The languages the game ships, English first.
std::span<const LanguageInfo> Languages();
// The entry of a code the game ships, or nullptr.
const LanguageInfo* FindLanguage(std::string_view code);

// The first of the game's languages the system asks for: each entry of LANGUAGE (a colon list),
// then LC_ALL, LC_MESSAGES and LANG ("de_AT.UTF-8" is German, "pt" Brazilian Portuguese,
// "zh_SG" Simplified Chinese); English when none is ours. `getenv` reads the environment (tests
// pass their own); by default LANGUAGE is read as the program found it, before SetLanguage.
std::string SystemLanguage(const char* (*getenv)(const char*) = nullptr);

// Binds the domain to the catalogues under folder (folder/<code>/LC_MESSAGES/zuzod.mo), answers
// in UTF-8 whatever the locale, and makes gettext follow LANGUAGE even when the program's locale
// is "C" (where glibc ignores it). Call once at start; it speaks English until SetLanguage.
void UseCatalogues(const std::filesystem::path& folder);
// The catalogues' folder beside a running program: the build tree's (<program dir>/po), else the
// installed one (<program dir>/<data>/../locale). Empty when neither holds any catalogue.
std::filesystem::path FindCatalogues(const std::filesystem::path& programDir,
                                     const std::filesystem::path& dataFromProgram);

// Speaks the language of code from now on (one of Languages(); anything else is English).
void SetLanguage(std::string_view code);
// The code of the language spoken now.
const std::string& CurrentLanguage();
// Counts the language changes, so a screen that set its texts knows when to set them again.
unsigned LanguageGeneration();

}  // namespace engine
