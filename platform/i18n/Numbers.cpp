#include "platform/i18n/Numbers.h"

#include <charconv>
#include <cstring>
#include <string>

#include "platform/i18n/Language.h"

namespace engine {
namespace {

// The separator of thousands in the language spoken now, or empty for none. Numbers of four
// digits stay whole, as these languages' style guides ask (and as they fit a counter).
std::string_view GroupSeparator() {
  const std::string& l = CurrentLanguage();
  if (l == "de" || l == "it" || l == "tr" || l == "id" || l == "pt_BR" || l == "es") return ".";
  if (l == "fr" || l == "ru" || l == "pl") return "\u00a0";  // a space that does not break the number
  if (l == "ja" || l == "zh_CN" || l == "ko") return ",";
  return {};
}

}  // namespace

std::string_view FormatNumber(long long n, char (&out)[kNumberRoom]) {
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, n);
  std::string_view plain(digits, static_cast<std::size_t>(written.ptr - digits));
  const bool negative = n < 0;
  std::string_view body = negative ? plain.substr(1) : plain;
  const std::string_view separator = GroupSeparator();
  std::size_t at = 0;
  if (negative) out[at++] = '-';
  const bool group = !separator.empty() && body.size() > 4;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (group && i > 0 && (body.size() - i) % 3 == 0) {
      separator.copy(out + at, separator.size());
      at += separator.size();
    }
    out[at++] = body[i];
  }
  return {out, at};
}

std::string_view FormatCountdown(int hours, int minutes, int seconds, char (&out)[kNumberRoom]) {
  const bool padded = CurrentLanguage() != "en";
  char* p = out;
  char* const end = out + kNumberRoom;
  auto number = [&](int value, bool pad) {
    if (pad && value >= 0 && value < 10 && p < end) *p++ = '0';
    p = std::to_chars(p, end, value).ptr;
  };
  number(hours, false);
  if (p < end) *p++ = ':';
  number(minutes, padded);
  if (p < end) *p++ = ':';
  number(seconds, padded);
  return {out, static_cast<std::size_t>(p - out)};
}

}  // namespace engine
