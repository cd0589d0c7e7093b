// Quoting outside texts for the log: the cut, the escapes, and what is left as it is.

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Log.h"

namespace {

TEST(QuoteForLog, QuotesCutsAndEscapes) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t maxChars;
    std::string expected;
  };
  const Case cases[] = {
      {"a plain text is only quoted", "-8584343740805775806", 80, "\"-8584343740805775806\""},
      {"an empty text", "", 80, "\"\""},
      {"exactly the limit is not cut", std::string(80, 'x'), 80, "\"" + std::string(80, 'x') + "\""},
      {"one past the limit is cut", std::string(81, 'x'), 80, "\"" + std::string(80, 'x') + "\"..."},
      {"a megabyte becomes a short line", std::string(1 << 20, '7'), 80, "\"" + std::string(80, '7') + "\"..."},
      {"line breaks and tabs stay on one line", "a\nb\r\tc", 80, "\"a\\nb\\r\\tc\""},
      {"quotes and backslashes", "say \"hi\" \\o/", 80, "\"say \\\"hi\\\" \\\\o/\""},
      {"other control bytes and DEL", std::string("\0\x1b\x7f", 3), 80, "\"\\x00\\x1b\\x7f\""},
      {"UTF-8 is kept and counted in characters", "Çelik bıçak", 5, "\"Çelik\"..."},
      {"a four-byte character is one", "🔪🔪🔪", 2, "\"🔪🔪\"..."},
      {"bytes that are not UTF-8 are escaped", "\xff\xc0\xaf", 80, "\"\\xff\\xc0\\xaf\""},
      {"a surrogate is not UTF-8", "\xed\xa0\x80", 80, "\"\\xed\\xa0\\x80\""},
      {"a sequence cut short at the end", "ab\xe2\x82", 80, "\"ab\\xe2\\x82\""},
      {"an escape counts as one character", "\n\n\n", 2, "\"\\n\\n\"..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::QuoteForLog(c.text, c.maxChars), c.expected) << c.name;
  }
}

TEST(EscapeForLog, EscapesAsQuotingDoesWithoutTheQuotes) {
  const struct {
    std::string text;
    std::size_t maxChars;
    std::string expected;
  } cases[] = {
      {"run.txt", 80, "run.txt"},
      {"say \"hi\"\n", 80, "say \\\"hi\\\"\\n"},
      {"\x1b[2J\xff", 80, "\\x1b[2J\\xff"},
      {std::string(81, 'x'), 80, std::string(80, 'x') + "..."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::EscapeForLog(c.text, c.maxChars), c.expected) << c.text;
    std::string quoted;  // built in steps: GCC 12 misreports "\"" + std::string(...)
    quoted += '"';
    quoted += engine::EscapeForLog(c.text.substr(0, c.maxChars), c.maxChars);
    quoted += '"';
    if (c.text.size() > c.maxChars) quoted += "...";
    EXPECT_EQ(engine::QuoteForLog(c.text, c.maxChars), quoted) << c.text;
  }
}

}  // namespace
