/*
 * Drives an AudioSourceCore against a NullAudioBackend and reads the results back as numbers:
 * which plays were started, how loud their voices are, where they stand and whether they have
 * ended. The source starts, pauses and stops plays, the backend keeps a voice for each, and a test
 * moves time on by calling the backend's Update. The backend is declared before its source, so
 * that the source is destroyed first and can still stop its voices. Clips are silent; some begin
 * without samples and are filled later, to check what a source does while it waits.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/sound/AudioSourceCore.h"
#include "platform/sound/null/NullAudioBackend.h"

namespace engine {
namespace {

// A clip of the given length in seconds, silent, at 1000 Hz so lengths are exact.
AudioClipPtr Clip(const std::string& name, double seconds) {
  // Two channels mean two samples a frame: 0.5 s is 500 frames and 1000 samples. The cast drops a
  // fraction of a frame.
  const auto frames = static_cast<std::size_t>(seconds * 1000);
  return std::make_shared<const AudioClip>(name, 1000, 2, std::vector<std::int16_t>(frames * 2, 0));
}

TEST(AudioSourceCore, OneShotsRecordTheirScaleAndVolume) {
  struct Case {
    const char* name;
    float sourceVolume;
    float scale;
    float expectedVolume;
  };
  const Case cases[] = {
      {"full scale", 1.0f, 1.0f, 1.0f},
      {"half of an overlapping pair", 1.0f, 0.5f, 0.5f},
      {"a seventh", 1.0f, 1.0f / 7.0f, 1.0f / 7.0f},
      {"source volume multiplies", 0.5f, 0.5f, 0.25f},
      {"above full is clamped", 1.0f, 2.0f, 1.0f},
      {"negative is silence", 1.0f, -1.0f, 0.0f},
  };
  // The volume heard is the source's volume times the scale, kept within 0 to 1, while the scale
  // is recorded as it was passed: a scale of 2 is recorded as 2 and heard at 1, and -1 is recorded
  // as -1 and heard at 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new backend for each case keeps its record at exactly one play.
    NullAudioBackend backend;
    AudioSourceCore source(backend, "SoundManager");
    source.SetVolume(c.sourceVolume);
    source.PlayOneShot(Clip("hitCoin", 0.5), c.scale);
    ASSERT_EQ(backend.Plays().size(), 1u);
    const NullPlay& play = backend.Plays()[0];
    EXPECT_EQ(play.clip, "hitCoin");
    EXPECT_EQ(play.source, "SoundManager");
    EXPECT_TRUE(play.oneShot);
    EXPECT_FLOAT_EQ(play.volumeScale, c.scale);
    EXPECT_FLOAT_EQ(play.volume, c.expectedVolume);
  }
}

TEST(AudioSourceCore, OneShotsOverlapTheOwnClipAndEachOther) {
  NullAudioBackend backend;
  AudioSourceCore source(backend, "SoundManager");
  source.SetClip(Clip("background", 10.0));
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(Clip("hitCoin", 0.5), 1.0f);
  source.PlayOneShot(Clip("hitCoin", 0.5), 0.5f);
  // Three voices: the looping clip and two one-shots of the same name, neither of which replaces
  // the other.
  EXPECT_EQ(source.ActivePlayCount(), 3u);
  EXPECT_TRUE(source.IsPlaying());

  backend.Update(0.6);  // the one-shots end, the music goes on
  EXPECT_EQ(source.ActivePlayCount(), 1u);
  EXPECT_TRUE(source.IsPlaying());
}

TEST(AudioSourceCore, MuteSilencesPlaysSoundingNowAndLaterWithoutStoppingThem) {
  NullAudioBackend backend;
  AudioSourceCore source(backend, "SoundManager");
  source.SetClip(Clip("background", 10.0));
  source.SetLoop(true);
  source.SetVolume(0.8f);
  source.Play();
  source.PlayOneShot(Clip("throwKnife", 1.0), 0.5f);
  // Plays are recorded in the order they were started, so 0 is the music and 1 the knife.
  const VoiceId music = backend.Plays()[0].voice;
  const VoiceId knife = backend.Plays()[1].voice;

  source.SetMute(true);
  EXPECT_FLOAT_EQ(backend.Voice(music)->volume, 0.0f);
  EXPECT_FLOAT_EQ(backend.Voice(knife)->volume, 0.0f);
  EXPECT_TRUE(source.IsPlaying()) << "a muted loop keeps running";
  source.PlayOneShot(Clip("hitTarget", 1.0), 1.0f);
  EXPECT_FLOAT_EQ(backend.Plays().back().volume, 0.0f);
  // The mute acts on the resulting volume only. The scale is recorded unchanged, so unmuting can
  // work the volume out again.
  EXPECT_FLOAT_EQ(backend.Plays().back().volumeScale, 1.0f);

  backend.Update(0.25);
  source.SetMute(false);
  EXPECT_FLOAT_EQ(backend.Voice(music)->volume, 0.8f);
  // 0.8 of the source times the one-shot's own scale of 0.5.
  EXPECT_FLOAT_EQ(backend.Voice(knife)->volume, 0.4f);
  EXPECT_DOUBLE_EQ(backend.Voice(music)->position, 0.25) << "heard again where it has got to";
}

TEST(AudioSourceCore, PauseResumeStopAndPlayAgain) {
  NullAudioBackend backend;
  AudioSourceCore source(backend, "music");
  source.SetClip(Clip("background", 4.0));
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(Clip("button", 1.0), 1.0f);
  const VoiceId first = backend.Plays()[0].voice;
  const VoiceId click = backend.Plays()[1].voice;
  backend.Update(1.5);  // the click (1 s) has ended, the loop is at 1.5 s

  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.IsPaused());
  // Long enough for the 4 s loop to go round more than twice, had the pause not held it.
  backend.Update(10.0);
  EXPECT_DOUBLE_EQ(backend.Voice(first)->position, 1.5) << "a paused play does not move";

  source.Resume();
  EXPECT_TRUE(source.IsPlaying());
  backend.Update(3.0);
  // 1.5 + 3.0 is 4.5 s, which in a 4 s clip is 0.5 s into the second round.
  EXPECT_DOUBLE_EQ(backend.Voice(first)->position, 0.5) << "a loop wraps";
  EXPECT_FALSE(backend.IsVoiceActive(click));

  source.Play();  // starts over from the beginning on a new voice
  EXPECT_FALSE(backend.IsVoiceActive(first));
  const VoiceId second = backend.Plays().back().voice;
  EXPECT_DOUBLE_EQ(backend.Voice(second)->position, 0.0);

  source.PlayOneShot(Clip("button", 1.0), 1.0f);
  // One Stop ends both the restarted loop and the new click, so neither the source nor the backend
  // has a voice left.
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.ActivePlayCount(), 0u);
  EXPECT_EQ(backend.ActiveVoiceCount(), 0u);
  source.Resume();  // nothing left to resume
  EXPECT_EQ(backend.ActiveVoiceCount(), 0u);
}

TEST(AudioSourceCore, AHoldStopsWhatSoundsAndLeavesTheGamesOwnPausesAsTheGameLeftThem) {
  struct Case {
    const char* name;
    bool pausedBefore;  // the game paused the music before the hold
    bool pauseDuring;   // ... or during it
    bool resumeDuring;  // the game resumed it during the hold (the pause's music switch)
    double heldAt;      // where the music stands after 2 s of hold
    double after;       // ... and 1 s after the release
  };
  const Case cases[] = {
      {"held, then going on", false, false, false, 1.0, 2.0},
      {"paused by the game during the hold: stays paused", false, true, false, 1.0, 1.0},
      // It was not playing when the hold came, so it is the game's to start, as a new play.
      {"paused before, resumed during the hold: sounds at once", true, false, true, 3.0, 4.0},
      {"paused before and left so: stays paused", true, false, false, 1.0, 1.0},
  };
  // The music is at 1 s when the hold comes. Held throughout, it is still at 1 after 2 s and at 2
  // one second after the release. Paused before and resumed during the hold, it runs through those
  // 2 s to 3 and then to 4. The release starts only what the hold itself stopped, so a pause made
  // by the game, before or during it, outlasts it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NullAudioBackend backend;
    AudioSourceCore music(backend, "music");
    music.SetClip(Clip("background", 10.0));
    music.SetLoop(true);
    music.Play();
    const VoiceId voice = backend.Plays().back().voice;
    backend.Update(1.0);
    if (c.pausedBefore) music.Pause();
    music.Hold(true);
    if (c.pauseDuring) music.Pause();
    if (c.resumeDuring) music.Resume();
    backend.Update(2.0);
    EXPECT_DOUBLE_EQ(backend.Voice(voice)->position, c.heldAt);
    // The hold covers the source's own clip; a one-shot started meanwhile gets a voice that is not
    // paused.
    music.PlayOneShot(Clip("button", 0.1));
    EXPECT_FALSE(backend.Voice(backend.Plays().back().voice)->paused) << "a click during the hold sounds";
    music.Hold(false);
    backend.Update(1.0);
    EXPECT_DOUBLE_EQ(backend.Voice(voice)->position, c.after);
  }
}

TEST(AudioSourceCore, OwnClipWithoutLoopEndsAtItsLength) {
  NullAudioBackend backend;
  AudioSourceCore source(backend, "countDown");
  source.SetClip(Clip("tick", 1.0));
  source.Play();
  // One millisecond short of the end the clip still plays; the next step lands on its length and
  // ends it.
  backend.Update(0.999);
  EXPECT_TRUE(source.IsPlaying());
  backend.Update(0.001);
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSourceCore, PlayWithoutClipWarnsAndPlaysNothing) {
  std::vector<std::string> lines;
  SetStderrLogging(false);
  // The sink writes to a local vector, so it is removed before the assertions below: an ASSERT
  // that fails returns at once and would leave it pointing at a dead object.
  const int sink = AddLogSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  {
    NullAudioBackend backend;
    AudioSourceCore source(backend, "click");
    source.Play();
    // A null clip is warned about as well, which makes the second of the two lines expected.
    source.PlayOneShot(nullptr, 1.0f);
    EXPECT_TRUE(backend.Plays().empty());
    EXPECT_FALSE(source.IsPlaying());
  }
  RemoveLogSink(sink);
  SetStderrLogging(true);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "audio source 'click': Play without a clip");
}

TEST(AudioSourceCore, DestroyingTheSourceStopsItsPlays) {
  NullAudioBackend backend;
  {
    // The inner block ends the source while the backend lives on to be asked what still sounds.
    AudioSourceCore source(backend, "SoundManager");
    source.SetClip(Clip("background", 10.0));
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(Clip("hitCoin", 0.5));
    EXPECT_EQ(backend.ActiveVoiceCount(), 2u);
  }
  EXPECT_EQ(backend.ActiveVoiceCount(), 0u);
}

// A clip still being rendered in the background, and the samples it gets when done.
std::shared_ptr<AudioClip> PendingClip(const std::string& name) { return AudioClip::Pending(name); }
void Finish(AudioClip& clip, double seconds) {
  const auto frames = static_cast<std::size_t>(seconds * 1000);
  // The samples go into the clip object the source already holds, so the source needs no new
  // SetClip. The temporary takes the clip's own name.
  clip.Fill(AudioClip(clip.Name(), 1000, 2, std::vector<std::int16_t>(frames * 2, 0)));
}

TEST(AudioSourceCore, AClipNotReadyYetStartsWhenReadyAsTheSourceWasLeft) {
  struct Case {
    const char* name;
    void (*between)(AudioSourceCore&);  // what the game did while the clip was rendering
    bool starts;
    bool paused;
  };
  const Case cases[] = {
      {"played: starts when ready", [](AudioSourceCore&) {}, true, false},
      {"stopped meanwhile: stays silent", [](AudioSourceCore& s) { s.Stop(); }, false, false},
      {"paused meanwhile: starts paused", [](AudioSourceCore& s) { s.Pause(); }, true, true},
      {"paused and resumed: starts sounding",
       [](AudioSourceCore& s) {
         s.Pause();
         s.Resume();
       },
       true, false},
  };
  // Play on a clip without samples leaves the source waiting. Stop ends the wait, while Pause and
  // Resume only decide whether the play starts paused or sounding once StartIfWaiting finds the
  // clip ready.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NullAudioBackend backend;
    AudioSourceCore source(backend, "AudioSourcesScript");
    const auto music = PendingClip("background");
    source.SetClip(music);
    source.SetLoop(true);
    source.Play();
    EXPECT_TRUE(backend.Plays().empty()) << "nothing to play yet";
    EXPECT_FALSE(source.IsPlaying());
    c.between(source);
    // Asked too early, this starts nothing and must not use up the wait either, or the call after
    // Finish would have nothing to start.
    source.StartIfWaiting();
    EXPECT_TRUE(backend.Plays().empty()) << "still not ready";

    Finish(*music, 10.0);
    source.StartIfWaiting();
    ASSERT_EQ(backend.Plays().size(), c.starts ? 1u : 0u);
    // A stopped source has no play to look at.
    if (!c.starts) continue;
    EXPECT_TRUE(backend.Plays()[0].loop);
    EXPECT_EQ(source.IsPaused(), c.paused);
    EXPECT_EQ(source.IsPlaying(), !c.paused);
    source.StartIfWaiting();
    EXPECT_EQ(backend.Plays().size(), 1u) << "started once";
  }
}

TEST(AudioSourceCore, AOneShotOfAClipNotReadyYetIsNotPlayedLater) {
  NullAudioBackend backend;
  AudioSourceCore source(backend, "SoundManager");
  const auto click = PendingClip("button");
  source.PlayOneShot(click);
  Finish(*click, 0.1);
  // Only the source's own clip is waited for. A one-shot of a clip that is not ready is dropped,
  // as a click heard late would no longer match what caused it.
  source.StartIfWaiting();
  EXPECT_TRUE(backend.Plays().empty());
  source.PlayOneShot(click);
  EXPECT_EQ(backend.Plays().size(), 1u) << "ready now";
}

}  // namespace
}  // namespace engine
