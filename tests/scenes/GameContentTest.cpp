// Finding the assets at run time: the override, the build tree's link, and a clear answer when
// they are nowhere.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "scenes/GameContent.h"

namespace {

namespace fs = std::filesystem;

// Sets ZUZOD_ASSETS for the scope (unset when `value` is null), restoring it afterwards.
class AssetsVariable {
 public:
  explicit AssetsVariable(const char* value) {
    if (const char* old = std::getenv("ZUZOD_ASSETS")) saved_ = old, had_ = true;
    if (value)
      setenv("ZUZOD_ASSETS", value, 1);
    else
      unsetenv("ZUZOD_ASSETS");
  }
  ~AssetsVariable() {
    if (had_)
      setenv("ZUZOD_ASSETS", saved_.c_str(), 1);
    else
      unsetenv("ZUZOD_ASSETS");
  }

 private:
  std::string saved_;
  bool had_ = false;
};

TEST(FindAssetsDirectory, FindsTheBuildTreesAssetsBesideThePrograms) {
  AssetsVariable none(nullptr);
  const fs::path found = FindAssetsDirectory();
  ASSERT_FALSE(found.empty());
  EXPECT_TRUE(fs::exists(found / "art" / "manifest.json"));
  EXPECT_TRUE(fs::exists(found / "settings" / "knifegame.json"));
  EXPECT_EQ(found, fs::canonical(fs::path(ZUZOD_TEST_SOURCE_DIR) / "assets"));
}

TEST(FindAssetsDirectory, TheOverrideWinsAndAWrongOneIsNamedNotPassedOver) {
  const fs::path own = fs::path(ZUZOD_TEST_BINARY_DIR) / "own-assets";
  fs::create_directories(own / "art");
  std::ofstream(own / "art" / "manifest.json") << "{}";
  {
    AssetsVariable set(own.c_str());
    EXPECT_EQ(FindAssetsDirectory(), fs::canonical(own));
  }
  const fs::path missing = fs::path(ZUZOD_TEST_BINARY_DIR) / "no-such-assets";
  AssetsVariable set(missing.c_str());
  std::string looked;
  EXPECT_TRUE(FindAssetsDirectory(&looked).empty()) << "the build tree's assets do not stand in";
  EXPECT_EQ(looked, missing.string());
  fs::remove_all(own);
}

}  // namespace
