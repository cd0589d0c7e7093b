#include "platform/i18n/Translate.h"

#include <gtest/gtest.h>

#include "platform/i18n/Language.h"

namespace engine {
namespace {

class TranslateTest : public ::testing::Test {
 protected:
  void SetUp() override { UseCatalogues(ZUZOD_TEST_CATALOGUES); }
  void TearDown() override { SetLanguage("en"); }
};

TEST_F(TranslateTest, AnswersInTheLanguageSetAndSwitchesLive) {
  SetLanguage("en");
  EXPECT_STREQ(Tr("Play"), "Play");
  SetLanguage("de");
  EXPECT_STREQ(Tr("Play"), "Spielen");
  EXPECT_EQ(Tr(std::string("Play")), "Spielen");
  // A message the catalogue lacks shows its English text.
  EXPECT_STREQ(Tr("Settings"), "Settings");
  // The cached German answer is not given again after a switch.
  SetLanguage("ru");
  EXPECT_STREQ(Tr("Play"), "Играть");
  EXPECT_STREQ(Tr(""), "");
}

TEST_F(TranslateTest, PluralFormsFollowTheLanguagesRule) {
  struct Case {
    const char* language;
    std::uint64_t n;
    const char* expected;
  };
  for (const Case& c : {Case{"en", 1, "{count} knife"}, Case{"en", 0, "{count} knives"},
                        Case{"de", 1, "{count} Messer"}, Case{"de", 2, "{count} Messer!"},
                        Case{"ru", 1, "{count} нож"}, Case{"ru", 3, "{count} ножа"},
                        Case{"ru", 5, "{count} ножей"}, Case{"ru", 21, "{count} нож"},
                        Case{"ru", 11, "{count} ножей"}}) {
    SetLanguage(c.language);
    EXPECT_EQ(TrN("{count} knife", "{count} knives", c.n), c.expected) << c.language << " " << c.n;
  }
}

TEST_F(TranslateTest, AContextKeepsTwoMeaningsApart) {
  SetLanguage("de");
  EXPECT_STREQ(TrC("knife name", "Classic"), "Klassiker");
  EXPECT_STREQ(Tr("Classic"), "Klassisch");
  // A context the catalogue lacks falls back to the English text, not to "context\4text".
  EXPECT_STREQ(TrC("other", "Classic"), "Classic");
  EXPECT_STREQ(TrMark("Classic"), "Classic");
}

TEST(Fill, ReplacesNamedPlaceholdersInTheTranslationsOrder) {
  EXPECT_EQ(Fill("{coins} coins, stage {stage}", {{"stage", "7"}, {"coins", "250"}}), "250 coins, stage 7");
  EXPECT_EQ(Fill("Stufe {stage}: {coins}", {{"coins", "250"}, {"stage", "7"}}), "Stufe 7: 250");
  // Unknown or unclosed placeholders stay as written; a value is not filled again.
  EXPECT_EQ(Fill("{x} {coins} {", {{"coins", "{x}"}}), "{x} {x} {");
  EXPECT_EQ(Fill("", {{"a", "b"}}), "");
}

// Filling into a kept string leaves nothing of what it held before, shorter or longer.
TEST(Fill, IntoAKeptStringReplacesWhatItHeld) {
  std::string out = "an older and much longer text than any below";
  const std::pair<std::string_view, std::string_view> longer[] = {{"time", "23:59:59"}};
  const std::pair<std::string_view, std::string_view> shorter[] = {{"time", "9"}};
  FillInto(out, "Wait for\n{time}", longer);
  EXPECT_EQ(out, "Wait for\n23:59:59");
  FillInto(out, "Wait for\n{time}", shorter);
  EXPECT_EQ(out, "Wait for\n9");
  FillInto(out, "", shorter);
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace engine
