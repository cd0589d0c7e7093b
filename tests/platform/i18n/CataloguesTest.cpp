// The game's twelve translations: each holds every message of the template, keeps each
// placeholder, and draws with glyphs the game's fonts have (no box in any language).

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/i18n/Language.h"
#include "platform/render/TextRasterizer.h"
#include "support/Catalogues.h"

namespace {

using testing_support::PoEntry;

std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> names;
  for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    if (close == std::string::npos) break;
    // The braces stay part of the name. A set ignores order and repeats, so a translation may move
    // {stage} in front of {coins} and still match.
    names.insert(text.substr(open, close - open + 1));
  }
  return names;
}

TEST(Catalogues, EveryLanguageTranslatesEveryMessageAndKeepsItsPlaceholders) {
  const std::vector<PoEntry> messages = testing_support::ReadPo(testing_support::SourceCatalogues() / "zuzod.pot");
  // An empty or cut-off template would let the loops below pass without checking anything.
  ASSERT_GT(messages.size(), 50u);
  for (const engine::LanguageInfo& language : engine::Languages()) {
    if (std::string(language.code) == "en") continue;
    SCOPED_TRACE(language.code);
    const auto po = testing_support::SourceCatalogues() / (std::string(language.code) + ".po");
    ASSERT_TRUE(std::filesystem::exists(po)) << po;
    EXPECT_TRUE(std::filesystem::exists(testing_support::BuildCatalogues() / language.code / "LC_MESSAGES" /
                                        "zuzod.mo"))
        << "the build compiles it";
    // Keyed by context and text together, since one English text can stand under two contexts with
    // different translations.
    std::map<std::pair<std::string, std::string>, PoEntry> translated;
    for (const PoEntry& e : testing_support::ReadPo(po)) translated[{e.context, e.id}] = e;
    for (const PoEntry& message : messages) {
      const auto found = translated.find({message.context, message.id});
      if (found == translated.end()) {
        ADD_FAILURE() << "no translation of \"" << message.id << "\"";
        continue;
      }
      const PoEntry& e = found->second;
      EXPECT_FALSE(e.fuzzy) << "\"" << message.id << "\" is marked fuzzy (unchecked)";
      // Without this an entry with no translations would skip the loop below and pass.
      ASSERT_FALSE(e.translations.empty()) << message.id;
      for (const std::string& t : e.translations) {
        EXPECT_FALSE(t.empty()) << "\"" << message.id << "\" is not translated";
        // Each plural form is held to the placeholders of the singular text, so no form may drop
        // {count} when the singular has it.
        EXPECT_EQ(Placeholders(t), Placeholders(message.id)) << "\"" << message.id << "\" -> \"" << t << "\"";
      }
    }
  }
}

TEST(Catalogues, EveryTextOfEveryLanguageHasItsGlyphsInTheGamesFonts) {
  std::vector<engine::TextRasterizer::FallbackFont> faces;
  for (const char* language : {"ja", "zh_CN", "ko"})
    faces.push_back(
        {(testing_support::BuildFonts() / (std::string("NotoSansCJK-Bold-") + language + ".otf")).string(), language});
  for (const auto& face : faces) ASSERT_TRUE(std::filesystem::exists(face.file)) << face.file;
  engine::TextRasterizer::SetFallbackFonts(faces);
  engine::TextRasterizer text;
  // The list of languages shows every language's name in itself, whatever the language spoken.
  std::string names;
  for (const engine::LanguageInfo& language : engine::Languages()) names += language.ownName;
  for (const engine::LanguageInfo& language : engine::Languages()) {
    SCOPED_TRACE(language.code);
    std::vector<std::string> texts{names};
    const auto po = std::string(language.code) == "en"
                        ? testing_support::SourceCatalogues() / "zuzod.pot"
                        : testing_support::SourceCatalogues() / (std::string(language.code) + ".po");
    for (const PoEntry& e : testing_support::ReadPo(po)) {
      texts.push_back(e.id);
      for (const std::string& t : e.translations) texts.push_back(t);
    }
    std::set<char32_t> missing;
    std::string where;
    for (const std::string& t : texts) {
      for (std::size_t i = 0; i < t.size();) {
        const auto b = static_cast<unsigned char>(t[i]);
        // The lead byte gives the length of the UTF-8 sequence, and 0x7F >> n keeps its payload
        // bits. For E6 97 A5, n is 3 and the mask 0x0F leaves 6; two continuation bytes of six
        // bits each make it U+65E5.
        const int n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n && i + k < t.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
        i += static_cast<std::size_t>(n);
        if (c == U'\n') continue;
        // The insert succeeds once per character, so one missing in both weights or in many texts
        // is listed a single time.
        for (bool bold : {true, false})
          if (!text.HasGlyph(c, bold) && missing.insert(c).second) where += " U+" + std::to_string(c) + " in \"" + t + "\"";
      }
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " characters without a glyph:" << where;
  }
  // The fallback list is static and outlives this test, so it is emptied for the tests that
  // follow.
  engine::TextRasterizer::SetFallbackFonts({});
}

}  // namespace
