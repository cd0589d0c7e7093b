/*
 * Checks which links an opener accepts and what it logs when it refuses one. Most tests use
 * RecordingLinkOpener, which keeps accepted links in a list that can be compared afterwards. A
 * refusal must return false, leave that list alone and write a single log line, which LogCapture
 * gathers. The SDL opener is tried with a PATH on which its handler cannot be found, so that its
 * failure can be checked too.
 */
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/device/sim/RecordingLinkOpener.h"
#include "platform/device/system/SdlLinkOpener.h"

namespace engine {
namespace {

// Collects log lines for one test, with standard error quiet.
class LogCapture {
 public:
  // The sink's lambda holds this object's address, so the capture must stay in place for as long
  // as the sink is registered.
  LogCapture() : id_(AddLogSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); })) {
    SetStderrLogging(false);
  }
  // The destructor body runs before lines is destroyed, so the sink is gone before its target is.
  // It also runs when a failed ASSERT leaves the test early, which turns standard error back on
  // for the tests that follow.
  ~LogCapture() {
    RemoveLogSink(id_);
    SetStderrLogging(true);
  }
  std::vector<std::string> lines;

 private:
  int id_;
};

TEST(LinkOpener, OpensHttpAndHttpsLinksWithAHost) {
  const char* accepted[] = {
      "https://play.example.com/store/apps/details?id=com.zuzod.game",
      "http://example.com",
      "HTTPS://Example.COM/Path#top",
      "https://example.com:8443/a%20b?q=1&r=(2)",
      "http://192.168.1.10/",
      "https://[2001:db8::1]:443/x",
  };
  LogCapture log;
  RecordingLinkOpener opener;
  for (const char* link : accepted) EXPECT_TRUE(opener.Open(link)) << link;
  // Links are recorded exactly as given and in order: the upper-case scheme and host of the third
  // one are not normalised.
  EXPECT_EQ(opener.OpenedLinks(), std::vector<std::string>(std::begin(accepted), std::end(accepted)));
  EXPECT_TRUE(log.lines.empty());
}

TEST(LinkOpener, RefusesEverythingElseWithOneLineNamingIt) {
  struct Case {
    const char* link;
    const char* reason;
  };
  const Case cases[] = {
      {"file:///etc/passwd", "only http:// and https://"},
      {"javascript:alert(1)", "only http:// and https://"},
      {"$(reboot)", "only http:// and https://"},
      {"", "empty"},
      {"/store/apps", "only http:// and https://"},
      {"example.com", "only http:// and https://"},
      {"http://", "no host"},
      {"https:///path", "no host"},
      {"https://:80/", "no host"},
      {"https://example.com/a b", "character 22 (0x20)"},
      {"https://example.com/\"; rm -rf ~", "character 21 (0x22)"},
      {"https://example.com/`id`", "(0x60)"},
      {"https://example.com/\nsecond line", "(0x0a)"},
      {"https://example.com/%zz", "two hex digits"},
      {"https://user@example.com/", "user information"},
      {"https://exa$mple.com/", "holds a character other than"},
      {"https://example.com:99999/", "port 99999"},
      {"https://example.com:8o/", "not a number"},
      {"https://[::1/", "no closing ']'"},
  };
  RecordingLinkOpener opener;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    LogCapture log;
    EXPECT_FALSE(opener.Open(c.link));
    ASSERT_EQ(log.lines.size(), 1u);
    const std::string& line = log.lines[0];
    // One case holds a line break. It has to be escaped in the message, or a link could spread one
    // refusal over several log lines.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_NE(line.find("link " + QuoteForLog(c.link) + " not opened"), std::string::npos) << line;
  }
  EXPECT_TRUE(opener.OpenedLinks().empty());
}

TEST(LinkOpener, AWebPageOpensHttpsLinksOnly) {
  struct Case {
    const char* link;
    const char* refusedFor;  // nullptr: opened
  };
  // The data: link is refused for its '<' (0x3c) and not for its scheme, so a forbidden character
  // is reported ahead of a wrong scheme.
  const Case cases[] = {
      {"https://play.example.com/store/apps/details?id=com.zuzod.game", nullptr},
      {"HTTPS://Example.COM/Path#top", nullptr},
      {"https://[2001:db8::1]:443/x", nullptr},
      {"http://play.example.com/store/apps/details?id=com.zuzod.game", "only https:// links are opened here"},
      {"HTTP://example.com", "only https:// links are opened here"},
      {"https:example.com", "only https:// links are opened here"},
      {"javascript:alert(1)", "only https:// links are opened here"},
      {"data:text/html,<p>", "(0x3c)"},
      {"https://user@example.com/", "user information"},
      {"https://", "no host"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    LogCapture log;
    // Each case gets a new opener, so its list holds one link or none and nothing carries over
    // from the case before.
    RecordingLinkOpener opener(LinkSchemes::HttpsOnly);
    EXPECT_EQ(opener.Open(c.link), c.refusedFor == nullptr);
    EXPECT_EQ(opener.OpenedLinks().size(), c.refusedFor == nullptr ? 1u : 0u);
    if (c.refusedFor == nullptr) {
      EXPECT_TRUE(log.lines.empty());
      continue;
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(c.refusedFor), std::string::npos) << log.lines[0];
  }
  // The desktop's openers still take http:// as well.
  EXPECT_EQ(WhyLinkIsRefused("http://example.com/"), std::nullopt);
  EXPECT_NE(WhyLinkIsRefused("http://example.com/", LinkSchemes::HttpsOnly), std::nullopt);
}

TEST(SdlLinkOpener, WithoutXdgOpenALinkIsNotReportedOpened) {
  // SDL would fork, fail to start the handler in the child, and still report success.
  const char* old = std::getenv("PATH");
  // The value is copied because the pointer from getenv may no longer be valid once setenv has
  // changed the variable.
  const std::string saved = old ? old : "";
  setenv("PATH", (std::string(ZUZOD_TEST_BINARY_DIR) + "/no-such-folder").c_str(), 1);
  LogCapture log;
  SdlLinkOpener opener;
  EXPECT_FALSE(opener.Open("https://example.com/"));
  // At 20 + 4096 = 4116 bytes this link is over the limit. Its log line speaks of the length and
  // not of xdg-open, so the link itself is checked before the handler is looked for.
  EXPECT_FALSE(opener.Open("https://example.com/" + std::string(kMaxLinkBytes, 'a')));
  // PATH is put back before the ASSERT below, which could return early and leave later tests with
  // the changed value. A variable that was unset is unset again, since an empty PATH is not the
  // same as none.
  if (old)
    setenv("PATH", saved.c_str(), 1);
  else
    unsetenv("PATH");
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "link \"https://example.com/\" could not be opened: xdg-open is not installed (xdg-utils)");
  EXPECT_NE(log.lines[1].find("more than the 4096 a link may have"), std::string::npos) << log.lines[1];
}

TEST(LinkOpener, ALinkLongerThanAFewKilobytesIsRefusedAndQuotedShort) {
  const std::string prefix = "https://example.com/?q=";
  // The limit itself is accepted and one byte more is refused. The 3 MiB link shows that the log
  // line stays short however long the link is.
  const struct {
    std::size_t bytes;
    bool opened;
  } cases[] = {{kMaxLinkBytes, true}, {kMaxLinkBytes + 1, false}, {3u << 20, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    // The padding brings the link to exactly c.bytes: the prefix has 23 bytes, so 4096 needs 4073
    // letters.
    const std::string link = prefix + std::string(c.bytes - prefix.size(), 'a');
    LogCapture log;
    RecordingLinkOpener opener;
    EXPECT_EQ(opener.Open(link), c.opened);
    EXPECT_EQ(opener.OpenedLinks().size(), c.opened ? 1u : 0u);
    if (c.opened) continue;
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "link \"" + link.substr(0, 80) + "\"... not opened: the link is " +
                                std::to_string(c.bytes) + " bytes long, more than the 4096 a link may have");
  }
}

}  // namespace
}  // namespace engine
