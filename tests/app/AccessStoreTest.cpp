// access.json in the configuration folder: written whole and read back; a file that is not an
// object of texts costs the defaults and one line, never the start. Headless, the settings are
// kept in the saved game over a restart, and reduced motion stills the home screen's rays in its
// pictures.

#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/AccessStore.h"
#include "app/Options.h"
#include "app/Program.h"
#include "platform/base/Log.h"
#include "support/TestFiles.h"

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
  engine::SetStderrLogging(false);
  std::vector<std::string> lines;
  const int sink = engine::AddLogSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  for (const char* text : {"[1, 2]", "{\"textSize\": ", ""}) {
    std::ofstream(folder / kAccessFile) << text;
    EXPECT_EQ(ReadAccessFile(folder / kAccessFile), engine::AccessSettings{}) << text;
  }
  std::ofstream(folder / kAccessFile) << "{\"highContrast\": true}";  // not a text: named, and off
  EXPECT_FALSE(ReadAccessFile(folder / kAccessFile).highContrast);
  engine::RemoveLogSink(sink);
  engine::SetStderrLogging(true);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find("access.json: not a JSON object; the access settings are the defaults"), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[3].find("highContrast \"true\" is none of off, on"), std::string::npos) << lines[3];
}

// A headless run of `script` on the saved game in `folder`; returns its trace.
std::string RunGame(const std::filesystem::path& folder, const std::string& name, const std::string& script,
                    const std::string& size = "") {
  std::ofstream(folder / (name + ".txt")) << script;
  Options options;
  options.headless = true;
  options.script = (folder / (name + ".txt")).string();
  options.trace = (folder / (name + ".jsonl")).string();
  options.dataDir = (folder / "data").string();
  if (!size.empty()) {
    options.width = 540;
    options.height = 960;
    options.sizeGiven = true;
  }
  EXPECT_EQ(RunProgram(options), 0) << name;
  return testfiles::ReadFile(options.trace);
}

TEST(AccessStore, TheSettingsAreKeptInTheSavedGameOverARestart) {
  const std::filesystem::path folder = Folder();
  std::filesystem::create_directories(folder);
  RunGame(folder, "set",
          "seconds 5\npress SettingBtn\nseconds 0.5\npress AccessBtn\nseconds 0.5\npress HighContrastBtn\n"
          "press ThrowKeyBtn\nframes 2\nkey x\nframes 2\nquit\n");
  const std::string trace =
      RunGame(folder, "play", "seconds 5\npress playBtn\nseconds 1\nkey space\nseconds 0.5\nkey x\nframes 2\nquit\n");
  // One throw, by the moved key: Space throws nothing now.
  std::size_t throws = 0;
  for (std::size_t at = trace.find("\"throwKnife\""); at != std::string::npos;
       at = trace.find("\"throwKnife\"", at + 1))
    ++throws;
  EXPECT_EQ(throws, 1u);
  EXPECT_EQ(trace.find("\"key\":\"access."), std::string::npos) << "nothing changed, nothing written again";
}

// The share of pixels that differ between two pictures of the same size.
double ChangedShare(const std::filesystem::path& a, const std::filesystem::path& b) {
  SDL_Surface* x = IMG_Load(a.c_str());
  SDL_Surface* y = IMG_Load(b.c_str());
  EXPECT_TRUE(x && y) << IMG_GetError();
  if (!x || !y) return -1.0;
  SDL_Surface* p = SDL_ConvertSurfaceFormat(x, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_Surface* q = SDL_ConvertSurfaceFormat(y, SDL_PIXELFORMAT_RGBA32, 0);
  std::size_t changed = 0;
  for (int row = 0; row < p->h; ++row) {
    const auto* r = static_cast<const Uint32*>(p->pixels) + row * (p->pitch / 4);
    const auto* s = static_cast<const Uint32*>(q->pixels) + row * (q->pitch / 4);
    for (int col = 0; col < p->w; ++col) changed += r[col] != s[col];
  }
  const double share = static_cast<double>(changed) / (static_cast<double>(p->w) * p->h);
  for (SDL_Surface* surface : {x, y, p, q}) SDL_FreeSurface(surface);
  return share;
}

TEST(AccessStore, ReducedMotionStillsTheRaysOfTheHomeScreen) {
  for (const char* motion : {"off", "on"}) {
    SCOPED_TRACE(motion);
    const std::filesystem::path folder = Folder() / motion;
    std::filesystem::create_directories(folder);
    RunGame(folder, "home",
            std::string("pref access.reduceMotion text ") + motion + "\nseconds 5\nscreenshot " +
                (folder / "a.png").string() + "\nframes 30\nscreenshot " + (folder / "b.png").string() +
                "\nframes 2\nquit\n",
            "540x960");
    const double share = ChangedShare(folder / "a.png", folder / "b.png");
    if (std::string(motion) == "on")
      EXPECT_EQ(share, 0.0);  // nothing else moves on the home screen
    else
      EXPECT_GT(share, 0.05);  // the rays have turned half a second's worth
  }
}

}  // namespace
