/*
 * Checks text sharing and the screen sleep switch, each in a recording form and in one that acts
 * through SDL. A share is recorded whether or not the copy works, but the notice callback runs
 * only after a successful copy. The sleep switch remembers what was last asked and applies it to
 * SDL video that is running or starts later. SDL video is state of the whole process, so tests
 * start and stop it through SdlVideo.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/device/sim/RecordingScreenSleep.h"
#include "platform/device/sim/RecordingSharer.h"
#include "platform/device/system/ClipboardSharer.h"
#include "platform/device/system/SdlScreenSleep.h"

namespace engine {
namespace {

// SDL video on the dummy driver (the test main selects it), started for one test.
class SdlVideo {
 public:
  // SDL_InitSubSystem returns 0 on success and counts its users, so only a start that worked may
  // be matched by a quit.
  SdlVideo() : ok_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
  ~SdlVideo() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

TEST(TextSharer, RecordsEveryRequestAndConfirmsTheCopy) {
  RecordingSharer sharer;
  std::vector<std::string> notices;
  sharer.SetNoticeCallback([&](std::string_view notice) { notices.emplace_back(notice); });
  sharer.Share("Zuzod", "https://play.example.com/zuzod");
  sharer.Share("", "just a text");
  const std::vector<ShareRequest> expected = {{"Zuzod", "https://play.example.com/zuzod"}, {"", "just a text"}};
  EXPECT_EQ(sharer.Requests(), expected);
  EXPECT_EQ(notices, (std::vector<std::string>{"Link copied", "Link copied"}));
  // With an empty title the clipboard holds the text alone, with no line break before it.
  EXPECT_EQ(sharer.ClipboardText(), "just a text");
  EXPECT_EQ(ClipboardTextOf(expected[0]), "Zuzod\nhttps://play.example.com/zuzod");
}

TEST(TextSharer, DesktopSharerCopiesToTheClipboard) {
  SdlVideo video;
  if (!video.ok()) GTEST_SKIP() << "SDL video (dummy driver) did not start: " << SDL_GetError();
  ClipboardSharer sharer;
  std::vector<std::string> notices;
  sharer.SetNoticeCallback([&](std::string_view notice) { notices.emplace_back(notice); });
  sharer.Share("Zuzod", "https://play.example.com/zuzod");
  char* clipboard = SDL_GetClipboardText();
  EXPECT_STREQ(clipboard, "Zuzod\nhttps://play.example.com/zuzod");
  // SDL_GetClipboardText hands its memory to the caller, who must release it with SDL_free.
  SDL_free(clipboard);
  EXPECT_EQ(notices, std::vector<std::string>{std::string(kLinkCopiedNotice)});
}

TEST(TextSharer, DesktopSharerWithoutVideoWarnsAndShowsNoNotice) {
  // The failure tested here needs video to be off, so no earlier test may leave it running.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  std::vector<std::string> lines;
  const int sink = AddLogSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  SetStderrLogging(false);
  ClipboardSharer sharer;
  int notices = 0;
  sharer.SetNoticeCallback([&](std::string_view) { ++notices; });
  sharer.Share("Zuzod", "https://play.example.com/zuzod");
  // The sink writes to a local vector, so it is removed before the ASSERT below can leave the
  // test.
  RemoveLogSink(sink);
  SetStderrLogging(true);
  EXPECT_EQ(notices, 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("could not copy the text to the clipboard"), std::string::npos) << lines[0];
  EXPECT_EQ(sharer.Requests().size(), 1u);  // still recorded
}

TEST(ScreenSleep, SdlSwitchActsOnRunningVideoAndOnVideoStartedLater) {
  // The switch outlives each video session below, so its setting has to carry over from one to the
  // next.
  SdlScreenSleep sleep;
  {
    SdlVideo video;
    if (!video.ok()) GTEST_SKIP() << "SDL video (dummy driver) did not start: " << SDL_GetError();
    sleep.KeepScreenOn(false);
    // SDL reports whether the screen saver may run, which is the opposite of keeping the screen
    // on.
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    sleep.KeepScreenOn(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    // Switched off here so that the next request, made with no video running, is a real change.
    sleep.KeepScreenOn(false);
  }
  // Asked before video starts: applied when it does.
  sleep.KeepScreenOn(true);
  {
    SdlVideo video;
    ASSERT_TRUE(video.ok());
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  }
  sleep.KeepScreenOn(false);
  {
    SdlVideo video;
    ASSERT_TRUE(video.ok());
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  }
  EXPECT_FALSE(sleep.IsScreenKeptOn());
  // SDL hints last for the whole process, so this one is reset to keep it from reaching later
  // tests.
  SDL_ResetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER);
}

TEST(ScreenSleep, RecordingSwitchKeepsTheRequests) {
  RecordingScreenSleep sleep;
  // The screen counts as kept on before any request. Asking for it again is still recorded, though
  // it changes nothing.
  EXPECT_TRUE(sleep.IsScreenKeptOn());
  sleep.KeepScreenOn(true);
  sleep.KeepScreenOn(false);
  EXPECT_FALSE(sleep.IsScreenKeptOn());
  EXPECT_EQ(sleep.Requests(), (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace engine
