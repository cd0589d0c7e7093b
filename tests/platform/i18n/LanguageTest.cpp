/*
 * Tests how the engine picks and switches its language. The table of cases feeds SystemLanguage a
 * fake environment through a lookup function shaped like getenv, so the results don't depend on
 * the machine running them. The last test works on the current language and its generation
 * counter, which are shared by the whole process.
 */
#include "platform/i18n/Language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace engine {
namespace {

std::map<std::string, std::string> environment;
// An unset variable gives nullptr, while one set to "" gives an empty string; the cases tell the
// two apart. The pointer is good only until the map is next assigned.
const char* FakeEnvironment(const char* name) {
  auto it = environment.find(name);
  return it == environment.end() ? nullptr : it->second.c_str();
}

TEST(Language, ThirteenLanguagesEachNamedInItself) {
  ASSERT_EQ(Languages().size(), 13u);
  EXPECT_STREQ(Languages()[0].code, "en");
  EXPECT_STREQ(FindLanguage("ja")->ownName, "日本語");
  EXPECT_EQ(FindLanguage("xx"), nullptr);
}

TEST(Language, TheSystemsLanguageIsReadAsGettextReadsIt) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* expected;
  };
  const Case cases[] = {
      {{}, "en"},
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANG", "C.UTF-8"}}, "en"},
      // LANGUAGE comes first, its first entry that is ours wins, even in the "C" locale.
      {{{"LANGUAGE", "eo:fr_CA:de"}, {"LANG", "C"}}, "fr"},
      {{{"LANGUAGE", "ja"}}, "ja"},
      // LC_ALL overrides LC_MESSAGES, which overrides LANG.
      {{{"LC_ALL", "tr_TR.UTF-8"}, {"LC_MESSAGES", "pl_PL"}, {"LANG", "de_DE"}}, "tr"},
      {{{"LC_MESSAGES", "pl_PL.UTF-8"}, {"LANG", "de_DE"}}, "pl"},
      {{{"LC_ALL", ""}, {"LANG", "ko_KR.UTF-8"}}, "ko"},
      // The first locale variable set decides, even when it is not ours.
      {{{"LC_MESSAGES", "nl_NL"}, {"LANG", "de_DE"}}, "en"},
      {{{"LANG", "pt_PT.UTF-8"}}, "pt_BR"},
      {{{"LANG", "zh_SG.UTF-8"}}, "zh_CN"},
      {{{"LANGUAGE", "zh_TW:ru"}}, "ru"},
      {{{"LANG", "sr_RS@latin"}}, "en"},
      {{{"LANGUAGE", ""}, {"LANG", "id_ID"}}, "id"},
  };
  for (const Case& c : cases) {
    environment = c.env;
    std::string shown;
    for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
    EXPECT_EQ(SystemLanguage(FakeEnvironment), c.expected) << shown;
  }
}

TEST(Language, SwitchingCountsAndFallsBackToEnglish) {
  // Compared relative to its starting value, because earlier tests may have switched languages.
  // The fallback from an unknown code counts as a switch too, hence two.
  unsigned before = LanguageGeneration();
  SetLanguage("ko");
  EXPECT_EQ(CurrentLanguage(), "ko");
  SetLanguage("klingon");
  EXPECT_EQ(CurrentLanguage(), "en");
  EXPECT_EQ(LanguageGeneration(), before + 2);
}

}  // namespace
}  // namespace engine
