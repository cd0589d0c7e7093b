// The remembered window: read and written, a broken file ignored with one line, and the
// command line winning over what is stored.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/window/WindowOptions.h"
#include "platform/window/WindowSettings.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Saves and loads the window settings through a real file, then merges remembered values into
// command line options. The constructor silences stderr, gathers log lines in `logs` through a
// sink and empties the test's folder, so each test starts with nothing stored; the destructor
// undoes this. The broken-file test reads `logs` to see what a failed load reported, while the
// merge test needs no file.
class WindowSettingsTest : public ::testing::Test {
 protected:
  WindowSettingsTest() {
    SetStderrLogging(false);
    // The sink captures `this` and writes to `logs`, so it has to be removed before the fixture's
    // members go. The destructor body does that, since members are destroyed after it.
    sink_ = AddLogSink([this](LogLevel, std::string_view line) { logs.emplace_back(line); });
    fs::remove_all(dir);
  }
  ~WindowSettingsTest() override {
    RemoveLogSink(sink_);
    SetStderrLogging(true);
    fs::remove_all(dir);
  }
  // One folder per test: ctest runs the tests side by side.
  const fs::path dir =
      fs::path(ZUZOD_TEST_BINARY_DIR) /
      (std::string("window-settings-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Built from `dir`, so it must stay declared after it. Nothing creates the inner folder
  // beforehand: the first save in the round trip has to make it.
  const fs::path file = dir / "zuzod" / "window.json";
  std::vector<std::string> logs;

 private:
  int sink_ = 0;
};

TEST_F(WindowSettingsTest, WhatIsSavedIsReadBackAndNothingSavedMeansNothingRemembered) {
  EXPECT_FALSE(LoadWindowSettings(file)) << "first start";
  EXPECT_TRUE(logs.empty()) << "a missing file is not a problem";
  EXPECT_EQ(SaveWindowSettings(file, {.width = 720, .height = 1280, .fullscreen = true}), "");
  const auto read = LoadWindowSettings(file);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width, 720);
  EXPECT_EQ(read->height, 1280);
  EXPECT_TRUE(read->fullscreen);
  // Every field differs from the first save, so a value left over from it would show.
  EXPECT_EQ(SaveWindowSettings(file, {.width = 600, .height = 900, .fullscreen = false}), "");
  EXPECT_EQ(LoadWindowSettings(file)->width, 600) << "replaced";
  EXPECT_FALSE(fs::exists(dir / "zuzod" / "window.json.new")) << "no half-written file left";
}

TEST_F(WindowSettingsTest, ABrokenFileIsIgnoredWithOneLineNamingTheFileAndTheRule) {
  struct Case {
    const char* name;
    const char* text;
    const char* rule;
  };
  const Case cases[] = {
      {"not JSON", "{\"width\": 540,", "is not a JSON object"},
      {"not an object", "[540, 960]", "is not a JSON object"},
      {"a size in text", R"({"width": "540", "height": 960, "fullscreen": false})", "width: must be a whole number"},
      {"too small", R"({"width": 540, "height": 10, "fullscreen": false})", "height: must be 64 to 16384"},
      {"no fullscreen", R"({"width": 540, "height": 960})", "fullscreen: must be true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture. Without this, the second case would find two lines and fail the
    // count of one.
    logs.clear();
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load. Opening it also drops the previous case's text.
    std::ofstream(file) << c.text;
    EXPECT_FALSE(LoadWindowSettings(file));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find(file.string()), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find(c.rule), std::string::npos) << logs[0];
  }
  // Default settings must themselves pass the rules on reading, or the load below would find
  // nothing.
  EXPECT_EQ(SaveWindowSettings(file, {}), "") << "the next save replaces it";
  EXPECT_TRUE(LoadWindowSettings(file));
}

TEST_F(WindowSettingsTest, TheCommandLineWinsOverWhatIsRemembered) {
  const WindowSettings remembered{.width = 720, .height = 1280, .fullscreen = true};
  struct Case {
    const char* name;
    bool sizeGiven;
    bool fullscreenGiven;
    int width;
    bool fullscreen;
  };
  const Case cases[] = {
      {"nothing said: all remembered", false, false, 720, true},
      {"--size said", true, false, 400, true},
      {"--windowed said", false, true, 720, false},
      {"both said", true, true, 400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The call writes its result into `asked`, so each case needs fresh values. With only the size
    // given, width stays 400 from here while fullscreen turns true from `remembered`.
    WindowOptions asked;
    asked.width = 400;
    asked.height = 700;
    asked.fullscreen = false;
    ApplyRemembered(remembered, c.sizeGiven, c.fullscreenGiven, asked);
    EXPECT_EQ(asked.width, c.width);
    EXPECT_EQ(asked.fullscreen, c.fullscreen);
  }
  WindowOptions untouched;
  ApplyRemembered(std::nullopt, false, false, untouched);
  EXPECT_EQ(untouched.width, WindowOptions{}.width) << "nothing remembered, nothing changes";
}

}  // namespace
}  // namespace engine
