// How to play: the first press on play shows it instead of the round, once; its skip and play
// buttons both start the round and mark it seen; from the help button it is only a page.

#include <gtest/gtest.h>

#include "platform/engine/Services.h"
#include "support/GameFixture.h"
#include "ui/HowToPlay.h"

namespace {

class HowToPlayTest : public testing_support::GameFixture {
 protected:
  HowToPlay& Guide() { return *HowToPlay::Instance(); }
  int Seen() { return engine::PlayerPrefs::GetInt(HowToPlay::kSeenKey, 0); }
};

TEST_F(HowToPlayTest, TheFirstPlayShowsItOnceAndEitherButtonStartsTheRound) {
  for (const char* button : {"HowToPlayClose", "HowToPlayPlay"}) {
    SCOPED_TRACE(button);
    engine::PlayerPrefs::SetInt(HowToPlay::kSeenKey, 0);
    HowToPlay::EnableFirstTimeGuide();
    ReachHome();
    ASSERT_TRUE(Press("playBtn"));
    Frames(2);
    EXPECT_TRUE(Guide().IsOpen());
    EXPECT_EQ(Game()->GameState(), GameState::Prepare);
    ASSERT_TRUE(Press(button));
    Frames(2);
    EXPECT_FALSE(Guide().IsOpen());
    EXPECT_EQ(Game()->GameState(), GameState::Playing);
    EXPECT_EQ(Seen(), 1);

    // The next launch goes straight to the round.
    ReachHome();
    ASSERT_TRUE(Press("playBtn"));
    Frames(2);
    EXPECT_FALSE(Guide().IsOpen());
    EXPECT_EQ(Game()->GameState(), GameState::Playing);
  }
}

TEST_F(HowToPlayTest, FromTheHelpButtonItClosesToHomeAndCountsAsSeen) {
  HowToPlay::EnableFirstTimeGuide();
  ReachHome();
  ASSERT_TRUE(Press("HowToPlayBtn"));
  Frames(2);
  EXPECT_TRUE(Guide().IsOpen());
  EXPECT_EQ(Guide().closeLabel->text(), "CLOSE");
  ASSERT_TRUE(Press("HowToPlayClose"));
  Frames(2);
  EXPECT_FALSE(Guide().IsOpen());
  EXPECT_EQ(Game()->GameState(), GameState::Prepare);
  EXPECT_EQ(Seen(), 1);
  ASSERT_TRUE(Press("playBtn"));
  Frames(2);
  EXPECT_EQ(Game()->GameState(), GameState::Playing);
}

}  // namespace
