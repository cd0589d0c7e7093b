/*
 * Checks that decoding one character at a given byte offset also yields the number of bytes to
 * advance, from one to four.
 */
#include "platform/base/Utf8.h"

#include <gtest/gtest.h>

#include <string_view>

// Each case: the text, where reading starts, the character read and how many bytes it took.
TEST(Utf8, ReadsEachLengthAndStepsOverBrokenBytesOneAtATime) {
  struct Case {
    const char* why;
    std::string_view text;
    std::size_t at;
    char32_t character;
    std::size_t length;
  };
  // A broken sequence gives its first byte as the character and a length of 1, so a loop stepping
  // by length moves on: E3 83 lacks its third byte and reads as 0xE3.
  const Case cases[] = {
      {"plain ASCII", "Go", 1, U'o', 1},
      {"two bytes (Cyrillic)", "\xD0\x96", 0, U'Ж', 2},
      {"three bytes (Japanese)", "a\xE3\x83\x8A", 1, U'ナ', 3},
      {"four bytes (outside the basic plane)", "\xF0\x9F\x94\xAA", 0, U'\U0001F52A', 4},
      {"a sequence cut off by the end of the text", "\xE3\x83", 0, 0xE3, 1},
      {"a continuation byte with no lead", "\x83", 0, 0x83, 1},
  };
  for (const Case& c : cases) {
    std::size_t length = 0;
    EXPECT_EQ(engine::DecodeUtf8(c.text, c.at, length), c.character) << c.why;
    EXPECT_EQ(length, c.length) << c.why;
  }
}
