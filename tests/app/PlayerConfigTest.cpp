// The player's zuzod.conf: what it turns off, and the one line a line it cannot read gets.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "app/PlayerConfig.h"

namespace {

// Checks ReadPlayerConfig through its two results: the returned error text, empty on success, and
// the analytics flag it leaves in the config. Each test gets an emptied folder of its own, and
// Write puts each case's text there as the file to read.
class PlayerConfigTest : public ::testing::Test {
 protected:
  PlayerConfigTest() {
    folder = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "player_config" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an earlier run left, so that none.conf is truly absent when a test relies on
    // that.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  std::filesystem::path Write(const std::string& text) {
    const std::filesystem::path file = folder / "zuzod.conf";
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // path is returned; each call replaces the previous case's text.
    std::ofstream(file) << text;
    return file;
  }
  std::filesystem::path folder;
};

TEST_F(PlayerConfigTest, AnalyticsCanBeTurnedOffAndCommentsAndBlankLinesAreSkipped) {
  const struct {
    const char* text;
    bool analytics;
  } cases[] = {
      {"", true},
      {"# keep no event log\n\n  analytics = off  \n", false},
      {"analytics=off\r\nanalytics = on\r\n", true},  // the last line wins; a DOS file reads the same
  };
  for (const auto& c : cases) {
    // A fresh config for each case, so an "off" read earlier cannot carry over.
    PlayerConfig config;
    EXPECT_EQ(ReadPlayerConfig(Write(c.text), config), "") << c.text;
    EXPECT_EQ(config.analytics, c.analytics) << c.text;
  }
  PlayerConfig config;
  EXPECT_EQ(ReadPlayerConfig(folder / "none.conf", config), "") << "no file: the defaults";
  EXPECT_TRUE(config.analytics);
}

TEST_F(PlayerConfigTest, ALineItCannotReadNamesTheFileTheLineAndTheRule) {
  // Must be the path Write uses, since the expected messages begin with it.
  const std::string file = (folder / "zuzod.conf").string();
  const struct {
    const char* text;
    std::string error;
  } cases[] = {
      {"# fine\nanalytics off\n", file + ":2: expected 'name = value', got \"analytics off\""},
      {"analitics = off\n", file + ":1: unknown setting \"analitics\"; the file takes 'analytics = on|off'"},
      {"analytics = no\n", file + ":1: analytics: expected 'on' or 'off', got \"no\""},
  };
  for (const auto& c : cases) {
    PlayerConfig config;
    EXPECT_EQ(ReadPlayerConfig(Write(c.text), config), c.error);
    EXPECT_TRUE(config.analytics) << "a bad file turns nothing off";
  }
  std::filesystem::create_directories(folder / "dir.conf");
  PlayerConfig config;
  // Only the path prefix is compared, which leaves the wording of the reason free.
  EXPECT_NE(ReadPlayerConfig(folder / "dir.conf", config).find("dir.conf: "), std::string::npos);
}

}  // namespace
