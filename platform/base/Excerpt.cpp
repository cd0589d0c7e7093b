/*
 * Escapes byte by byte, so the limit counts input bytes and the result can be longer: é (two UTF-8
 * bytes) becomes \xc3\xa9.
 */
#include "platform/base/Excerpt.h"

#include <cstdio>

namespace engine {

std::string Excerpt(std::string_view text, std::size_t maxBytes) {
  const std::string_view shown = text.substr(0, maxBytes);
  std::string out;
  out.reserve(shown.size() + 32);
  // Unsigned matters for %02x below: a negative char would be sign-extended, turning 0xc3 into
  // ffffffc3.
  for (const unsigned char c : shown) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c >= 0x20 && c < 0x7f) {
          out += static_cast<char>(c);
        } else {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
          out += escaped;
        }
    }
  }
  if (shown.size() < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace engine
