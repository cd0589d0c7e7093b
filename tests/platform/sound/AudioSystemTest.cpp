// The audio system: backend choice and its fallback, play listeners, sources outliving it, and
// the cache of rendered sounds.

#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/sound/AudioSource.h"
#include "platform/sound/AudioSystem.h"
#include "platform/sound/null/NullAudioBackend.h"
#include "platform/sound/synth/Recipe.h"
#include "platform/sound/synth/OggVorbisFile.h"
#include "platform/sound/synth/SoundLibrary.h"
#include "platform/sound/synth/Synth.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// At 1000 frames a second, a clip's frame count is its length in milliseconds: 0.5 seconds gives
// 500 stereo frames, or 1000 zero samples. The tests care how long a clip lasts, not what it
// sounds like.
AudioClipPtr Clip(const std::string& name, double seconds) {
  const auto frames = static_cast<std::size_t>(seconds * 1000);
  return std::make_shared<const AudioClip>(name, 1000, 2, std::vector<std::int16_t>(frames * 2, 0));
}

AudioSystemOptions DeviceWithoutSounds() { return {.output = AudioOutput::Device, .soundsFolder = {}}; }

// The cases that choose a driver build their AudioSystem inside the body passed to
// WithAudioDriver, so the driver name is in place when the backend opens and the system is
// destroyed before the old name returns. An ASSERT or GTEST_SKIP in the body returns from the
// lambda alone, so the restore after it still runs.
class AudioSystemTest : public testing_support::EngineFixture {
 protected:
  // Runs `body` with SDL_AUDIODRIVER set to `driver`, restoring it afterwards.
  template <class F>
  void WithAudioDriver(const char* driver, F&& body) {
    const char* old = SDL_getenv("SDL_AUDIODRIVER");
    // Copied before SDL_setenv, because changing the variable can invalidate the pointer
    // SDL_getenv returned.
    const std::string saved = old ? old : "";
    SDL_setenv("SDL_AUDIODRIVER", driver, 1);
    body();
    SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  }
};

// The five plays make the "once" meaningful: a warning given per play would leave more than one
// line in the log. The log is read after the body, so it also covers the system's destruction.
TEST_F(AudioSystemTest, WithoutAnOutputDeviceItRunsSilentAndSaysSoOnce) {
  WithAudioDriver("zuzod-no-such-driver", [&] {
    AudioSystem audio(DeviceWithoutSounds());
    EXPECT_FALSE(audio.HasDevice());
    ASSERT_NE(audio.recording(), nullptr) << "a recording backend stands in";
    auto* source = GameObject::Create("SoundManager")->AddComponent<AudioSource>();
    for (int i = 0; i < 5; ++i) source->PlayOneShot(Clip("hitCoin", 0.5));
    EXPECT_EQ(source->activePlayCount(), 5u);
    Seconds(0.5f);
    EXPECT_EQ(source->activePlayCount(), 0u) << "silent plays still end with the frames";
  });
  ASSERT_EQ(logs.size(), 1u);
  // rfind with position 0 can match only at the start, which makes it a prefix test. The reason
  // between the parentheses is left unchecked, as its wording comes from outside this test.
  EXPECT_EQ(logs[0].rfind("audio: no output device (", 0), 0u) << logs[0];
  EXPECT_NE(logs[0].find("); running silent"), std::string::npos) << logs[0];
}

TEST_F(AudioSystemTest, DeviceOutputOpensUnderTheDummyDriver) {
  WithAudioDriver("dummy", [&] {
    AudioSystem audio(DeviceWithoutSounds());
    if (!audio.HasDevice()) GTEST_SKIP() << "SDL could not open even the dummy audio driver here";
    EXPECT_EQ(audio.recording(), nullptr);
    std::vector<PlayRecord> heard;
    audio.AddPlayListener([&](const PlayRecord& play) { heard.push_back(play); });
    auto* source = GameObject::Create("SoundManager")->AddComponent<AudioSource>();
    source->PlayOneShot(Clip("button", 0.2), 0.5f);
    ASSERT_EQ(heard.size(), 1u) << "listeners hear device plays too";
    // A real voice id shows that the device backend accepted the play, and did not merely report
    // it to the listeners.
    EXPECT_NE(heard[0].voice, kNoVoice);
    EXPECT_EQ(source->activePlayCount(), 1u);
    audio.SetPausedMuted(true);
    EXPECT_EQ(source->activePlayCount(), 1u) << "held, not stopped";
    audio.SetPausedMuted(false);
  });
  EXPECT_TRUE(logs.empty());
}

TEST_F(AudioSystemTest, SoundsPlayingWhenGameTimeIsHeldWaitForItsRelease) {
  AudioSystem audio({.output = AudioOutput::Recording, .soundsFolder = {}});
  auto* source = GameObject::Create("SoundManager")->AddComponent<AudioSource>();
  source->PlayOneShot(Clip("hitTarget", 0.5));
  Seconds(0.25f);
  eng().HoldGameTime();
  Seconds(0.5f);
  source->PlayOneShot(Clip("button", 0.5));  // a click on the pause overlay
  Seconds(0.6f);
  EXPECT_EQ(source->activePlayCount(), 1u) << "the click was heard to its end; the hit waits half way";
  eng().ReleaseGameTime();
  Seconds(0.3f);
  EXPECT_EQ(source->activePlayCount(), 0u) << "and played out after the release";
}

TEST_F(AudioSystemTest, PlayListenersHearEveryPlayUntilRemoved) {
  AudioSystem audio({.output = AudioOutput::Recording, .soundsFolder = {}});
  std::vector<std::string> lines;
  const int id = audio.AddPlayListener([&](const PlayRecord& p) {
    // The source reports under its GameObject's name. std::to_string writes six decimals, hence
    // 1.000000 and 0.500000 in the expected lines.
    lines.push_back(p.source + " " + p.clip + (p.oneShot ? " once x" : " own x") + std::to_string(p.volumeScale) +
                    (p.loop ? " loop" : ""));
  });
  auto* source = GameObject::Create("SoundManager")->AddComponent<AudioSource>();
  source->SetClip(Clip("background", 4.0));
  source->SetLoop(true);
  source->Play();
  source->PlayOneShot(Clip("hitCoin", 0.5), 0.5f);
  audio.RemovePlayListener(id);
  source->PlayOneShot(Clip("hitCoin", 0.5));
  EXPECT_EQ(lines, (std::vector<std::string>{"SoundManager background own x1.000000 loop",
                                             "SoundManager hitCoin once x0.500000"}));
  // The third play came after the listener was removed: the backend recorded it, but no third line
  // was added.
  EXPECT_EQ(audio.recording()->Plays().size(), 3u);
}

TEST_F(AudioSystemTest, OneAtATimeAndSourcesOutliveIt) {
  // Created before any audio system exists and kept through two of them, so the source has to find
  // the current system at each Play and cope with there being none.
  auto* source = GameObject::Create("SoundManager")->AddComponent<AudioSource>();
  source->SetClip(Clip("background", 4.0));
  source->SetLoop(true);
  source->Play();
  EXPECT_FALSE(source->isPlaying()) << "without an audio system nothing plays";
  {
    AudioSystem audio({.output = AudioOutput::Recording, .soundsFolder = {}});
    EXPECT_EQ(AudioSystem::Current(), &audio);
    // The refused second system must leave the first one working, which the Play that follows
    // checks.
    EXPECT_THROW(AudioSystem({.output = AudioOutput::Recording, .soundsFolder = {}}), std::logic_error);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
  }
  EXPECT_EQ(AudioSystem::Current(), nullptr);
  EXPECT_FALSE(source->isPlaying());
  Frames(2);  // the frame hook is gone with the system

  AudioSystem next({.output = AudioOutput::Recording, .soundsFolder = {}});
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // A count of one shows that the new system starts with its own empty record and that the old
  // source now plays through it.
  EXPECT_EQ(next.recording()->Plays().size(), 1u);
  EXPECT_THROW(next.Clip("hitCoin"), std::out_of_range) << "no sounds were loaded";
}

// Gives each test two small recipes and a path for the cache. The cache folder itself is not
// created here, so a test that finds entries in it also shows that the library made it. Rendering
// has to be repeatable, noise included, because the tests compare separate renders sample by
// sample.
class SoundCache : public ::testing::Test {
 protected:
  SoundCache() {
    // Clears what an interrupted earlier run may have left; an old cache entry would spoil the
    // entry counts.
    fs::remove_all(root);
    fs::create_directories(recipes);
    Write("blip", R"({"layers": [{"wave": "sine", "freq": 880, "length": 0.05}]})");
    Write("thud", R"({"seed": 3, "layers": [{"wave": "noise", "length": 0.04,
                       "filter": {"type": "lowpass", "cutoff": 500}}]})");
  }
  ~SoundCache() override { fs::remove_all(root); }

  // The temporary stream closes at the end of the statement, so the recipe is fully on disk before
  // a load reads it.
  void Write(const std::string& name, const std::string& json) { std::ofstream(recipes / (name + ".json")) << json; }
  // A missing folder counts as empty, since directory_iterator would throw on it. Sorting matters
  // because directory order is unspecified, and the tests rely on blip's entry coming before
  // thud's.
  std::vector<fs::path> Cached() const {
    std::vector<fs::path> files;
    if (fs::exists(cache))
      for (const auto& e : fs::directory_iterator(cache)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }
  // The reference the tests compare against: rendered straight from the recipe, with no library or
  // cache involved.
  static std::vector<std::int16_t> Fresh(const fs::path& recipe) {
    return synth::ToClip(synth::Render(synth::LoadRecipe(recipe)))->Samples();
  }

  // One folder per test: ctest runs them side by side.
  const fs::path root = fs::path(ZUZOD_TEST_BINARY_DIR) /
                        ("sound-cache-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  // Built from root, as is cache below, so root must stay declared first: members are initialised
  // in declaration order.
  const fs::path recipes = root / "sounds";
  const fs::path cache = root / "cache";
};

TEST_F(SoundCache, RendersOnceThenReadsWhatItStoredAndNeverAStaleSound) {
  const auto first = synth::SoundLibrary::Load(recipes, cache);
  ASSERT_EQ(Cached().size(), 2u);
  EXPECT_EQ(first.Find("blip")->Samples(), Fresh(recipes / "blip.json"));

  // What the cache holds is what a second load plays: put blip's entry in thud's place.
  const fs::path blipEntry = Cached()[0], thudEntry = Cached()[1];
  ASSERT_EQ(blipEntry.filename().string().rfind("blip-", 0), 0u);
  const auto blipSamples = first.Find("blip")->Samples();
  const auto thudSamples = first.Find("thud")->Samples();
  // If the two sounds were equal, swapping their entries would prove nothing.
  ASSERT_NE(blipSamples, thudSamples);
  fs::copy_file(blipEntry, thudEntry, fs::copy_options::overwrite_existing);
  EXPECT_EQ(synth::SoundLibrary::Load(recipes, cache).Find("thud")->Samples(), blipSamples)
      << "read from the cache, not rendered";

  // A damaged entry, a cut-off one and a changed recipe all render afresh.
  {
    // Opening for both in and out keeps the existing contents; out alone would truncate the file.
    // Only one byte in the middle changes, so the size stays right and the damage has to be
    // noticed from the contents.
    std::fstream f(thudEntry, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(fs::file_size(thudEntry) / 2));
    f.put('\x55');
  }
  fs::resize_file(blipEntry, 100);
  const auto third = synth::SoundLibrary::Load(recipes, cache);
  EXPECT_EQ(third.Find("thud")->Samples(), thudSamples);
  EXPECT_EQ(third.Find("blip")->Samples(), blipSamples);
  Write("blip", R"({"layers": [{"wave": "sine", "freq": 440, "length": 0.05}]})");
  EXPECT_EQ(synth::SoundLibrary::Load(recipes, cache).Find("blip")->Samples(), Fresh(recipes / "blip.json"));
  // Three entries: thud's, blip's at 880 and blip's at 440. A changed recipe gets an entry of its
  // own instead of overwriting the old one.
  EXPECT_EQ(Cached().size(), 3u) << "the old render of blip is kept beside the new one";
}

TEST_F(SoundCache, AnUnusableCacheFolderOnlyMeansRenderingEveryTime) {
  // A regular file stands where the cache's parent folder should be, so the folder cannot be
  // created, whatever rights the test runs with.
  std::ofstream(root / "not-a-folder") << "x";
  const auto library = synth::SoundLibrary::Load(recipes, root / "not-a-folder" / "cache");
  EXPECT_EQ(library.Find("thud")->Samples(), Fresh(recipes / "thud.json"));
}

TEST_F(SoundCache, LoadedInTheBackgroundTheClipsAreNamedAtOnceAndFilledWithWhatLoadGives) {
  // Loaded without a cache folder, so it leaves the cache empty for the check below and serves as
  // the reference for the background result.
  const auto whole = synth::SoundLibrary::Load(recipes);
  auto library = synth::SoundLibrary::Read(recipes, cache);
  const AudioClipPtr blip = library.Find("blip");
  ASSERT_TRUE(blip && library.Find("thud"));
  EXPECT_EQ(blip->Name(), "blip");
  EXPECT_FALSE(blip->Ready());
  EXPECT_EQ(library.AdoptFinished(), 0u) << "nothing renders before it is asked to";
  EXPECT_TRUE(Cached().empty());
  // Rendering starts here, but a clip is filled through AdoptFinished, so the loop has to keep
  // calling it rather than just wait for Loading to turn false.
  library.StartRendering();
  while (library.Loading()) library.AdoptFinished();
  EXPECT_TRUE(blip->Ready());
  EXPECT_EQ(library.Find("blip"), blip) << "the clip handed out is the one filled";
  EXPECT_EQ(blip->Samples(), whole.Find("blip")->Samples());
  EXPECT_EQ(library.Find("thud")->Samples(), whole.Find("thud")->Samples());
  EXPECT_EQ(library.AdoptFinished(), 0u);
}

// The negative length is the fault. The two good recipes of the fixture are present as well, so
// the empty cache shows they were not rendered ahead of the bad one.
TEST_F(SoundCache, ABrokenRecipeStopsTheLibraryBeforeAnythingRenders) {
  Write("zap", R"({"layers": [{"wave": "sine", "freq": 880, "length": -1}]})");
  try {
    synth::SoundLibrary::Read(recipes, cache);
    FAIL() << "no error";
  } catch (const synth::RecipeError& e) {
    EXPECT_NE(std::string(e.what()).find("zap.json"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(Cached().empty()) << "checked before anything rendered";
}

// The library is destroyed right after rendering starts, so the point it had reached differs from
// run to run. The checks hold for any of them, including an empty cache; a leftover file under
// another extension would fail the first.
TEST_F(SoundCache, ALibraryGivenUpWhileRenderingLeavesNoHalfWrittenEntry) {
  {
    auto library = synth::SoundLibrary::Read(recipes, cache);
    library.StartRendering();
  }
  for (const fs::path& file : Cached()) EXPECT_EQ(file.extension(), ".pcm") << file;
  // Whatever was stored is whole: a second load reads it or renders afresh, never noise.
  const auto again = synth::SoundLibrary::Load(recipes, cache);
  EXPECT_EQ(again.Find("blip")->Samples(), Fresh(recipes / "blip.json"));
}

#ifdef ZUZOD_STREAM_MUSIC
TEST_F(SoundCache, AMusicLoopIsKeptAsOggVorbisAndStreamedWithItsRenderedLength) {
  Write("loop", R"({"music": {"tempo": 120, "bars": 1, "beatsPerBar": 2, "stepsPerBeat": 2,
      "instruments": {"a": {"layers": [{"wave": "saw"}]}}, "patterns": {"p": "C4 E4 G4 C5"},
      "tracks": [{"instrument": "a", "patterns": ["p"]}]}})");
  // Interleaved stereo, so half the sample count is the number of frames the clip and the file
  // must both report.
  const std::vector<std::int16_t> pcm = Fresh(recipes / "loop.json");
  const auto first = synth::SoundLibrary::Load(recipes, cache);
  const AudioClipPtr loop = first.Find("loop");
  ASSERT_TRUE(loop && loop->Streamed());
  EXPECT_TRUE(loop->Samples().empty()) << "never held as PCM";
  EXPECT_EQ(loop->Frames(), pcm.size() / 2);
  const fs::path file = loop->StreamFile();
  EXPECT_EQ(file.parent_path(), cache);
  EXPECT_EQ(file.extension(), ".ogg");
  EXPECT_EQ(synth::ReadOggVorbisInfo(file.string()).frames, pcm.size() / 2);
  EXPECT_FALSE(first.Find("blip")->Streamed()) << "effects stay in memory";

  // A second start streams the same file, a damaged one is made again, and without a cache
  // the loop is held as PCM.
  const auto written = fs::last_write_time(file);
  EXPECT_EQ(synth::SoundLibrary::Load(recipes, cache).Find("loop")->StreamFile(), file.string());
  // An unchanged write time shows that the second load reused the file instead of encoding it
  // again.
  EXPECT_EQ(fs::last_write_time(file), written);
  // Cut to 100 bytes, the file can no longer give the full frame count, so the length checked
  // below means it was written anew.
  fs::resize_file(file, 100);
  const AudioClipPtr again = synth::SoundLibrary::Load(recipes, cache).Find("loop");
  ASSERT_TRUE(again->Streamed());
  EXPECT_EQ(again->Frames(), pcm.size() / 2);
  EXPECT_EQ(synth::SoundLibrary::Load(recipes).Find("loop")->Samples(), pcm);
}
#endif

TEST_F(AudioSystemTest, LoadingInTheBackgroundTheMusicAskedForEarlyStartsWhenItIsReady) {
  const fs::path recipes = fs::path(ZUZOD_TEST_BINARY_DIR) / "background-sounds" / "sounds";
  fs::remove_all(recipes.parent_path());
  fs::create_directories(recipes);
  std::ofstream(recipes / "background.json")
      << R"({"music": {"tempo": 120, "bars": 2, "beatsPerBar": 2, "stepsPerBeat": 2,
      "instruments": {"a": {"layers": [{"wave": "saw"}]}}, "patterns": {"p": "C4 E4 G4 C5"},
      "tracks": [{"instrument": "a", "patterns": ["p", "p"]}]}})";
  {
    AudioSystem audio(
        {.output = AudioOutput::Recording, .soundsFolder = recipes, .cacheFolder = {}, .loadInBackground = true});
    const AudioClipPtr clip = audio.sounds().Find("background");
    ASSERT_TRUE(clip) << "named at once";
    auto* music = GameObject::Create("AudioSourcesScript")->AddComponent<AudioSource>();
    music->SetClip(clip);
    music->SetLoop(true);
    // The clip has no samples yet, so nothing can start; the request is kept and acted on later
    // without a second Play.
    music->Play();
    EXPECT_FALSE(music->isPlaying());
    Frames(1);
    EXPECT_FALSE(clip->Ready()) << "no render during the first frame";
    while (audio.sounds().Loading()) Frames(1);
    // One more frame after loading ends, so the source has a frame in which to start the clip just
    // filled.
    Frames(1);
    EXPECT_TRUE(clip->Ready());
    // Four beats of half a second make 2 seconds; the bound sits slightly below.
    EXPECT_GT(clip->LengthSeconds(), 1.9) << "two bars of two beats at 120";
    EXPECT_TRUE(music->isPlaying()) << "started once its render was adopted";
    // Exactly one record: the early Play left none of its own, and the delayed start happened
    // once, with the loop setting made before the clip was ready.
    ASSERT_EQ(audio.recording()->Plays().size(), 1u);
    EXPECT_TRUE(audio.recording()->Plays()[0].loop);
  }
  fs::remove_all(recipes.parent_path());
}

}  // namespace
}  // namespace engine
