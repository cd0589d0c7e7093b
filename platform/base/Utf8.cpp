/*
 * Takes a sequence's length from its lead byte, then gathers the payload bits; `at` must be less
 * than the size of `s`.
 */
#include "platform/base/Utf8.h"

namespace engine {

char32_t DecodeUtf8(std::string_view s, std::size_t at, std::size_t& length) {
  const auto b = static_cast<unsigned char>(s[at]);
  const int n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  if (n == 1 || at + static_cast<std::size_t>(n) > s.size()) {
    length = 1;
    return b;
  }
  // For n = 3 the mask is 0x0F, the lead byte's four payload bits.
  char32_t c = b & (0x7F >> n);
  for (int i = 1; i < n; ++i) c = (c << 6) | (static_cast<unsigned char>(s[at + i]) & 0x3F);
  length = static_cast<std::size_t>(n);
  return c;
}

}  // namespace engine
