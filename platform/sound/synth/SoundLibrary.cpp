#include "platform/sound/synth/SoundLibrary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Threads.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/sound/synth/OggVorbisFile.h"
#include "platform/sound/synth/Recipe.h"
#include "platform/sound/synth/Synth.h"
#if defined(__EMSCRIPTEN__)
#include "platform/sound/web/PageSoundWorker.h"
#endif

namespace engine::synth {
namespace {

namespace fs = std::filesystem;

// File layout: magic, rate (int32), channels (int32), sample count (uint64), FNV-1a of the
// samples (uint64), then the interleaved 16-bit samples in the machine's byte order.
constexpr char kCacheMagic[8] = {'Z', 'U', 'Z', 'P', 'C', 'M', '0', '2'};
// Older renders of one sound kept beside the newest (a debug and a release build may differ).
constexpr std::size_t kCachedVersionsPerSound = 3;

std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

// Touches every wave, modulation, filter type, drive, both effects, the levelling and the
// sequencer, so a change to any of them changes the fingerprint. Short, so it costs a few ms.
constexpr const char* kProbeEffect = R"({
  "seed": 9, "duration": 0.08,
  "layers": [
    {"wave": "sine", "freq": [[0, 300], [0.05, 900]], "length": 0.05, "pitch": [[0, 0], [0.05, 2]], "detune": 5,
     "fm": {"ratio": 1.5, "index": [[0, 2], [0.05, 0]]}, "vibrato": {"rate": 20, "depth": 0.5},
     "envelope": {"attack": 0.004, "decay": 0.02, "sustain": 0.5, "release": 0.01}, "pan": 0.3},
    {"wave": "square", "note": "A4", "duty": 0.3, "length": 0.04, "drive": 1.5, "ring": {"freq": 30, "mix": 0.5},
     "filter": [{"type": "lowpass", "cutoff": [[0, 4000], [0.04, 800]], "q": 2}, {"type": "highpass", "cutoff": 100}]},
    {"wave": "saw", "freq": 220, "start": 0.01, "length": 0.03, "ring": {"ratio": 2, "mix": 1},
     "sends": {"delay": 0.5, "reverb": 0.5}},
    {"wave": "triangle", "freq": 440, "length": 0.03, "gain": 0.5},
    {"wave": "noise", "length": 0.02, "filter": {"type": "bandpass", "cutoff": 2000, "q": 3}}
  ],
  "effects": {"filter": {"type": "highpass", "cutoff": 40}, "drive": 0.3,
              "delay": {"time": 0.01, "feedback": 0.4, "mix": 0.3, "pingpong": true},
              "reverb": {"size": 0.4, "mix": 0.2}},
  "level": {"peak": -2, "rms": -14, "window": 0.02}
})";
constexpr const char* kProbeMusic = R"({
  "seed": 4,
  "music": {
    "tempo": 240, "beatsPerBar": 2, "stepsPerBeat": 2, "bars": 1, "swing": 0.2,
    "instruments": {"a": {"gain": 0.5, "gate": 0.8, "layers": [{"wave": "saw"}]},
                    "b": {"note": 80, "layers": [{"wave": "sine", "length": 0.03}]}},
    "patterns": {"p": "C4+E4 - G4@0.5 .", "q": "x . x ."},
    "tracks": [{"instrument": "a", "patterns": ["p"]}, {"instrument": "b", "patterns": ["q"], "gain": 0.7}]
  },
  "effects": {"reverb": {"size": 0.3, "mix": 0.1}},
  "level": {"peak": -1}
})";

std::uint64_t ComputeFingerprint(const std::atomic<bool>* stop) {
  std::uint64_t hash = Fnv1a("synth", 5);
  for (const char* probe : {kProbeEffect, kProbeMusic}) {
    const RenderedSound sound = Render(ParseRecipe(probe, "probe.json"), stop);
    hash = Fnv1a(sound.samples.data(), sound.samples.size() * sizeof(float), hash);
  }
  return hash;
}

std::optional<AudioClip> ReadCached(const fs::path& file, const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  char magic[sizeof kCacheMagic];
  std::int32_t rate = 0, channels = 0;
  std::uint64_t count = 0, sum = 0;
  in.read(magic, sizeof magic);
  in.read(reinterpret_cast<char*>(&rate), sizeof rate);
  in.read(reinterpret_cast<char*>(&channels), sizeof channels);
  in.read(reinterpret_cast<char*>(&count), sizeof count);
  in.read(reinterpret_cast<char*>(&sum), sizeof sum);
  if (!in || std::memcmp(magic, kCacheMagic, sizeof magic) != 0 || rate <= 0 || channels < 1 || channels > 2 ||
      count % static_cast<std::uint64_t>(channels) != 0 || count > (std::uint64_t{1} << 28))
    return std::nullopt;
  std::vector<std::int16_t> samples(count);
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(count * sizeof(std::int16_t)));
  if (!in || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
  if (Fnv1a(samples.data(), samples.size() * sizeof(std::int16_t)) != sum) return std::nullopt;
  return AudioClip(name, rate, channels, std::move(samples));
}

// A name beside `file` for writing it aside: of this process, renamed once whole, so neither a
// reader nor another copy of the game writing the same sound ever sees half a file.
fs::path PartialName(const fs::path& file) {
  std::string suffix = std::to_string(::getpid());
  suffix.insert(0, 1, '.');
  suffix.append(".part");
  return fs::path(file).concat(suffix);
}

// Drops the oldest renders of this sound (files of `file`'s kind) beyond the few kept.
void DropOldVersions(const fs::path& folder, const fs::path& file, const std::string& stem) {
  std::error_code error;
  std::vector<std::pair<fs::file_time_type, fs::path>> versions;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string fileName = entry.path().filename().string();
    if (entry.path().extension() == file.extension() && fileName.size() == stem.size() + 1 + 16 + 4 &&
        fileName.compare(0, stem.size() + 1, stem + "-") == 0 && entry.path() != file)
      versions.emplace_back(entry.last_write_time(error), entry.path());
  }
  if (versions.size() <= kCachedVersionsPerSound - 1) return;
  std::sort(versions.begin(), versions.end());
  for (std::size_t i = 0; i + (kCachedVersionsPerSound - 1) < versions.size(); ++i)
    fs::remove(versions[i].second, error);
}

void WriteCached(const fs::path& folder, const fs::path& file, const std::string& stem, const AudioClip& clip) {
  // Private, as the game's other folders are, whatever the umask.
  if (!CreatePrivateDirectories(folder).empty()) return;
  std::error_code error;
  const fs::path partial = PartialName(file);
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    const std::int32_t rate = clip.SampleRate(), channels = clip.Channels();
    const std::uint64_t count = clip.Samples().size();
    const std::uint64_t sum = Fnv1a(clip.Samples().data(), count * sizeof(std::int16_t));
    out.write(kCacheMagic, sizeof kCacheMagic);
    out.write(reinterpret_cast<const char*>(&rate), sizeof rate);
    out.write(reinterpret_cast<const char*>(&channels), sizeof channels);
    out.write(reinterpret_cast<const char*>(&count), sizeof count);
    out.write(reinterpret_cast<const char*>(&sum), sizeof sum);
    out.write(reinterpret_cast<const char*>(clip.Samples().data()),
              static_cast<std::streamsize>(count * sizeof(std::int16_t)));
    if (!out) {
      out.close();
      fs::remove(partial, error);
      return;
    }
  }
  fs::rename(partial, file, error);
  if (error) {
    fs::remove(partial, error);
    return;
  }
  DropOldVersions(folder, file, stem);
}

#ifdef ZUZOD_STREAM_MUSIC
// Music is kept in the cache as Ogg Vorbis at this quality (about 120 kbit/s for stereo) and
// played from there.
constexpr float kMusicQuality = 0.4f;

// The streamed clip of a music loop cached as `file`, if it is there and whole.
std::optional<AudioClip> ReadStreamed(const fs::path& file, const std::string& name) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  const OggVorbisInfo info = ReadOggVorbisInfo(file.string());
  if (!info.ok || info.frames == 0 || info.sampleRate <= 0 || info.channels < 1 || info.channels > 2)
    return std::nullopt;
  return AudioClip::Streamed(name, info.sampleRate, info.channels, info.frames, file.string());
}

// Encodes a rendered music loop into the cache; true once the file is there, whole.
bool WriteStreamed(const fs::path& folder, const fs::path& file, const std::string& stem, const AudioClip& clip) {
  // Private, as the game's other folders are, whatever the umask.
  if (!CreatePrivateDirectories(folder).empty()) return false;
  std::error_code error;
  const fs::path partial = PartialName(file);
  std::string why;
  if (!WriteOggVorbis(partial.string(), clip.Samples(), clip.SampleRate(), clip.Channels(), kMusicQuality, why)) {
    LogWarning("audio: " + why + "; the music is held in memory");
    fs::remove(partial, error);
    return false;
  }
  fs::rename(partial, file, error);
  if (error) {
    fs::remove(partial, error);
    return false;
  }
  DropOldVersions(folder, file, stem);
  return true;
}
#endif

// One recipe read and checked, ready to be rendered on any thread.
struct ReadRecipe {
  fs::path file;
  std::string text;
  Recipe recipe;
};

ReadRecipe ReadOne(const fs::path& file) {
  ReadRecipe read{file, ReadRecipeText(file), {}};
  read.recipe = ParseRecipe(read.text, file.string());
  return read;
}

AudioClip Make(const ReadRecipe& read, const fs::path& cacheFolder, const std::atomic<bool>* stop);

// Computed once; a computation stopped half way (RenderStopped) is done again by the next caller.
std::uint64_t Fingerprint(const std::atomic<bool>* stop) {
  static const std::uint64_t fingerprint = ComputeFingerprint(stop);
  return fingerprint;
}

}  // namespace

namespace {

// The clip of a read recipe: from the cache when it holds this recipe rendered by this
// synthesiser, else rendered (and then kept in the cache).
AudioClip Make(const ReadRecipe& read, const fs::path& cacheFolder, const std::atomic<bool>* stop) {
  const std::string stem = read.file.stem().string();
  auto render = [&] {
    const RenderedSound sound = Render(read.recipe, stop);
    return AudioClip(sound.name, sound.sampleRate, 2, AudioClip::Quantise(sound.samples));
  };
  if (cacheFolder.empty()) return render();
  const std::uint64_t key = Fnv1a(read.text.data(), read.text.size(), Fingerprint(stop));
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
#ifdef ZUZOD_STREAM_MUSIC
  // A music loop is streamed from the cache's Ogg Vorbis file: rendered and encoded once, then
  // never held as PCM.
  if (read.recipe.music) {
    const fs::path streamed = cacheFolder / (stem + "-" + hex + ".ogg");
    if (std::optional<AudioClip> clip = ReadStreamed(streamed, stem)) return std::move(*clip);
    AudioClip clip = render();
    if (WriteStreamed(cacheFolder, streamed, stem, clip))
      if (std::optional<AudioClip> stream = ReadStreamed(streamed, stem)) return std::move(*stream);
    return clip;
  }
#endif
  const fs::path cached = cacheFolder / (stem + "-" + hex + ".pcm");
  if (std::optional<AudioClip> clip = ReadCached(cached, stem)) return std::move(*clip);
  AudioClip clip = render();
  WriteCached(cacheFolder, cached, stem, clip);
  return clip;
}

}  // namespace

AudioClipPtr LoadSound(const fs::path& file, const fs::path& cacheFolder) {
  return std::make_shared<const AudioClip>(Make(ReadOne(file), cacheFolder, nullptr));
}

struct SoundLibrary::Job {
  ReadRecipe read;
  std::shared_ptr<AudioClip> clip;
  std::future<AudioClip> render;  // valid once started here
  bool inWorker = false;          // handed to the page's worker instead
};

SoundLibrary::SoundLibrary() = default;
SoundLibrary::SoundLibrary(SoundLibrary&& other) noexcept = default;

SoundLibrary SoundLibrary::Read(const fs::path& folder, const fs::path& cacheFolder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) throw RecipeError(folder.string(), "", "no such folder of sound recipes");
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());

  // Every recipe is read and checked before anything renders, so a broken one stops the game
  // at once, the first in file order named.
  SoundLibrary library;
  library.cacheFolder_ = cacheFolder;
  library.stop_ = std::make_unique<std::atomic<bool>>(false);
  for (const fs::path& file : files) {
    auto job = std::make_unique<Job>();
    job->read = ReadOne(file);
    job->clip = AudioClip::Pending(file.stem().string());
    library.clips_.emplace(job->clip->Name(), job->clip);
    library.jobs_.push_back(std::move(job));
  }
  return library;
}

void SoundLibrary::StartRendering() {
  // Rendering is pure computation on separate data, so each recipe gets its own thread. A job
  // stays where it is until its render has ended (the library waits for it before it goes).
  // Without threads (the browser) a render waits to be run: by AdoptFinished, one a call, or
  // by FinishLoading.
  const std::launch policy = kHasThreads ? std::launch::async : std::launch::deferred;
#if defined(__EMSCRIPTEN__)
  // A page hands its renders to its worker, the effects before the long music loops so
  // the first taps are heard soonest; without one (the driver under node) they are made here.
  for (int music = 0; music < 2; ++music)
    for (const std::unique_ptr<Job>& job : jobs_)
      if (!job->inWorker && !job->render.valid() && job->read.recipe.music.has_value() == (music == 1) &&
          sound_worker::Render(job->clip->Name(), job->read.text))
        job->inWorker = true;
#endif
  for (const std::unique_ptr<Job>& job : jobs_) {
    if (job->render.valid() || job->inWorker) continue;
    job->render = std::async(
        policy, [read = &job->read, cache = cacheFolder_, stop = stop_.get()] { return Make(*read, cache, stop); });
  }
}

SoundLibrary SoundLibrary::Load(const fs::path& folder, const fs::path& cacheFolder) {
  SoundLibrary library = Read(folder, cacheFolder);
  library.FinishLoading();
  return library;
}

SoundLibrary& SoundLibrary::operator=(SoundLibrary&& other) noexcept {
  if (this != &other) {
    Stop();
    clips_ = std::move(other.clips_);
    jobs_ = std::move(other.jobs_);
    cacheFolder_ = std::move(other.cacheFolder_);
    stop_ = std::move(other.stop_);
  }
  return *this;
}

SoundLibrary::~SoundLibrary() { Stop(); }

void SoundLibrary::Stop() {
  if (stop_) stop_->store(true);
  // A render that waits to be run (no threads) is dropped unrun: waiting on it would run it.
  for (const std::unique_ptr<Job>& job : jobs_)
    if (job->render.valid() && job->render.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
      job->render.wait();
  jobs_.clear();
}

std::size_t SoundLibrary::AdoptFinished() {
  std::size_t filled = 0;
  bool ranOne = false;  // without threads, one waiting render runs here a call: a slice between frames
  for (std::size_t i = jobs_.size(); i-- > 0;) {
    Job& job = *jobs_[i];
#if defined(__EMSCRIPTEN__)
    if (job.inWorker) {
      std::optional<AudioClip> made;
      const sound_worker::Outcome outcome = sound_worker::Take(job.clip->Name(), made);
      if (outcome == sound_worker::Outcome::Waiting) continue;
      if (outcome == sound_worker::Outcome::Done) {
        job.clip->Fill(std::move(*made));
        ++filled;
        jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
        if (jobs_.empty()) sound_worker::Finish();
        continue;
      }
      // Rendered here instead, in slices between frames as without a worker.
      LogWarning("audio: the page's worker could not make '" + job.clip->Name() + "'; it is made here");
      job.inWorker = false;
      job.render =
          std::async(std::launch::deferred, [read = &job.read, stop = stop_.get()] { return Make(*read, {}, stop); });
    }
#endif
    if (!job.render.valid()) continue;
    const std::future_status status = job.render.wait_for(std::chrono::seconds(0));
    if (status == std::future_status::deferred) {
      if (ranOne) continue;
      ranOne = true;
    } else if (status != std::future_status::ready) {
      continue;
    }
    try {
      job.clip->Fill(job.render.get());
      ++filled;
    } catch (const std::exception& e) {
      LogError("audio: the sound '" + job.clip->Name() + "' could not be made (" + e.what() + "); it stays silent");
    }
    jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return filled;
}

void SoundLibrary::FinishLoading() {
  // Nothing waits for the worker: what it has not sent yet is made here.
  for (const std::unique_ptr<Job>& job : jobs_) {
    if (!job->inWorker) continue;
    job->inWorker = false;
    job->render = std::async(std::launch::deferred, [read = &job->read, cache = cacheFolder_, stop = stop_.get()] {
      return Make(*read, cache, stop);
    });
  }
  StartRendering();
  for (const std::unique_ptr<Job>& job : jobs_) job->clip->Fill(job->render.get());
  jobs_.clear();
}

AudioClipPtr SoundLibrary::Find(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

}  // namespace engine::synth
