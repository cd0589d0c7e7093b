// Quoting outside text in messages: cut to length, every unsafe byte escaped.

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Excerpt.h"

namespace {

TEST(Excerpt, CutsLongTextAndEscapesUnsafeBytes) {
  // A null expected text marks the two cases made of repeated letters, whose result is worked out
  // in the loop. The limit applies to the bytes of the input and not to the escapes: four control
  // bytes with a limit of 2 give two escapes of four characters each, followed by the full count
  // of 4. The text with a NUL gives its length because the literal would otherwise end there.
  const struct {
    const char* name;
    std::string text;
    std::size_t maxBytes;
    const char* expected;
  } cases[] = {
      {"plain text stays", "frames 10", 80, "frames 10"},
      {"empty stays empty", "", 80, ""},
      {"exactly the limit is not cut", std::string(80, 'a'), 80, nullptr},
      {"one byte over is cut and counted", std::string(81, 'a'), 80, nullptr},
      {"line ends and tabs read as escapes", "a\tb\r\nc", 80, "a\\tb\\r\\nc"},
      {"a terminal escape sequence is defused", "\x1b[2Jgone", 80, "\\x1b[2Jgone"},
      {"a NUL byte shows", std::string("a\0b", 3), 80, "a\\x00b"},
      {"DEL and bytes above ASCII are escaped", "\x7f\xc3\xa9", 80, "\\x7f\\xc3\\xa9"},
      {"a backslash is doubled so escapes stay unambiguous", "C:\\x41", 80, "C:\\\\x41"},
      {"the cut counts bytes of the original", "\x01\x02\x03\x04", 2, "\\x01\\x02... (4 bytes)"},
  };
  for (const auto& c : cases) {
    const std::string out = engine::Excerpt(c.text, c.maxBytes);
    if (c.expected) {
      EXPECT_EQ(out, c.expected) << c.name;
    } else if (c.text.size() <= c.maxBytes) {
      EXPECT_EQ(out, c.text) << c.name;
    } else {
      // For 81 letters and a limit of 80 this is 80 letters and "... (81 bytes)": the count is of
      // the whole text, not of the part cut off.
      EXPECT_EQ(out, std::string(c.maxBytes, 'a') + "... (" + std::to_string(c.text.size()) + " bytes)") << c.name;
    }
  }
}

TEST(Excerpt, AThreeMegabyteLineBecomesOneShortLine) {
  const std::string huge(3 * 1024 * 1024, '\n');
  // Uses the default limit, which the expected text shows to be 80 bytes. Each line end becomes
  // two characters, and 3 * 1024 * 1024 is the 3145728 in the count.
  const std::string out = engine::Excerpt(huge);
  EXPECT_EQ(out.find('\n'), std::string::npos);
  EXPECT_EQ(out, [] {
    std::string expected;
    for (int i = 0; i < 80; ++i) expected += "\\n";
    return expected + "... (3145728 bytes)";
  }());
}

}  // namespace
