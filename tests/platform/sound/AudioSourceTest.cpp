// The AudioSource component on a headless engine with a recording audio system: plays run on
// the frames' time, never the wall clock.

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/sound/AudioSource.h"
#include "platform/sound/AudioSystem.h"
#include "platform/sound/null/NullAudioBackend.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// A silent clip of the given length at 1000 Hz, so lengths are exact.
AudioClipPtr Clip(const std::string& name, double seconds) {
  // 0.5 s is 500 frames, or 1000 samples over the two channels; a fraction of a frame is dropped.
  const auto frames = static_cast<std::size_t>(seconds * 1000);
  return std::make_shared<const AudioClip>(name, 1000, 2, std::vector<std::int16_t>(frames * 2, 0));
}

// Joins the headless engine to an AudioSystem that records instead of sounding. Time moves by
// Frames and Seconds, and 60 frames make a second, so the tests count frames to reach a clip's
// end. The members are destroyed before the engine fixture they are built on.
class AudioSourceTest : public testing_support::EngineFixture {
 protected:
  AudioSourceTest() : audio(AudioSystemOptions{.output = AudioOutput::Recording, .soundsFolder = {}}) {}

  // Needs the Recording output chosen in the constructor; the pointer is not checked.
  NullAudioBackend& rec() { return *audio.recording(); }
  // Valid only after at least one play has been recorded.
  const NullPlay& LastPlay() { return rec().Plays().back(); }

  // An object "SoundManager" with a source holding a looping 10 s music clip.
  AudioSource* MusicSource() {
    auto* source = GameObject::Create("SoundManager")->AddComponent<AudioSource>();
    source->SetClip(music);
    source->SetLoop(true);
    return source;
  }

  AudioSystem audio;
  AudioClipPtr music = Clip("background", 10.0);
  AudioClipPtr coin = Clip("hitCoin", 0.5);
};

TEST_F(AudioSourceTest, OneShotsOverlapTheOwnClipAndEndAfterTheirLengthInFrames) {
  AudioSource* source = MusicSource();
  source->SetVolume(0.8f);
  source->Play();
  source->PlayOneShot(coin);
  source->PlayOneShot(*coin, 0.5f);  // by reference, as a record holding the clip passes it
  ASSERT_EQ(rec().Plays().size(), 3u);
  EXPECT_EQ(source->activePlayCount(), 3u);

  const NullPlay& own = rec().Plays()[0];
  // The source never names itself: its plays are recorded under the name of the object it sits on.
  EXPECT_EQ(own.clip, "background");
  EXPECT_EQ(own.source, "SoundManager");
  EXPECT_TRUE(own.loop);
  EXPECT_FALSE(own.oneShot);
  EXPECT_TRUE(LastPlay().oneShot);
  EXPECT_FLOAT_EQ(LastPlay().volumeScale, 0.5f);
  // The source's 0.8 times the scale of 0.5.
  EXPECT_FLOAT_EQ(LastPlay().volume, 0.4f);

  Frames(29);  // 0.483 s: the coins still ring
  EXPECT_EQ(source->activePlayCount(), 3u);
  Frames(1);  // 0.5 s: both coins are over, the music goes on
  EXPECT_EQ(source->activePlayCount(), 1u);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, MuteSilencesEveryPlayAndUnmuteDoesNotBringBackFinishedOnes) {
  AudioSource* source = MusicSource();
  source->SetVolume(0.5f);
  source->Play();
  source->PlayOneShot(coin);
  const VoiceId musicVoice = rec().Plays()[0].voice;
  const VoiceId coinVoice = rec().Plays()[1].voice;

  source->SetMute(true);
  EXPECT_FLOAT_EQ(rec().Voice(musicVoice)->volume, 0.0f);
  EXPECT_FLOAT_EQ(rec().Voice(coinVoice)->volume, 0.0f);
  source->PlayOneShot(coin);
  EXPECT_FLOAT_EQ(LastPlay().volume, 0.0f) << "a play started while muted is silent too";
  EXPECT_TRUE(source->isPlaying()) << "muting does not stop the music";

  // Longer than the 0.5 s of a coin, so both the one started before the mute and the one started
  // during it have run out.
  Seconds(0.6f);  // every coin ends while muted
  source->SetMute(false);
  EXPECT_EQ(source->activePlayCount(), 1u);
  EXPECT_EQ(rec().ActiveVoiceCount(), 1u);
  EXPECT_FLOAT_EQ(rec().Voice(musicVoice)->volume, 0.5f);
  // The music and two coins, as before the unmute.
  EXPECT_EQ(rec().Plays().size(), 3u) << "unmuting starts nothing";
}

TEST_F(AudioSourceTest, PauseUnPauseAndStopFollowTheFrames) {
  auto* source = GameObject::Create("Countdown")->AddComponent<AudioSource>();
  source->SetClip(Clip("tick", 1.0));
  source->Play();
  const VoiceId voice = LastPlay().voice;
  // Half of the 1 s clip. The 300 paused frames add nothing, so the 29 after UnPause leave it one
  // frame short and the next one ends it.
  Frames(30);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  Frames(300);  // paused plays do not move
  // The position is a sum of frame steps, so it is compared with a small tolerance.
  EXPECT_NEAR(rec().Voice(voice)->position, 0.5, 1e-6);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  Frames(29);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying()) << "a clip that does not loop ends at its length";

  source->Play();
  source->PlayOneShot(coin);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->activePlayCount(), 0u) << "Stop ends the one-shots too";
  source->UnPause();
  EXPECT_FALSE(source->isPlaying()) << "nothing to resume after a stop";
  source->Play();
  EXPECT_NEAR(rec().Voice(LastPlay().voice)->position, 0.0, 1e-9) << "Play starts from the beginning";
}

TEST_F(AudioSourceTest, DisablingOrDestroyingItsObjectStopsEverySound) {
  struct Case {
    const char* name;
    std::function<void(GameObject& parent, GameObject& object, AudioSource& source)> turnOff;
  };
  const Case cases[] = {
      {"object deactivated", [](GameObject&, GameObject& o, AudioSource&) { o.SetActive(false); }},
      {"parent deactivated", [](GameObject& p, GameObject&, AudioSource&) { p.SetActive(false); }},
      {"source disabled", [](GameObject&, GameObject&, AudioSource& s) { s.SetEnabled(false); }},
      {"object destroyed", [](GameObject&, GameObject& o, AudioSource&) { DestroyImmediate(&o); }},
      {"source destroyed", [](GameObject&, GameObject&, AudioSource& s) { DestroyImmediate(&s); }},
  };
  // Each case builds its own parent, object and source, starts a loop and a one-shot, and turns
  // them off in one way.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = GameObject::Create("Screen");
    GameObject* object = GameObject::Create("Sounds", parent);
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(music);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(coin);
    ASSERT_EQ(rec().ActiveVoiceCount(), 2u);
    // Two of the cases destroy the object or the source here, so neither pointer may be used
    // afterwards. The check below asks the backend instead.
    c.turnOff(*parent, *object, *source);
    EXPECT_EQ(rec().ActiveVoiceCount(), 0u);
    // Takes along the object where it still exists, so the next case starts without it.
    DestroyImmediate(parent);
    Frames(1);
  }
}

TEST_F(AudioSourceTest, ASourceThatIsNotRunningPlaysNothingAndSaysSo) {
  AudioSource* source = MusicSource();
  // Disabled before the first Play, so there is no earlier sound to stop: both kinds of play have
  // to be refused when they are asked for.
  source->SetEnabled(false);
  source->Play();
  source->PlayOneShot(coin);
  EXPECT_TRUE(rec().Plays().empty());
  EXPECT_TRUE(Logged("audio source 'SoundManager': Play on a source that is not active and enabled plays nothing"));

  // A clip made outside a shared pointer cannot be kept alive by the backend.
  source->SetEnabled(true);
  const AudioClip loose("loose", 1000, 2, std::vector<std::int16_t>(100, 0));
  // The overload taking a reference needs a clip already owned by a shared pointer, as coin is;
  // this one is a plain local, so nothing is recorded.
  source->PlayOneShot(loose);
  EXPECT_TRUE(rec().Plays().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndCopiesTakeTheSettingsButNotThePlays) {
  GameObject* original = GameObject::Create("Music");
  auto* source = original->AddComponent<AudioSource>();
  source->SetClip(music);
  source->SetLoop(true);
  source->SetVolume(0.25f);
  source->SetMute(true);
  source->Play();

  // Made while the original is playing, so a play carried over would show in the copy's state or
  // as a second entry in the record.
  GameObject* copy = Instantiate(*original);
  auto* copied = copy->GetComponent<AudioSource>();
  // Compares pointers: both sources share one clip, and its samples are not duplicated.
  EXPECT_EQ(copied->clip(), music);
  EXPECT_TRUE(copied->loop());
  EXPECT_FLOAT_EQ(copied->volume(), 0.25f);
  EXPECT_TRUE(copied->mute());
  EXPECT_FALSE(copied->isPlaying());
  EXPECT_EQ(rec().Plays().size(), 1u);
  copied->Play();
  EXPECT_FLOAT_EQ(LastPlay().volume, 0.0f) << "the copy's mute applies to its own plays";

  // A template with playOnAwake plays its clip as each copy comes alive.
  GameObject* prefab = GameObject::CreateTemplate("Ticker");
  auto* ticking = prefab->AddComponent<AudioSource>();
  ticking->SetClip(Clip("tick", 1.0));
  ticking->SetPlayOnAwake(true);
  // The two are the original's play and the copy's; setting playOnAwake on the template has added
  // none.
  EXPECT_EQ(rec().Plays().size(), 2u) << "a template never plays";
  // Instantiating is what starts the clip: there is no call to Play for this source.
  GameObject* ticker = Instantiate(*prefab);
  EXPECT_TRUE(ticker->GetComponent<AudioSource>()->isPlaying());
  EXPECT_EQ(LastPlay().clip, "tick");
  EXPECT_EQ(LastPlay().source, ticker->name());
}

TEST_F(AudioSourceTest, PausedMutedHoldsEveryPlayUntilFocusReturns) {
  AudioSource* source = MusicSource();
  // Replaces the looping music with a clip that ends after 1 s, so time running on during the hold
  // would show as a play lost.
  source->SetClip(Clip("tick", 1.0));
  source->SetLoop(false);
  source->Play();
  source->PlayOneShot(coin);
  Frames(15);  // 0.25 s in
  audio.SetPausedMuted(true);
  EXPECT_TRUE(rec().OutputPaused());
  Frames(600);
  EXPECT_EQ(source->activePlayCount(), 2u) << "nothing runs on while focus is away";
  // isPlaying still answers true although the output is paused: the hold stops the backend as a
  // whole and leaves the source's own state alone.
  EXPECT_TRUE(source->isPlaying()) << "the source's own state is not the hold's";
  source->PlayOneShot(coin);
  Frames(600);
  EXPECT_EQ(source->activePlayCount(), 3u) << "a play started during the hold waits for it to end";

  audio.SetPausedMuted(false);
  // The 1200 held frames count for nothing. After these 15 the first coin has run 0.25 + 0.25 s
  // and ends, while the second, started during the hold, is at 0.25 s.
  Frames(15);  // the first coin reaches its end at 0.5 s of its own time
  EXPECT_EQ(source->activePlayCount(), 2u);
  // The second coin now reaches 0.5 s and ends; the tick is at 0.75 s of its 1 s.
  Frames(15);  // and the second, while the tick goes on
  EXPECT_EQ(source->activePlayCount(), 1u);
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace engine
