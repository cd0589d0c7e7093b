// What the share builder and the game-over share control hand to the platform's sharer.

#include <gtest/gtest.h>

#include "platform/device/DeviceServices.h"
#include "platform/device/sim/RecordingSharer.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/Text.h"
#include "support/EngineFixture.h"
#include "ui/NativeShare.h"
#include "ui/ShareImage.h"

namespace {

class NativeShareTest : public testing_support::EngineFixture {
 protected:
  engine::RecordingSharer& Sharer() { return *eng().devices().simulated.sharing; }
};

// Each case holds the request that a call returned, the request expected and the clipboard text
// for it. The text joins title, message and then the link or the files with line breaks, and an
// empty title leaves no blank line.
TEST_F(NativeShareTest, RequestsAsBuilt) {
  using Request = NativeShare::Request;
  using Strings = std::vector<std::string>;
  struct Case {
    const char* name;
    Request got;
    Request expected;
    const char* clipboard;
  };
  // The sharing calls run while this array is being built, in the order of the entries, so
  // recorded request i belongs to case i. Anything shared in between would shift the pairing.
  const Case cases[] = {
      {"no file and no link still attach the bare file address",
       NativeShare::Share("Look"),
       {"send", "text/html", "", "Look", std::nullopt, Strings{"file://"}, false, ""},
       "Look\nfile://"},
      {"a link wins over a file",
       NativeShare::Share("Look", "/tmp/a.png", "https://example.org/z", "Zuzod"),
       {"send", "text/html", "Zuzod", "Look", "https://example.org/z", std::nullopt, false, ""},
       "Zuzod\nLook\nhttps://example.org/z"},
      {"an empty link leaves the files",
       NativeShare::Share("Look", "/tmp/a.png", "", "Zuzod"),
       {"send", "text/html", "Zuzod", "Look", std::nullopt, Strings{"file:///tmp/a.png"}, false, ""},
       "Zuzod\nLook\nfile:///tmp/a.png"},
      {"one file's chooser keeps the default title",
       NativeShare::Share("Look", std::nullopt, std::nullopt, "", "text/plain", true, "Pick"),
       {"send", "text/plain", "", "Look", std::nullopt, Strings{"file://"}, true, "Select sharing app"},
       "Look\nfile://"},
      {"several files, in order, with their own chooser title",
       NativeShare::ShareMultiple("Look", Strings{"/a", "/b"}, std::nullopt, "S", "image/png", true, "Pick"),
       {"send", "image/png", "S", "Look", std::nullopt, Strings{"file:///a", "file:///b"}, true, "Pick"},
       "S\nLook\nfile:///a\nfile:///b"},
      {"no file list attaches nothing",
       NativeShare::ShareMultiple("Look"),
       {"send", "text/html", "", "Look", std::nullopt, std::nullopt, false, ""},
       "Look"},
  };
  // This must stop the test on a mismatch, because the loop below indexes the recorded requests by
  // case number.
  ASSERT_EQ(Sharer().Requests().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // Checks what the call returned; the next check goes through the request the sharer recorded,
    // so both ends are covered.
    EXPECT_EQ(c.got, c.expected);
    EXPECT_EQ(engine::ClipboardTextOf(Sharer().Requests()[i]), c.clipboard);
  }
}

// Follows one share from the button's method to the sharer, the clipboard and the notice, which
// has to appear at once and go away by itself.
TEST_F(NativeShareTest, TheGameIsSharedAsItsNameAndStoreLinkWithANotice) {
  engine::GameObject* root = engine::GameObject::Create("Share");
  auto* share = root->AddComponent<ShareImage>();
  share->body = "https://store.example.org/app/zuzod";
  engine::GameObject* panel = engine::GameObject::Create("Notice", root);
  share->noticePanel = panel;
  share->notice = engine::GameObject::Create("Text", panel)->AddComponent<engine::Text>();
  // The panel starts hidden, so finding it active after ShareGame proves that the call showed it.
  panel->SetActive(false);
  Frames(1);
  share->ShareGame();
  ASSERT_EQ(Sharer().Requests().size(), 1u);
  EXPECT_EQ(Sharer().Requests()[0], (engine::ShareRequest{"Zuzod", "https://store.example.org/app/zuzod"}));
  EXPECT_EQ(Sharer().ClipboardText(), "Zuzod\nhttps://store.example.org/app/zuzod");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(share->notice->text(), "Link copied");
  // The small margin takes the clock past the notice's end, so the check does not hang on the
  // exact frame in which the time runs out.
  Seconds(ShareImage::kNoticeSeconds + 0.05f);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
