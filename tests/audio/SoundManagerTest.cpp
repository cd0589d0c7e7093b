// The sound manager on a bare engine with a recording audio system: the overlap limit and the
// quieter overlapping plays, the release of a play at 70 % of its clip and the mute switch (the
// music switch it flips is tested with its track, in AudioSourcesScriptTest.cpp). Clips are silent and made here, so their lengths are exact.

#include <gtest/gtest.h>
#include <vector>

#include "audio/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "platform/sound/AudioSource.h"
#include "platform/sound/AudioSystem.h"
#include "platform/sound/null/NullAudioBackend.h"
#include "support/EngineFixture.h"

namespace {

using engine::PlayerPrefs;
using knifeByTolvrin::SoundManager;

// Makes a silent stereo clip at 1000 frames a second, so its length follows directly from the
// sample count: 1.0 s gives 1000 frames and 2000 samples.
engine::AudioClipPtr Clip(const std::string& name, double seconds) {
  const auto frames = static_cast<std::size_t>(seconds * 1000);
  return std::make_shared<const engine::AudioClip>(name, 1000, 2, std::vector<std::int16_t>(frames * 2, 0));
}

class SoundManagerTest : public testing_support::EngineFixture {
 protected:
  SoundManagerTest()
      : audio(engine::AudioSystemOptions{.output = engine::AudioOutput::Recording, .soundsFolder = {}}) {}

  // The manager on its own object with its audio source; the first frame has run.
  SoundManager* Manager() {
    engine::GameObject* object = engine::GameObject::Create("SoundManager");
    object->AddComponent<engine::AudioSource>();
    SoundManager* manager = object->AddComponent<SoundManager>();
    manager->hitCoin.clip = Clip("hitCoin", 1.0);
    Frames(1);
    return manager;
  }

  const std::vector<engine::NullPlay>& Plays() { return audio.recording()->Plays(); }
  // Keeps the order of the plays, so index i is the play recorded as number i + 1.
  std::vector<float> Scales() {
    std::vector<float> scales;
    for (const auto& play : Plays()) scales.push_back(play.volumeScale);
    return scales;
  }

  // As a member it is built after the engine fixture and destroyed before it.
  engine::AudioSystem audio;
};

TEST_F(SoundManagerTest, SevenOverlappingPlaysGetQuieterAndTheEighthIsDropped) {
  SoundManager* sounds = Manager();
  // No frame runs between the calls, so all of them overlap. Play number n gets the scale 1/n, and
  // the eighth leaves no record, which is why seven scales are expected.
  for (int i = 0; i < 8; ++i) sounds->PlaySound(sounds->hitCoin);
  const std::vector<float> expected{1.0f, 1.0f / 2, 1.0f / 3, 1.0f / 4, 1.0f / 5, 1.0f / 6, 1.0f / 7};
  ASSERT_EQ(Scales().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(Scales()[i], expected[i]) << "play " << i;
  EXPECT_EQ(sounds->hitCoin.simultaneousPlayCount, 7);
}

TEST_F(SoundManagerTest, APlayCountsOnlyForTheFirstSeventyPercentOfItsClip) {
  SoundManager* sounds = Manager();
  for (int i = 0; i < 7; ++i) sounds->PlaySound(sounds->hitCoin);
  // 0.6 s is short of the 0.7 s release point, so all seven still hold their places.
  Seconds(0.6f);
  sounds->PlaySound(sounds->hitCoin);  // still seven in progress: dropped
  EXPECT_EQ(Plays().size(), 7u);
  Seconds(0.2f);  // past 0.7 s of the 1 s clip (which still sounds)
  // Zero also shows that the dropped play took no place: it was asked for only 0.2 s ago and would
  // still be counted.
  EXPECT_EQ(sounds->hitCoin.simultaneousPlayCount, 0);
  sounds->PlaySound(sounds->hitCoin);
  ASSERT_EQ(Plays().size(), 8u);
  EXPECT_FLOAT_EQ(Plays().back().volumeScale, 1.0f);
}

TEST_F(SoundManagerTest, WithoutAutomaticScalingEveryPlayHasTheLargestScaleButTheLimitHolds) {
  SoundManager* sounds = Manager();
  // The false turns the 1/n scaling off, so each play gets the 0.5 passed as its largest scale.
  // The limit is separate from the scaling and still drops the eighth.
  for (int i = 0; i < 8; ++i) sounds->PlaySound(sounds->hitCoin, false, 0.5f);
  EXPECT_EQ(Scales(), std::vector<float>(7, 0.5f));
}

TEST_F(SoundManagerTest, AStoredMuteSilencesTheSourceBeforeTheFirstFrame) {
  PlayerPrefs::SetInt(SoundManager::MUTE_PREF_KEY, SoundManager::MUTED);
  SoundManager* sounds = Manager();
  EXPECT_TRUE(sounds->AudioSource()->mute());
  // Unmuting tells listeners before the source changes.
  bool sourceMutedWhenTold = false;
  const auto token =
      SoundManager::MuteStatusChanged().Subscribe([&](bool) { sourceMutedWhenTold = sounds->AudioSource()->mute(); });
  sounds->ToggleMute();
  SoundManager::MuteStatusChanged().Unsubscribe(token);
  EXPECT_TRUE(sourceMutedWhenTold);
  EXPECT_FALSE(sounds->AudioSource()->mute());
  EXPECT_EQ(PlayerPrefs::GetInt(SoundManager::MUTE_PREF_KEY), SoundManager::UN_MUTED);
}

TEST_F(SoundManagerTest, ASecondManagerRemovesItselfAndPlaysNothing) {
  SoundManager* first = Manager();
  engine::GameObject* copy = engine::GameObject::Create("SoundManager2");
  copy->AddComponent<engine::AudioSource>();
  // A handle rather than a plain pointer, because the second manager is destroyed during the next
  // frame. The handle then gives null, where a plain pointer would dangle.
  engine::Handle<SoundManager> second = copy->AddComponent<SoundManager>();
  Frames(1);
  EXPECT_EQ(SoundManager::Instance(), first);
  EXPECT_EQ(second.Get(), nullptr);
}

}  // namespace
