// Runs under SDL's dummy audio driver (set for every test program), which opens without any
// sound hardware; nothing is heard.

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/base/Log.h"
#include "platform/sound/AudioSourceCore.h"
#include "platform/sound/sdl/SdlAudioBackend.h"
#include "platform/sound/synth/OggVorbisFile.h"

namespace engine {
namespace {

AudioClipPtr Clip(const std::string& name, int sampleRate, int channels, double seconds) {
  const auto frames = static_cast<std::size_t>(seconds * sampleRate);
  return std::make_shared<const AudioClip>(name, sampleRate, channels,
                                           std::vector<std::int16_t>(frames * static_cast<std::size_t>(channels), 0));
}

class LogCapture {
 public:
  LogCapture() {
    SetStderrLogging(false);
    id_ = AddLogSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
  }
  ~LogCapture() {
    RemoveLogSink(id_);
    SetStderrLogging(true);
  }
  std::vector<std::string> warnings;

 private:
  int id_;
};

TEST(SdlAudioBackend, VolumesAndMuteReachTheMixerChannels) {
  SdlAudioBackend backend;
  if (!backend.HasDevice()) GTEST_SKIP() << "SDL could not open even the dummy audio driver here";
  AudioSourceCore source(backend, "SoundManager");
  source.SetClip(Clip("background", SdlAudioBackend::kSampleRate, 2, 2.0));
  source.SetLoop(true);
  source.Play();
  // A mono clip at another rate is converted for the device.
  source.PlayOneShot(Clip("hitCoin", 22050, 1, 2.0), 0.5f);
  ASSERT_EQ(source.ActivePlayCount(), 2u);
  EXPECT_EQ(Mix_Playing(-1), 2);

  source.SetMute(true);
  EXPECT_TRUE(source.IsPlaying());
  // A fresh backend plays on the first free channels.
  EXPECT_EQ(Mix_Volume(0, -1), 0);
  EXPECT_EQ(Mix_Volume(1, -1), 0);
  source.SetMute(false);
  source.SetVolume(0.5f);
  EXPECT_EQ(Mix_Volume(0, -1), 64);
  EXPECT_EQ(Mix_Volume(1, -1), 32);

  source.Pause();
  EXPECT_EQ(Mix_Paused(-1), 2);
  source.Resume();
  EXPECT_EQ(Mix_Paused(-1), 0);
  source.Stop();
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(source.ActivePlayCount(), 0u);
}

TEST(SdlAudioBackend, OwnVoiceVolumeFollowsTheSource) {
  SdlAudioBackend backend;
  if (!backend.HasDevice()) GTEST_SKIP() << "SDL could not open even the dummy audio driver here";
  const VoiceId voice =
      backend.StartVoice(Clip("music", SdlAudioBackend::kSampleRate, 2, 2.0), {"music", 0.5f, 1.0f, true, false});
  EXPECT_EQ(backend.ChannelVolumeOf(voice), 64);
  backend.SetVoiceVolume(voice, 0.0f);
  EXPECT_EQ(backend.ChannelVolumeOf(voice), 0);
  backend.StopVoice(voice);
  EXPECT_FALSE(backend.IsVoiceActive(voice));
  EXPECT_EQ(backend.ChannelVolumeOf(voice), -1);
}

TEST(SdlAudioBackend, TheOutputHoldKeepsTheGamesOwnPausesAndStartsNothingAudible) {
  SdlAudioBackend backend;
  if (!backend.HasDevice()) GTEST_SKIP() << "SDL could not open even the dummy audio driver here";
  // SDL_mixer stamps a pause with SDL's tick count, and a stamp of 0 reads as not paused: the
  // backend must not hand out a device while the count still reads 0.
  ASSERT_GT(SDL_GetTicks(), 0u);
  AudioSourceCore music(backend, "music"), effects(backend, "effects");
  music.SetClip(Clip("background", SdlAudioBackend::kSampleRate, 2, 2.0));
  music.SetLoop(true);
  music.Play();
  effects.PlayOneShot(Clip("hitCoin", SdlAudioBackend::kSampleRate, 2, 2.0));
  music.Pause();  // the game paused the music before focus went

  backend.SetOutputPaused(true);
  EXPECT_EQ(Mix_Paused(-1), 2);
  effects.PlayOneShot(Clip("button", SdlAudioBackend::kSampleRate, 2, 2.0), 0.5f);
  EXPECT_EQ(Mix_Paused(-1), 3) << "a play started during the hold waits";
  EXPECT_EQ(Mix_Volume(2, -1), 64) << "with its own volume for when it is heard";
  effects.Pause();
  effects.Resume();  // pause and resume during the hold: still held
  EXPECT_EQ(Mix_Paused(-1), 3);

  backend.SetOutputPaused(false);
  EXPECT_EQ(Mix_Paused(-1), 1) << "only the music, which the game paused itself, stays paused";
  EXPECT_TRUE(music.IsPaused());
  music.Resume();
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_EQ(Mix_Playing(-1), 3);
}

#ifdef ZUZOD_STREAM_MUSIC
TEST(SdlAudioBackend, AStreamedClipPlaysOnTheMusicStreamAsItsVoiceAsks) {
  SdlAudioBackend backend;
  if (!backend.HasDevice()) GTEST_SKIP() << "SDL could not open even the dummy audio driver here";
  const std::string file = std::string(ZUZOD_TEST_BINARY_DIR) + "/streamed-" + std::to_string(::getpid()) + ".ogg";
  std::vector<std::int16_t> tone(2 * 22050);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>((i / 2) % 100 * 200);
  std::string error;
  ASSERT_TRUE(synth::WriteOggVorbis(file, tone, SdlAudioBackend::kSampleRate, 2, 0.4f, error)) << error;
  const auto clip = std::make_shared<const AudioClip>(
      AudioClip::Streamed("background", SdlAudioBackend::kSampleRate, 2, tone.size() / 2, file));

  AudioSourceCore music(backend, "music");
  music.SetClip(clip);
  music.SetLoop(true);
  music.Play();
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_EQ(Mix_Playing(-1), 0) << "no mixing channel holds it";
  music.SetMute(true);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  music.SetMute(false);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);

  // The output hold pauses it and gives it back, and a pause of the game's own outlasts a hold.
  backend.SetOutputPaused(true);
  EXPECT_TRUE(Mix_PausedMusic());
  backend.SetOutputPaused(false);
  EXPECT_FALSE(Mix_PausedMusic());
  music.Pause();
  backend.SetOutputPaused(true);
  backend.SetOutputPaused(false);
  EXPECT_TRUE(Mix_PausedMusic());
  EXPECT_TRUE(music.IsPaused());
  music.Resume();
  EXPECT_FALSE(Mix_PausedMusic());
  music.Stop();
  EXPECT_FALSE(Mix_PlayingMusic());
  EXPECT_FALSE(music.IsPlaying());

  // A file that went missing is one warning and no voice.
  LogCapture log;
  const auto gone = std::make_shared<const AudioClip>(
      AudioClip::Streamed("other", SdlAudioBackend::kSampleRate, 2, 10, file + ".missing"));
  EXPECT_EQ(backend.StartVoice(gone, {"music", 1.0f, 1.0f, true, false}), kNoVoice);
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_NE(log.warnings[0].find("other"), std::string::npos) << log.warnings[0];
  std::remove(file.c_str());
}
#endif

TEST(SdlAudioBackend, AClipStillBeingRenderedStartsNoChannel) {
  SdlAudioBackend backend;
  if (!backend.HasDevice()) GTEST_SKIP() << "SDL could not open even the dummy audio driver here";
  const auto pending = AudioClip::Pending("background");
  EXPECT_EQ(backend.StartVoice(pending, {"music", 1.0f, 1.0f, true, false}), kNoVoice);
  EXPECT_EQ(Mix_Playing(-1), 0);
  pending->Fill(AudioClip("background", SdlAudioBackend::kSampleRate, 2, std::vector<std::int16_t>(2 * 4410, 0)));
  EXPECT_NE(backend.StartVoice(pending, {"music", 1.0f, 1.0f, true, false}), kNoVoice);
  EXPECT_EQ(Mix_Playing(-1), 1);
}

// Run in a child process, since the device it leaves open stays open for the process.
TEST(SdlAudioBackend, LeftToTheProcessExitItStopsEveryVoiceAndLeavesTheDeviceOpen) {
  EXPECT_EXIT(
      {
        int failed = 0;
        {
          SdlAudioBackend backend;
          AudioSourceCore source(backend, "SoundManager");
          source.SetClip(Clip("background", SdlAudioBackend::kSampleRate, 2, 2.0));
          source.SetLoop(true);
          source.Play();
          source.PlayOneShot(Clip("hitCoin", SdlAudioBackend::kSampleRate, 2, 1.0));
          if (!backend.HasDevice() || Mix_Playing(-1) != 2) failed = 1;
          backend.LeaveToProcessExit();
          if (Mix_Playing(-1) != 0) failed = 2;
          if (source.IsPlaying() || source.ActivePlayCount() != 0) failed = 3;
        }
        // Closing would have waited on SDL's audio thread; the device is still open instead.
        if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) failed = 4;
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0) failed = 5;
        std::fflush(stdout);
        std::_Exit(failed);
      },
      ::testing::ExitedWithCode(0), "");
}

// Plays a little on a backend that has no device and checks it behaved as a silent one.
void ExpectSilentFallback(SdlAudioBackend& backend, const LogCapture& log) {
  EXPECT_FALSE(backend.HasDevice());
  AudioSourceCore source(backend, "SoundManager");
  source.SetClip(Clip("background", SdlAudioBackend::kSampleRate, 2, 1.0));
  source.Play();
  for (int i = 0; i < 5; ++i) source.PlayOneShot(Clip("hitCoin", SdlAudioBackend::kSampleRate, 2, 0.5));
  EXPECT_TRUE(source.IsPlaying()) << "silent voices still run on the frame time";
  backend.Update(1.0);
  EXPECT_FALSE(source.IsPlaying());
  ASSERT_EQ(log.warnings.size(), 1u) << "said once, not once per play";
  EXPECT_NE(log.warnings[0].find("no output device"), std::string::npos) << log.warnings[0];
}

// Everything written to standard error (the file descriptor, as C libraries write) while it lives.
class StderrCapture {
 public:
  StderrCapture() : file_(std::tmpfile()) {
    std::fflush(stderr);
    saved_ = dup(2);
    dup2(fileno(file_), 2);
  }
  ~StderrCapture() {
    Stop();
    std::fclose(file_);
  }
  std::string Stop() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, 2);
      close(saved_);
      saved_ = -1;
    }
    std::string text;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
  }

 private:
  std::FILE* file_;
  int saved_ = -1;
};

TEST(SdlAudioBackend, ALSAsOwnErrorLinesStayQuietAndOurWarningIsOneWholeLine) {
  const std::string driver = SDL_getenv("SDL_AUDIODRIVER") ? SDL_getenv("SDL_AUDIODRIVER") : "";
  SDL_setenv("SDL_AUDIODRIVER", "alsa", 1);
  StderrCapture capture;
  bool opened = false;
  {
    SdlAudioBackend backend;
    opened = backend.HasDevice();
  }
  const std::string text = capture.Stop();
  SDL_setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
  if (opened) return;  // a machine with a sound card has nothing to warn about
  const std::string start = "warning: audio: no output device (";
  ASSERT_EQ(text.rfind(start, 0), 0u) << text;
  EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line, ended: " << text;
}

TEST(SdlAudioBackend, WithoutADeviceItRunsSilentlyAndSaysSoOnce) {
  {
    SCOPED_TRACE("no audio driver");
    const std::string driver = SDL_getenv("SDL_AUDIODRIVER") ? SDL_getenv("SDL_AUDIODRIVER") : "";
    SDL_setenv("SDL_AUDIODRIVER", "zuzod-no-such-driver", 1);
    LogCapture log;
    SdlAudioBackend backend;
    SDL_setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    ExpectSilentFallback(backend, log);
  }
  {
    SCOPED_TRACE("device held by another backend");
    SdlAudioBackend first;
    LogCapture log;
    SdlAudioBackend second;
    ExpectSilentFallback(second, log);
  }
}

}  // namespace
}  // namespace engine
