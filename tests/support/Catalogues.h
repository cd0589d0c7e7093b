#pragma once
// The game's catalogues as the build leaves them, for the tests that run the game in its
// languages: the .po sources (read here: every message with its translations) and where the
// compiled catalogues and the faces for Japanese, Chinese and Korean lie in the build tree.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

struct PoEntry {
  std::string context;
  std::string id;
  std::string plural;
  std::vector<std::string> translations;  // msgstr, or msgstr[0], [1], ...
  bool fuzzy = false;
};

// The entries of a .po or .pot file, the header left out; obsolete ones ("#~") too.
inline std::vector<PoEntry> ReadPo(const std::filesystem::path& file) {
  std::vector<PoEntry> entries;
  std::ifstream in(file);
  PoEntry entry;
  std::string* field = nullptr;
  bool fuzzyNext = false, started = false;
  auto finish = [&] {
    if (started && !(entry.id.empty() && entry.context.empty())) entries.push_back(entry);
    entry = PoEntry{};
    field = nullptr;
    started = false;
  };
  auto unquote = [](const std::string& s) {
    std::string out;
    const std::size_t a = s.find('"'), b = s.rfind('"');
    for (std::size_t i = a + 1; i < b; ++i) {
      if (s[i] == '\\' && i + 1 < b) {
        const char c = s[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
      } else {
        out += s[i];
      }
    }
    return out;
  };
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("#~")) continue;
    if (line.starts_with("#,")) {
      if (started && !entry.translations.empty()) finish();
      fuzzyNext = line.find("fuzzy") != std::string::npos;
      continue;
    }
    if (line.starts_with("#") || line.empty()) {
      if (line.empty() && started) finish();
      continue;
    }
    auto begin = [&](std::string* target) {
      if (!started) {
        started = true;
        entry.fuzzy = fuzzyNext;
        fuzzyNext = false;
      }
      field = target;
      *field = unquote(line);
    };
    if (line.starts_with("msgctxt")) {
      if (started && !entry.translations.empty()) finish();
      begin(&entry.context);
    } else if (line.starts_with("msgid_plural")) {
      begin(&entry.plural);
    } else if (line.starts_with("msgid")) {
      if (started && !entry.translations.empty()) finish();
      begin(&entry.id);
    } else if (line.starts_with("msgstr")) {
      entry.translations.emplace_back();
      begin(&entry.translations.back());
    } else if (line.starts_with("\"") && field) {
      *field += unquote(line);
    }
  }
  finish();
  return entries;
}

inline std::filesystem::path SourceCatalogues() { return std::filesystem::path(ZUZOD_TEST_SOURCE_DIR) / "po"; }
// The build tree's compiled catalogues (<language>/LC_MESSAGES/zuzod.mo) and faces.
inline std::filesystem::path BuildCatalogues() { return std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / ".." / "po"; }
inline std::filesystem::path BuildFonts() { return std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / ".." / "fonts"; }

}  // namespace testing_support
