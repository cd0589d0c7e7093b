// The command line's help and the manual page say the same: every option, key and folder of
// one is in the other.

#include "app/Options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

struct Listing {
  std::set<std::string> options;
  std::set<std::string> keys;
  std::set<std::string> folders;
};

void AddKeys(const std::string& names, std::set<std::string>& keys) {
  std::stringstream list(names);
  for (std::string key; std::getline(list, key, ',');) {
    key.erase(0, key.find_first_not_of(' '));
    key.erase(key.find_last_not_of(' ') + 1);
    if (!key.empty()) keys.insert(key);
  }
}

void AddFolders(const std::string& line, std::set<std::string>& folders) {
  static const std::regex folder(R"(~/[A-Za-z0-9._/-]+/)");
  for (std::sregex_iterator it(line.begin(), line.end(), folder), end; it != end; ++it) folders.insert(it->str());
}

Listing FromHelp(const std::string& help) {
  Listing out;
  static const std::regex option(R"(^  (--[a-z-]+))");
  std::stringstream lines(help);
  std::string section;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] != ' ') section = line;
    std::smatch m;
    if (std::regex_search(line, m, option)) out.options.insert(m[1]);
    if (section.starts_with("Keys") && line.starts_with("  ")) {
      const auto gap = line.find("  ", 2);
      if (line[2] != ' ') AddKeys(line.substr(2, gap - 2), out.keys);
    }
    if (section.starts_with("Files")) AddFolders(line, out.folders);
  }
  return out;
}

Listing FromManPage(const std::string& page) {
  Listing out;
  std::stringstream lines(page);
  std::string section;
  bool afterTp = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(".SH ")) section = line.substr(4);
    const bool itemLine = afterTp;
    afterTp = line == ".TP";
    if (!itemLine) continue;
    // ".BR \-\-size =\fIW\fRx\fIH\fR" -> "--size =WxH"; ".BR Escape ", " B" -> "Escape, B"
    std::string text = std::regex_replace(line, std::regex(R"(^\.(BR|B|I) )"), "");
    text = std::regex_replace(text, std::regex(R"(\\f[BIR])"), "");
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    text = std::regex_replace(text, std::regex(R"(" *, *")"), ",");
    if (section == "OPTIONS") {
      std::smatch m;
      if (std::regex_search(text, m, std::regex(R"(^(--[a-z-]+))"))) out.options.insert(m[1]);
    } else if (section == "KEYS") {
      AddKeys(text, out.keys);
    } else if (section == "FILES") {
      AddFolders(text, out.folders);
    }
  }
  return out;
}

TEST(Options, ManPageAndHelpListTheSameOptionsKeysAndFolders) {
  std::ifstream file(std::string(ZUZOD_TEST_SOURCE_DIR) + "/packaging/zuzod.6");
  ASSERT_TRUE(file) << "packaging/zuzod.6 cannot be read";
  std::stringstream page;
  page << file.rdbuf();
  const Listing help = FromHelp(HelpText());
  const Listing man = FromManPage(page.str());
  EXPECT_GE(help.options.size(), 10u) << "the help's options were not found";
  EXPECT_GE(help.keys.size(), 10u) << "the help's keys were not found";
  EXPECT_EQ(help.folders.size(), 4u) << "data, state, cache and configuration";
  EXPECT_EQ(man.options, help.options);
  EXPECT_EQ(man.keys, help.keys);
  EXPECT_EQ(man.folders, help.folders);
}

}  // namespace
