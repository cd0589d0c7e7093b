#pragma once
// The texts a player sees, in the player's language. Every such text is written in the code in
// English, as it reads in the English game, and looked up in GNU gettext's catalogues of the
// domain "zuzod" (po/<language>.po, compiled to <language>/LC_MESSAGES/zuzod.mo); a text with no
// translation shows as written. scripts/update-po.sh finds the texts by the names of these
// functions (xgettext keywords) and writes them to po/zuzod.pot:
//
//   Tr("Play")                                   a text
//   TrN("{count} knife", "{count} knives", n)    a text whose words follow a number
//   TrC("knife name", "Classic")                 a text told apart from another written the same
//   TrMark("Classic")                            marks a text kept in a table; the code shows it
//                                                later with Tr(text)
//
// A text made of pieces is one message with named placeholders in braces, filled in by Fill:
//   Fill(Tr("{coins} coins"), {{"coins", FormatNumber(250)}})
// so a translation may put the pieces in its own order. A translator's comment for a message is
// a comment starting "TRANSLATORS:" on the line before it.
//
// Main thread only, like the rest of the UI: a language change takes effect for every later call.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// The text in the current language (the English text itself when the catalogue has none). The
// pointer stays valid while the program runs.
const char* Tr(const char* english);
// The same for a text that comes from data (a knife's name from the collection's file); the
// data's texts are extracted into the catalogue by scripts/update-po.sh too.
std::string Tr(const std::string& english);
// The singular or one of the language's plural forms for the count n.
std::string TrN(const char* singular, const char* plural, std::uint64_t n);
// A text in a context: two messages with the same English text and different meanings.
const char* TrC(const char* context, const char* english);
// Marks a text for the catalogue without translating it (tables built before the language is
// known); show it with Tr.
constexpr const char* TrMark(const char* english) { return english; }

// The text with each "{name}" replaced by its value; a placeholder with no value stays as it is.
std::string Fill(std::string_view text,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values);
std::string FillFrom(std::string_view text, std::span<const std::pair<std::string_view, std::string_view>> values);
// FillFrom into `out` (emptied first), whose storage is kept: a text filled again each second
// allocates nothing once its string is long enough.
void FillInto(std::string& out, std::string_view text,
              std::span<const std::pair<std::string_view, std::string_view>> values);

}  // namespace engine
