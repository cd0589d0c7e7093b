// The game's one music switch: the first launch, the settings page's faces and its double press,
// the pause page's button on the same track, the stored keys, and what a new launch applies.

#include <gtest/gtest.h>

#include "audio/AudioSourcesScript.h"
#include "audio/SoundManager.h"
#include "audio/SoundsSetting.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "platform/gui/Button.h"
#include "platform/sound/AudioSource.h"
#include "support/GameFixture.h"
#include "ui/PauseMenu.h"

namespace {

using testing_support::GameFixture;

// The tests switch the music from the settings page, from the pause page or through the stored
// keys, then check that the audio source, the face icons and PlayerPrefs agree. The accessors
// dereference their singletons unchecked, so StartGame or ReachHome comes first in each test.
// Counting the recorded starts of the track tells a restart from a mere unmute, which the mute
// flag alone can't show.
class AudioSourcesScriptTest : public GameFixture {
 protected:
  AudioSourcesScript& Sources() { return *AudioSourcesScript::audioSourcesInstance(); }
  engine::AudioSource& Music() { return *Sources().MusicSource(); }
  SoundsSetting& Faces() { return *SoundsSetting::instance(); }
  std::string Stored(const char* key) { return engine::PlayerPrefs::GetString(key, "(none)"); }
  // Counts over the whole recording, which runs on through Relaunch, so later checks take the
  // count beforehand and compare the difference.
  int MusicStarts() {
    int n = 0;
    for (const auto& play : Plays()) n += play.clip == "background";
    return n;
  }
  // A new launch: the persistent player goes with the old run; the store stays.
  void Relaunch() {
    // Destroyed at once, so the old instance is gone before StartGame brings up the next one.
    engine::DestroyImmediate(&Sources().gameObject());
    StartGame();
    // The stored state is applied a moment after the start, not during it; the first-launch test
    // sees it done after two frames, so three are enough.
    Frames(3);
  }
};

TEST_F(AudioSourcesScriptTest, AtTheFirstLaunchTheMusicPlaysUnmutedAfterAHundredthOfASecond) {
  StartGame();
  EXPECT_EQ(Stored("MusicVolume"), "(none)");
  EXPECT_EQ(MusicStarts(), 0);
  Frames(2);
  // The text tells whether the music is muted, not whether it is on: "False" means it can be
  // heard.
  EXPECT_EQ(Stored("MusicVolume"), "False");
  EXPECT_EQ(MusicStarts(), 1);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_TRUE(Music().loop());
  EXPECT_FALSE(Music().mute());
  EXPECT_TRUE(Faces().MusicOn->activeSelf());
  EXPECT_FALSE(Faces().MusicOff->activeSelf());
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
  // Taken after the muting press, so only a start caused by the second press counts.
  const int starts = MusicStarts();
  Faces().ControlMusic_Volume();
  EXPECT_EQ(Stored("MusicVolume"), "False");
  EXPECT_FALSE(Music().mute());
  EXPECT_EQ(MusicStarts(), starts + 1) << "unmuting starts the track from its beginning";
  EXPECT_TRUE(Faces().MusicOn->activeSelf());
}

// Both music buttons work the one track and show the one state, which the next launch keeps.
TEST_F(AudioSourcesScriptTest, ThePausePagesMusicButtonSilencesTheTrackTheSettingsPageShows) {
  ReachHome();
  std::vector<bool> told;
  const auto token = knifeByTolvrin::SoundManager::MusicStatusChanged().Subscribe([&](bool on) { told.push_back(on); });
  ASSERT_TRUE(Press("playBtn"));
  Frames(10);
  ASSERT_TRUE(Press("PauseBtn"));
  Frames(2);
  ASSERT_TRUE(Press("PauseMusic"));
  Frames(2);
  EXPECT_TRUE(Music().mute());
  EXPECT_TRUE(PauseMenu::Instance()->musicOffIcon->activeSelf());
  EXPECT_FALSE(PauseMenu::Instance()->musicOnIcon->activeSelf());
  EXPECT_EQ(Stored("MusicVolume"), "True");
  // The two keys have opposite senses: "True" under MusicVolume and 0 under this key both mean
  // off. The default of -1 would show that nothing was stored.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(knifeByTolvrin::SoundManager::MUSIC_PREF_KEY, -1), 0);
  EXPECT_TRUE(Faces().MusicOff->activeSelf()) << "the settings page shows it off";
  // Ending the subscription before the relaunch keeps the later switch-on out of told, which must
  // hold exactly one "off".
  knifeByTolvrin::SoundManager::MusicStatusChanged().Unsubscribe(token);
  EXPECT_EQ(told, std::vector<bool>{false});

  const int starts = MusicStarts();
  Relaunch();
  EXPECT_TRUE(Music().mute()) << "off after a restart";
  // A launch with the music off starts no play at all, unlike muting during a run, where the track
  // goes on silently.
  EXPECT_EQ(MusicStarts(), starts);
  EXPECT_TRUE(Faces().MusicOff->activeSelf());
  Faces().ControlMusic_Volume();  // the settings page turns it on again for both
  EXPECT_FALSE(Music().mute());
  EXPECT_EQ(MusicStarts(), starts + 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(knifeByTolvrin::SoundManager::MUSIC_PREF_KEY, -1), 1);
  EXPECT_FALSE(knifeByTolvrin::SoundManager::Instance()->IsMusicOff());
}

TEST_F(AudioSourcesScriptTest, WhatTheNextLaunchApplies) {
  // Either key alone can turn the music off: "True" with 1 is muted, and so is "False" with 0. It
  // is on when the text is anything but exactly "True" and the number isn't 0, as with "loud" and
  // 1.
  struct Case {
    const char* name;
    const char* musicVolume;
    int musicPreference;
    bool muted;
  };
  const Case cases[] = {
      {"muted stays muted and silent", "True", 1, true},
      {"a lower-case true counts as music on", "true", 1, false},
      {"any other text counts as music on", "loud", 1, false},
      {"an older save's pause-page switch, off, is off", "False", 0, true},
      {"any value but 0 there counts as on", "False", 7, false},
  };
  ReachHome();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::PlayerPrefs::SetString("MusicVolume", c.musicVolume);
    engine::PlayerPrefs::SetInt("MusicPreference", c.musicPreference);
    // Both click switches are stored as muted before each launch, so the unmuted click source at
    // the end of the round proves that the launch ignored them.
    Sources().controllButtonVolume(true);
    Sources().controllAllSounds_Volume(true);
    EXPECT_EQ(Stored("ButtonVolume"), "True");
    EXPECT_EQ(Stored("AllSoundsVolume"), "True");
    const int starts = MusicStarts();
    Relaunch();
    EXPECT_EQ(Music().mute(), c.muted);
    EXPECT_EQ(MusicStarts(), starts + (c.muted ? 0 : 1));
    EXPECT_EQ(Faces().MusicOff->activeSelf(), c.muted);
    EXPECT_FALSE(Sources().ClickSource()->mute()) << "the stored click switches are not applied";
  }
}

TEST_F(AudioSourcesScriptTest, TheSettingsPageSwitchClicksThroughItsOwnSource) {
  ReachHome();
  ASSERT_TRUE(Press("SettingBtn"));
  Frames(2);
  // The old size is the index of the first play after the press. The size check further down must
  // stay an ASSERT, since it keeps that index within the list.
  const std::size_t before = Plays().size();
  ASSERT_TRUE(Press("ToggleMusic"));
  EXPECT_EQ(Stored("MusicVolume"), "True");
  ASSERT_GT(Plays().size(), before);
  EXPECT_EQ(Plays()[before].clip, "button");
}

}  // namespace
