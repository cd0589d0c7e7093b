// Finding the font: a font configuration that would block or never end is set aside before
// fontconfig reads it. Measuring: the size found without drawing is the size drawing gives, at
// any size in any order (one font per weight is set to each size in turn).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/TextRasterizer.h"

namespace engine {
namespace {

// Sets environment variables for one case and puts the old values back.
class ScopedEnv {
 public:
  void Set(const char* name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name);
    // The old value is copied at once, because setenv or unsetenv may invalidate the pointer
    // getenv gave. The name is kept as a bare pointer, so it must outlive this object, as a string
    // literal does.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    // Undone last to first, so a name set twice ends with the value it had before the first Set.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first, it->second->c_str(), 1);
      else
        unsetenv(it->first);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class FontConfigFile : public ::testing::Test {
 protected:
  FontConfigFile() : dir_(std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "fontconfig-file") {
    // The tree is built afresh for each test: mkfifo and create_symlink fail on a name left over
    // from an earlier run.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "conf.d");
    std::filesystem::create_directories(dir_ / "path");
    std::ofstream(dir_ / "fonts.conf") << "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n";
    // Opening a FIFO for reading blocks until something opens it for writing, and nothing here
    // does.
    mkfifo((dir_ / "fifo.conf").c_str(), 0600);
    // This one sits in a subfolder, so its bare name is found only by searching FONTCONFIG_PATH.
    mkfifo((dir_ / "path" / "in-path.conf").c_str(), 0600);
    std::filesystem::create_symlink("/dev/zero", dir_ / "zero.conf");
    sink_ = AddLogSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
    SetStderrLogging(false);
  }
  ~FontConfigFile() override {
    // The sink captures this and appends to lines_, so it has to go before the members are
    // destroyed.
    RemoveLogSink(sink_);
    SetStderrLogging(true);
  }

  std::filesystem::path dir_;
  std::vector<std::string> lines_;
  int sink_ = 0;
};

TEST_F(FontConfigFile, ASettingThatWouldBlockOrNeverEndIsSetAside) {
  const std::string d = dir_.string();
  const struct {
    const char* name;
    std::optional<std::string> file;
    std::optional<std::string> path;  // FONTCONFIG_PATH
    std::optional<std::string> home;
    const char* what;  // nullptr: the setting is kept
  } cases[] = {
      {"no setting", std::nullopt, std::nullopt, std::nullopt, nullptr},
      {"a configuration file", d + "/fonts.conf", std::nullopt, std::nullopt, nullptr},
      {"a folder of configuration files", d + "/conf.d", std::nullopt, std::nullopt, nullptr},
      {"a name found nowhere is fontconfig's to report", "no-such.conf", d + "/path", std::nullopt, nullptr},
      {"a FIFO would wait for a writer", d + "/fifo.conf", std::nullopt, std::nullopt, "a pipe"},
      {"zero bytes without end", "/dev/zero", std::nullopt, std::nullopt, "a device"},
      {"a terminal or any device", "/dev/null", std::nullopt, std::nullopt, "a device"},
      {"through a link", d + "/zero.conf", std::nullopt, std::nullopt, "a device"},
      {"a name looked up along FONTCONFIG_PATH", "in-path.conf", "/nowhere:" + d + "/path", std::nullopt, "a pipe"},
      {"a name under the home folder", "~/fifo.conf", std::nullopt, d, "a pipe"},
  };
  // Each case sets the environment, runs the check, and expects either the setting untouched and
  // nothing logged, or the variable removed and one line logged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture lives through the whole table, and the count below is of this case's lines
    // alone.
    lines_.clear();
    // Declared inside the loop so the old values return after each case, by way of the continue
    // too.
    ScopedEnv env;
    env.Set("FONTCONFIG_FILE", c.file);
    env.Set("FONTCONFIG_PATH", c.path);
    // Unset so that a value from the caller's environment cannot change where the files are looked
    // for.
    env.Set("FONTCONFIG_SYSROOT", std::nullopt);
    if (c.home) env.Set("HOME", c.home);
    const std::string line = TextRasterizer::DropUnreadableFontConfigFile();
    if (!c.what) {
      EXPECT_EQ(line, "");
      EXPECT_TRUE(lines_.empty());
      // With no file given there is no value to compare, and passing the null that getenv returns
      // to EXPECT_STREQ would test something else.
      if (c.file) {
        EXPECT_STREQ(std::getenv("FONTCONFIG_FILE"), c.file->c_str());
      }
      continue;
    }
    EXPECT_EQ(std::getenv("FONTCONFIG_FILE"), nullptr);
    // Asserted, since the next line reads the first entry.
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], line);
    EXPECT_EQ(line, "text: FONTCONFIG_FILE " + QuoteForLog(*c.file) + " is " + c.what +
                        ", which fontconfig would wait on or read without end; its own configuration is used instead");
  }
}

TEST_F(FontConfigFile, WithADeviceAsTheConfigurationAFontIsStillFound) {
  // Were /dev/zero handed to fontconfig, this would never return.
  ScopedEnv env;
  env.Set("FONTCONFIG_FILE", "/dev/zero");
  std::string error;
  // The test does not call DropUnreadableFontConfigFile itself: the variable being gone afterwards
  // shows that the search for a font drops it on its own.
  const std::string font = TextRasterizer::FindFontFile(false, error);
  EXPECT_EQ(std::getenv("FONTCONFIG_FILE"), nullptr);
  EXPECT_FALSE(font.empty()) << error;
}

TEST(TextRasterizer, AMeasuredTextHasTheSizeItIsDrawnAtWhateverSizeCameBefore) {
  // One rasterizer serves both weights and all sizes, so a size left behind by an earlier case
  // would show up as a wrong measurement.
  TextRasterizer text;
  struct Case {
    const char* text;
    bool measured;  // false: a shape whose drawn size follows other rules, left to drawing
  };
  const Case cases[] = {
      {"5", true},
      {"Stage 12", true},
      {"  spaced  ", true},
      {"Grap\nGift", true},
      {"A gift of coins waits for you\nevery two hours", true},
      {"\nbelow an empty line", true},
      {"a\n\nb", true},
      {"iii\nWWWWW\nx", true},
      {"\u00e9t\u00e9 \u00fc\nstra\u00dfe", true},
      {"a line break at the end\n", false},
      {"carriage\r\nreturn", false},
      {"", false},
  };
  // Sizes up and down again, both weights: a size set after another must measure as if fresh.
  const int sizes[] = {48, 16, 170, 44, 48, 96};
  // 48 is measured first and again after 16, 170 and 44, and the bold pass begins at 48 just after
  // the regular one ended at 96.
  for (int bold = 0; bold < 2; ++bold) {
    for (int size : sizes) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(size) + (bold ? " bold" : ""));
        // No drawn surface is -1 wide or high, so a Measure that returned true without filling
        // these in would fail the comparison.
        int w = -1, h = -1;
        const bool measured = text.Measure(c.text, size, bold != 0, w, h);
        ASSERT_EQ(measured, c.measured);
        // For these shapes only the refusal is checked; nothing is drawn to compare with.
        if (!measured) continue;
        SDL_Surface* drawn = text.Render(c.text, size, bold != 0);
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(w, drawn->w);
        EXPECT_EQ(h, drawn->h);
        // The surface Render returns is the caller's to free.
        SDL_FreeSurface(drawn);
      }
    }
  }
}

// Sizes are remembered between measures (a scene built again measures the same labels), but a
// size measured before the fallback faces changed is measured again with the new faces.
TEST(TextRasterizer, ASizeMeasuredBeforeTheFallbackFacesChangedIsMeasuredAgain) {
  TextRasterizer text;
  const char* japanese = "\u30b9\u30c6\u30fc\u30b8 12";  // "stage" in katakana, then digits
  TextRasterizer::SetFallbackFonts({});
  int before = -1, h = -1;
  ASSERT_TRUE(text.Measure(japanese, 48, true, before, h));
  TextRasterizer::SetFallbackFonts({{"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "ja"}});
  for (int repeat = 0; repeat < 2; ++repeat) {
    SCOPED_TRACE(repeat == 0 ? "measured with the new faces" : "then recalled");
    int w = -1;
    ASSERT_TRUE(text.Measure(japanese, 48, true, w, h));
    SDL_Surface* drawn = text.Render(japanese, 48, true);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(w, drawn->w);
    EXPECT_EQ(h, drawn->h);
    SDL_FreeSurface(drawn);
  }
  TextRasterizer::SetFallbackFonts({});
  int w = -1;
  ASSERT_TRUE(text.Measure(japanese, 48, true, w, h));
  EXPECT_EQ(w, before);
}

}  // namespace
}  // namespace engine
