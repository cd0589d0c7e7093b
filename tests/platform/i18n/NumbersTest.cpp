/*
 * Tests number and countdown formatting, which follow the current language. Each check sets the
 * language first, then formats into a buffer of kNumberRoom characters owned by the caller.
 */
#include "platform/i18n/Numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/i18n/Language.h"

namespace engine {
namespace {

TEST(Numbers, EachLanguageGroupsLongNumbersItsWayAndEnglishKeepsTheGamesForm) {
  struct Case {
    const char* language;
    long long n;
    const char* expected;
  };
  // German leaves 9999 whole and groups from 10000 on. LLONG_MIN is the edge case: its magnitude
  // doesn't fit in a long long, so plain negation would overflow.
  for (const Case& c : {Case{"en", 1234567, "1234567"}, Case{"de", 1234567, "1.234.567"}, Case{"de", 9999, "9999"},
                        Case{"de", 10000, "10.000"}, Case{"fr", -25000, "-25\u00a0000"}, Case{"ja", 123456, "123,456"},
                        Case{"ru", 0, "0"}, Case{"pt_BR", LLONG_MIN, "-9.223.372.036.854.775.808"}}) {
    SetLanguage(c.language);
    char out[kNumberRoom];
    EXPECT_EQ(std::string(FormatNumber(c.n, out)), c.expected) << c.language << " " << c.n;
  }
  SetLanguage("en");
}

TEST(Numbers, TheCountdownIsPaddedExceptInEnglish) {
  char out[kNumberRoom];
  SetLanguage("en");
  EXPECT_EQ(std::string(FormatCountdown(1, 5, 9, out)), "1:5:9");
  SetLanguage("de");
  EXPECT_EQ(std::string(FormatCountdown(1, 5, 9, out)), "1:05:09");
  EXPECT_EQ(std::string(FormatCountdown(23, 59, 59, out)), "23:59:59");
  // The language is global, so English is put back for later tests.
  SetLanguage("en");
}

}  // namespace
}  // namespace engine
