/*
 * Wraps gettext lookups that fall back to the English argument, and fills placeholders with one
 * left-to-right scan: Fill passes its list as a span to FillFrom, which hands a new string to
 * FillInto.
 */
#include "platform/i18n/Translate.h"

#include <libintl.h>

#include "platform/i18n/Language.h"

namespace engine {

const char* Tr(const char* english) {
  if (english == nullptr || *english == '\0') return english;  // "" looks up the catalogue's header
  return dgettext(kTextDomain, english);
}

std::string Tr(const std::string& english) {
  if (english.empty()) return english;
  return dgettext(kTextDomain, english.c_str());
}

std::string TrN(const char* singular, const char* plural, std::uint64_t n) {
  return dngettext(kTextDomain, singular, plural, static_cast<unsigned long>(n));
}

const char* TrC(const char* context, const char* english) {
  // gettext keeps a message with a context under "context\004text".
  std::string key = std::string(context) + '\004' + english;
  const char* found = dgettext(kTextDomain, key.c_str());
  // Without a translation dgettext returns the very pointer it was given, here key's buffer, which
  // includes the context and dies on return, so english goes back instead.
  return found == key.c_str() ? english : found;
}

std::string Fill(std::string_view text,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  return FillFrom(text, std::span(values.begin(), values.size()));
}

std::string FillFrom(std::string_view text, std::span<const std::pair<std::string_view, std::string_view>> values) {
  std::string out;
  out.reserve(text.size() + 16);
  FillInto(out, text, values);
  return out;
}

void FillInto(std::string& out, std::string_view text,
              std::span<const std::pair<std::string_view, std::string_view>> values) {
  // Neither text nor values may view out's own characters, as they are cleared before being read.
  out.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      std::size_t close = text.find('}', i + 1);
      if (close != std::string_view::npos) {
        std::string_view name = text.substr(i + 1, close - i - 1);
        const std::pair<std::string_view, std::string_view>* match = nullptr;
        // With duplicate names the last value wins.
        for (const auto& v : values)
          if (v.first == name) match = &v;
        if (match != nullptr) {
          out += match->second;
          i = close + 1;
          continue;
        }
      }
    }
    // An unmatched brace is copied alone, so in "{a{n}" a value for n still fills "{n}".
    out += text[i++];
  }
}

}  // namespace engine
