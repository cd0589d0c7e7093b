// The music switch apart from the sound manager: the first launch, the switch's faces and its
// double press, the stored texts, and what a new launch applies.

#include <gtest/gtest.h>

#include "audio/AudioSourcesScript.h"
#include "audio/SoundManager.h"
#include "audio/SoundsSetting.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "platform/gui/Button.h"
#include "platform/sound/AudioSource.h"
#include "support/GameFixture.h"

namespace {

using testing_support::GameFixture;

// Each accessor looks its object up through the current instance on every call, so it stays usable
// after Relaunch. A reference kept from before Relaunch would point at a destroyed object.
class AudioSourcesScriptTest : public GameFixture {
 protected:
  AudioSourcesScript& Sources() { return *AudioSourcesScript::audioSourcesInstance(); }
  engine::AudioSource& Music() { return *Sources().MusicSource(); }
  SoundsSetting& Faces() { return *SoundsSetting::instance(); }
  // The default text tells a key that was never written from one that holds a stored text.
  std::string Stored(const char* key) { return engine::PlayerPrefs::GetString(key, "(none)"); }
  // Counts every recorded play of the background clip, adding one for each match. The record
  // carries on across a relaunch, so tests note the count first and compare the difference.
  int MusicStarts() {
    int n = 0;
    for (const auto& play : Plays()) n += play.clip == "background";
    return n;
  }
  // A new launch: the persistent player goes with the old run; the store stays.
  void Relaunch() {
    // The old player has to go before StartGame, otherwise the new run would meet the instance
    // that outlived the old one.
    engine::DestroyImmediate(&Sources().gameObject());
    StartGame();
    Frames(3);
  }
};

TEST_F(AudioSourcesScriptTest, AtTheFirstLaunchTheMusicPlaysUnmutedAfterAHundredthOfASecond) {
  StartGame();
  EXPECT_EQ(Stored("MusicVolume"), "(none)");
  // Starting the game alone plays nothing yet. The stored text and the first play both appear only
  // once frames have run.
  EXPECT_EQ(MusicStarts(), 0);
  Frames(2);
  EXPECT_EQ(Stored("MusicVolume"), "False");
  EXPECT_EQ(MusicStarts(), 1);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_TRUE(Music().loop());
  EXPECT_FALSE(Music().mute());
  EXPECT_TRUE(Faces().MusicOn->activeSelf());
  EXPECT_FALSE(Faces().MusicOff->activeSelf());
  // Forty more frames leave time for the second copy to act, and the count must still be one.
  Frames(40);
  EXPECT_EQ(MusicStarts(), 1) << "the game scene's second copy applies nothing";
}

TEST_F(AudioSourcesScriptTest, PressingTheMusicButtonTwiceMutesThenRestartsTheMusic) {
  ReachHome();
  Faces().ControlMusic_Volume();
  EXPECT_EQ(Stored("MusicVolume"), "True");
  EXPECT_TRUE(Music().mute());
  EXPECT_TRUE(Music().isPlaying()) << "muted, the music goes on silently";
  EXPECT_TRUE(Faces().MusicOff->activeSelf());
  // Taken after the muting press, so the difference below belongs to the second press alone.
  const int starts = MusicStarts();
  Faces().ControlMusic_Volume();
  EXPECT_EQ(Stored("MusicVolume"), "False");
  EXPECT_FALSE(Music().mute());
  EXPECT_EQ(MusicStarts(), starts + 1) << "unmuting starts the track from its beginning";
  EXPECT_TRUE(Faces().MusicOn->activeSelf());
  // The sound manager's own music switch is another one.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(knifeByTolvrin::SoundManager::MUSIC_PREF_KEY));
}

TEST_F(AudioSourcesScriptTest, WhatTheNextLaunchApplies) {
  struct Case {
    const char* name;
    const char* musicVolume;
    bool muted;
  };
  // Only the exact text "True" mutes. The comparison minds case, so "true" ends up like "loud":
  // unmuted, with one new start.
  const Case cases[] = {
      {"muted stays muted and silent", "True", true},
      {"a lower-case true counts as music on", "true", false},
      {"any other text counts as music on", "loud", false},
  };
  ReachHome();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written straight to the store, over whatever the previous case left, because all cases share
    // one run of the test.
    engine::PlayerPrefs::SetString("MusicVolume", c.musicVolume);
    // Both click switches are stored as on, so that the check after the relaunch shows they have
    // no effect on the click source.
    Sources().controllButtonVolume(true);
    Sources().controllAllSounds_Volume(true);
    EXPECT_EQ(Stored("ButtonVolume"), "True");
    EXPECT_EQ(Stored("AllSoundsVolume"), "True");
    const int starts = MusicStarts();
    Relaunch();
    EXPECT_EQ(Music().mute(), c.muted);
    // A muted launch adds no play at all, unlike muting during play, where the track goes on
    // silently.
    EXPECT_EQ(MusicStarts(), starts + (c.muted ? 0 : 1));
    EXPECT_EQ(Faces().MusicOff->activeSelf(), c.muted);
    EXPECT_FALSE(Sources().ClickSource()->mute()) << "the stored click switches are not applied";
  }
}

TEST_F(AudioSourcesScriptTest, TheSettingsPageSwitchClicksThroughItsOwnSource) {
  ReachHome();
  ASSERT_TRUE(Press("SettingBtn"));
  Frames(2);
  // Read after the settings page has opened, so a click from SettingBtn is not counted. The size
  // is also the index of the next play, and the size check below guards that access.
  const std::size_t before = Plays().size();
  ASSERT_TRUE(Press("ToggleMusic"));
  EXPECT_EQ(Stored("MusicVolume"), "True");
  ASSERT_GT(Plays().size(), before);
  EXPECT_EQ(Plays()[before].clip, "button");
}

}  // namespace
