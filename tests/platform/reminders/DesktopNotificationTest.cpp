// What reaches the notification server from a hand-edited reminders file or an odd install
// path: plain, valid UTF-8 text without control characters, markup escaped, paths as URIs.
// (Showing a notification needs a server on a session bus, which no test machine has.)

#include <gtest/gtest.h>

#include "platform/reminders/desktop/DesktopNotification.h"

namespace {

TEST(DesktopNotification, TextsAndIconsReachTheServerAsPlainValidText) {
  const std::string escape(1, '\033');
  struct Case {
    const char* name;
    std::string given;
    std::string title;
    std::string body;
  };
  const Case cases[] = {
      {"plain", "Relax your brain", "Relax your brain", "Relax your brain"},
      {"markup", "<b>Win</b> & <a href=\"x\">go</a>", "<b>Win</b> & <a href=\"x\">go</a>",
       "&lt;b&gt;Win&lt;/b&gt; &amp; &lt;a href=&quot;x&quot;&gt;go&lt;/a&gt;"},
      {"control characters", "a" + escape + "[31mb\tc\rd", "a[31mbcd", "a[31mbcd"},
      {"a line break", "one\ntwo", "onetwo", "one\ntwo"},
      {"not UTF-8", "caf\xe9", "caf\xef\xbf\xbd", "caf\xef\xbf\xbd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::NotificationTitle(c.given), c.title);
    EXPECT_EQ(engine::NotificationBody(c.given), c.body);
  }
  EXPECT_EQ(engine::NotificationIcon("/usr/share/zuzod/art/icon.svg"), "file:///usr/share/zuzod/art/icon.svg");
  EXPECT_EQ(engine::NotificationIcon("/home/caf\xe9/icon.svg"), "file:///home/caf%E9/icon.svg")
      << "a path that is not UTF-8 is still one the server can read";
  EXPECT_EQ(engine::NotificationIcon("dialog-information"), "dialog-information") << "an icon name stays";
}

}  // namespace
