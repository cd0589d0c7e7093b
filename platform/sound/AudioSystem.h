#pragma once
// The program's sound: the backend it plays through, the game's sounds rendered from their
// recipes, and what every AudioSource component reaches through AudioSystem::Current(). One
// exists at a time, created once by the program (after the Engine, destroyed before it and
// before SDL shuts down) or by a test:
//
//   engine::AudioSystem audio;                                     // window: the sound device
//   engine::AudioSystem audio({.output = AudioOutput::Recording});  // headless run, tests
//
// With AudioOutput::Device the SDL_mixer backend is tried; when no device opens, one line
// says so in the log ("audio: no output device (...); running silent") and a recording backend
// takes its place, so the game never fails for want of sound.
//
// Every frame (at present time) the backend is given the real frame time, so silent voices
// end after their clip's length of frames, never by the wall clock.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/sound/AudioBackend.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/synth/SoundLibrary.h"

namespace engine {

class AudioSource;
class NullAudioBackend;
class SdlAudioBackend;

// $XDG_CACHE_HOME/zuzod/sounds, else $HOME/.cache/zuzod/sounds; empty when neither is known.
std::filesystem::path DefaultSoundCacheFolder();

enum class AudioOutput {
  Device,     // the sound device, or a recording backend when none opens
  Recording,  // plays nothing, records every play (headless runs and tests)
};

struct AudioSystemOptions {
  AudioOutput output = AudioOutput::Device;
  // Folder of sound recipes rendered at start (the assets' sounds/); empty loads none (tests
  // with clips of their own).
  std::filesystem::path soundsFolder;
  // Where rendered sounds are kept between runs so start-up does not render them again (the
  // music loop alone takes half a second, several in a debug build); empty renders every time.
  std::filesystem::path cacheFolder = DefaultSoundCacheFolder();
  // False: every sound is rendered before the system exists, so every play finds its clip
  // (headless runs and tests, whose traces must not depend on the machine's speed). True: the
  // recipes are checked at once, the clips are there at once, and they are rendered in the
  // background from the second frame on (or from StartRendering); each sounds from the present
  // after its render ends, and a source asked to Play one before that starts then (a window
  // run, whose first frame must not wait for the music loop).
  bool loadInBackground = false;
};

class AudioSystem final : public FrameHook {
 public:
  using PlayListener = std::function<void(const PlayRecord&)>;

  // Throws std::logic_error when an audio system exists already, and synth::RecipeError for a
  // broken recipe in the sounds folder. Registers with the running Engine, if there is one.
  explicit AudioSystem(AudioSystemOptions options = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The system in use, or null when none exists (sources then play nothing).
  static AudioSystem* Current() { return current_; }

  // What sources play through: the chosen backend, with every start told to the listeners.
  AudioBackend& backend() { return observed_; }
  // True when sound reaches a device.
  bool HasDevice() const { return backend_->HasDevice(); }
  // The recording backend when that is what plays (headless, tests, no device); else null.
  NullAudioBackend* recording() const { return recording_; }

  // The game's sounds by name ("hitCoin", "background", ...).
  const synth::SoundLibrary& sounds() const { return library_; }
  // Fills the clips whose background render has finished and starts the sources that were
  // waiting for them; the frame hook does this at every present while sounds are loading.
  void AdoptFinishedSounds();
  // Starts the background renders now rather than at the second frame (no Engine, tests).
  void StartRendering();
  // Throws std::out_of_range naming the sound when there is none of that name.
  AudioClipPtr Clip(const std::string& name) const;

  // Called with every play as it starts, whatever the backend (a play the device had no voice
  // for comes with voice kNoVoice). A listener may not start plays itself. Returns an id for
  // RemovePlayListener.
  int AddPlayListener(PlayListener listener);
  void RemovePlayListener(int id);

  // Holds every sound, silent, while the window has lost focus, and lets them go on from where
  // they were when it returns. Sources keep their own pause and mute states. The sounds that
  // play when the engine's game time is held (a pause) are held from that frame's end until
  // the hold is released (AudioSourceCore::Hold); sounds started during the hold (a button's
  // click) play.
  void SetPausedMuted(bool pausedMuted);
  bool PausedMuted() const { return pausedMuted_; }

  // For a program on its way out, once nothing more is played: every voice stops now and
  // the sound device is left for the end of the process to close, since closing it waits on
  // SDL's audio thread (two buffers and more) and quitting after a failed open on its device
  // watcher. Does nothing without an SDL backend.
  void LeaveDeviceToProcessExit();

  // Moves the backend's clock on by `seconds` of real time; the frame hook does this with the
  // unscaled frame time. Without an Engine, the owner calls it.
  void Update(double seconds);
  void Present() override;

 private:
  friend class AudioSource;

  // Forwards to the chosen backend and tells the listeners about each start.
  class ObservedBackend final : public AudioBackend {
   public:
    explicit ObservedBackend(AudioSystem& system) : system_(system) {}
    VoiceId StartVoice(const AudioClipPtr& clip, const VoiceStart& start) override;
    void SetVoiceVolume(VoiceId voice, float volume) override { system_.backend_->SetVoiceVolume(voice, volume); }
    void PauseVoice(VoiceId voice) override { system_.backend_->PauseVoice(voice); }
    void ResumeVoice(VoiceId voice) override { system_.backend_->ResumeVoice(voice); }
    void StopVoice(VoiceId voice) override { system_.backend_->StopVoice(voice); }
    bool IsVoiceActive(VoiceId voice) const override { return system_.backend_->IsVoiceActive(voice); }
    void Update(double seconds) override { system_.backend_->Update(seconds); }
    void SetOutputPaused(bool paused) override { system_.backend_->SetOutputPaused(paused); }
    bool HasDevice() const override { return system_.backend_->HasDevice(); }

   private:
    AudioSystem& system_;
  };

  // Sources with plays on this system; they let go of them when the system goes.
  void Attach(AudioSource* source);
  void Detach(AudioSource* source);

  static inline AudioSystem* current_ = nullptr;

  std::unique_ptr<AudioBackend> backend_;
  NullAudioBackend* recording_ = nullptr;
  SdlAudioBackend* sdl_ = nullptr;              // the SDL backend, open or not
  std::unique_ptr<AudioBackend> failedDevice_;  // an SDL backend that found no device
  ObservedBackend observed_{*this};
  synth::SoundLibrary library_;
  std::vector<std::pair<int, PlayListener>> listeners_;
  int nextListener_ = 1;
  std::vector<AudioSource*> sources_;
  Engine* engine_ = nullptr;
  bool pausedMuted_ = false;
  bool heldForGameTime_ = false;  // the sources' plays are held (AudioSourceCore::Hold)
  bool rendersWaitForFirstFrame_ = false;
  int presents_ = 0;
};

}  // namespace engine
