#pragma once
// Reading UTF-8 one character at a time, for the text code that must know where characters
// begin (glyph fallback, line breaking).

#include <cstddef>
#include <string_view>

namespace engine {

// The code point at `at` in `s` and its length in bytes. A broken or cut-off sequence's first
// byte stands for itself (length 1), so a caller always moves on.
char32_t DecodeUtf8(std::string_view s, std::size_t at, std::size_t& length);

}  // namespace engine
