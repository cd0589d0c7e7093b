#include "platform/sound/AudioSystem.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/sound/AudioSource.h"
#include "platform/sound/null/NullAudioBackend.h"
#include "platform/sound/sdl/SdlAudioBackend.h"

namespace engine {

AudioSystem::AudioSystem(AudioSystemOptions options) {
  if (current_) throw std::logic_error("AudioSystem: one exists already");

  if (options.output == AudioOutput::Device) {
    // Without a device the SDL backend has already said so in the log, once. It is kept all
    // the same: its teardown waits on SDL's threads, which is for the end, not the start.
    auto device = std::make_unique<SdlAudioBackend>();
    sdl_ = device.get();
    if (device->HasDevice())
      backend_ = std::move(device);
    else
      failedDevice_ = std::move(device);
  }
  if (!backend_) {
    auto recording = std::make_unique<NullAudioBackend>();
    recording_ = recording.get();
    backend_ = std::move(recording);
  }

  if (!options.soundsFolder.empty()) {
    library_ = options.loadInBackground ? synth::SoundLibrary::Read(options.soundsFolder, options.cacheFolder)
                                        : synth::SoundLibrary::Load(options.soundsFolder, options.cacheFolder);
    rendersWaitForFirstFrame_ = options.loadInBackground;
  }

  current_ = this;
  if (Engine::HasCurrent()) {
    engine_ = &Engine::Current();
    engine_->AddFrameHook(this);
  }
}

AudioSystem::~AudioSystem() {
  if (engine_ && Engine::HasCurrent() && &Engine::Current() == engine_) engine_->RemoveFrameHook(this);
  // Sources outlive the system in a scene that is still loaded; they stop their plays now,
  // while the backend is still here, and start afresh on the next system.
  std::vector<AudioSource*> sources;
  sources.swap(sources_);
  for (AudioSource* source : sources) source->Detach();
  current_ = nullptr;
}

AudioClipPtr AudioSystem::Clip(const std::string& name) const {
  if (AudioClipPtr clip = library_.Find(name)) return clip;
  throw std::out_of_range("audio: no sound named '" + name + "' among the loaded recipes");
}

int AudioSystem::AddPlayListener(PlayListener listener) {
  const int id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void AudioSystem::RemovePlayListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void AudioSystem::SetPausedMuted(bool pausedMuted) {
  if (pausedMuted == pausedMuted_) return;
  pausedMuted_ = pausedMuted;
  backend_->SetOutputPaused(pausedMuted);
}

void AudioSystem::Update(double seconds) { backend_->Update(seconds); }

void AudioSystem::StartRendering() {
  rendersWaitForFirstFrame_ = false;
  library_.StartRendering();
}

void AudioSystem::AdoptFinishedSounds() {
  if (!library_.Loading() || library_.AdoptFinished() == 0) return;
  for (AudioSource* source : sources_)
    if (source->core_) source->core_->StartIfWaiting();
}

void AudioSystem::Present() {
  // The renders begin at the second present, when the first frame is on the screen: they
  // would take the machine from it (a dozen threads, a hundred megabytes of buffers).
  if (rendersWaitForFirstFrame_ && ++presents_ >= 2) StartRendering();
  AdoptFinishedSounds();
  if (const bool held = engine_->GameTimeHeld(); held != heldForGameTime_) {
    heldForGameTime_ = held;
    for (AudioSource* source : sources_)
      if (AudioSourceCore* core = source->core_.get()) core->Hold(held);
  }
  Update(engine_->unscaledDeltaTime());
}

void AudioSystem::LeaveDeviceToProcessExit() {
  if (sdl_) sdl_->LeaveToProcessExit();
}

void AudioSystem::Attach(AudioSource* source) { sources_.push_back(source); }

void AudioSystem::Detach(AudioSource* source) { std::erase(sources_, source); }

VoiceId AudioSystem::ObservedBackend::StartVoice(const AudioClipPtr& clip, const VoiceStart& start) {
  const VoiceId voice = system_.backend_->StartVoice(clip, start);
  if (clip && !system_.listeners_.empty()) {
    const PlayRecord record{voice,      clip->Name(), std::string(start.source), start.volumeScale, start.volume,
                            start.loop, start.oneShot};
    for (const auto& [id, listener] : system_.listeners_) listener(record);
  }
  return voice;
}

std::filesystem::path DefaultSoundCacheFolder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "zuzod" / "sounds";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".cache" / "zuzod" / "sounds";
  return {};
}

}  // namespace engine
