// access.json in the configuration folder: written whole and read back; a file that is not an
// object of texts costs the defaults and one line, never the start.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/AccessStore.h"
#include "platform/base/Log.h"

namespace {

std::filesystem::path Folder() {
  const std::filesystem::path folder = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "access_store" /
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::remove_all(folder);
  return folder;
}

TEST(AccessStore, TheFileIsMadeWithItsFolderAndReadsBack) {
  const std::filesystem::path file = Folder() / "config" / kAccessFile;
  engine::AccessSettings s;
  s.textSize = engine::TextSize::Large;
  s.highContrast = true;
  s.bindings.keys[0] = "x";
  ASSERT_EQ(WriteAccessFile(file, s), "");
  EXPECT_EQ(ReadAccessFile(file), s);
  EXPECT_EQ(ReadAccessFile(file.parent_path() / "missing.json"), engine::AccessSettings{});
}

TEST(AccessStore, AFileThatIsNoObjectGivesTheDefaultsAndOneLine) {
  const std::filesystem::path folder = Folder();
  std::filesystem::create_directories(folder);
  std::vector<std::string> lines;
  const int sink = engine::AddLogSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  for (const char* text : {"[1, 2]", "{\"textSize\": ", ""}) {
    std::ofstream(folder / kAccessFile) << text;
    EXPECT_EQ(ReadAccessFile(folder / kAccessFile), engine::AccessSettings{}) << text;
  }
  std::ofstream(folder / kAccessFile) << "{\"highContrast\": true}";  // not a text: named, and off
  EXPECT_FALSE(ReadAccessFile(folder / kAccessFile).highContrast);
  engine::RemoveLogSink(sink);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find("access.json: not a JSON object; the access settings are the defaults"), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[3].find("highContrast \"true\" is none of off, on"), std::string::npos) << lines[3];
}

}  // namespace
