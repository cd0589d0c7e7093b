// DEPENDENCIES: SDL2 (audio subsystem) and SDL2_mixer 2.6 (mixing channels, chunks made from our PCM, its music stream for streamed clips); libasound, when present, only to quiet its own error lines.
// LIMITATIONS: one open at a time (SDL_mixer keeps one device); at most kChannels voices at once and one streamed voice (a new one ends the last); a voice's looping is fixed at its start.

#include "platform/sound/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <string>

#include "platform/base/Log.h"
#include "platform/sound/null/NullAudioBackend.h"

namespace engine {
namespace {

// SDL_mixer has one device per process; a second backend must not close the first one's.
bool gDeviceTaken = false;

// ALSA writes its own error lines (no card, no default device) to standard error while SDL
// probes it; the one warning below says what matters. SDL loads ALSA at run time, so it is
// reached the same way here; where ALSA is not installed there is nothing to quiet. The
// library stays loaded, since its error handler is its own state.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
#ifdef __EMSCRIPTEN__
  return;  // a browser has no ALSA, and loading a library at run time stops its program
#endif
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return false;
    auto* setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&IgnoreAlsaError);
    return setHandler != nullptr;
  }();
  (void)done;
}

int ToMixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

SdlAudioBackend::SdlAudioBackend() {
  std::string reason;
  QuietAlsa();
  if (gDeviceTaken) {
    reason = "another audio backend holds the device";
  } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = SDL_GetError();
  } else {
    subsystemStarted_ = true;
    // allowed_changes 0: SDL converts to the device's real format, so our PCM is always valid.
    // On failure the subsystem is quit with the backend, not here: that waits on SDL's
    // device watcher, and the game would wait with it before its first frame.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0)
      reason = Mix_GetError();
    else
      open_ = true;
  }
  if (open_) {
    gDeviceTaken = true;
    // SDL_mixer stamps a paused channel with SDL's tick count and reads a stamp of 0 as "not
    // paused", so a pause in the first millisecond after SDL starts its clock would be lost
    // (the hold would leave every channel sounding). Let the count leave 0 first: at most 1 ms,
    // once.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    Mix_AllocateChannels(kChannels);
    channelOwner_.assign(kChannels, kNoVoice);
    held_.assign(kChannels, false);
  }
  if (!open_) {
    silent_ = std::make_unique<NullAudioBackend>();
    LogWarning("audio: no output device (" + reason + "); running silent");
  }
}

SdlAudioBackend::~SdlAudioBackend() {
  if (open_) {
    FreeStream();
    Mix_HaltChannel(-1);
    for (auto& [clip, entry] : chunks_) Mix_FreeChunk(entry.chunk);
    chunks_.clear();
  }
  if (leftToExit_) return;
  if (open_) {
    Mix_CloseAudio();
    gDeviceTaken = false;
  }
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::LeaveToProcessExit() {
  leftToExit_ = true;
  if (!open_) return;
  // Halted channels read no chunk, so the clips may go while SDL's thread runs on until exit.
  FreeStream();
  Mix_HaltChannel(-1);
  for (auto& [clip, entry] : chunks_) Mix_FreeChunk(entry.chunk);
  chunks_.clear();
  voiceChannel_.clear();
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClipPtr& clip) {
  if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;

  Chunk entry;
  entry.clip = clip;
  auto* pcm = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip->Samples().data()));
  auto bytes = static_cast<Uint32>(clip->Samples().size() * sizeof(std::int16_t));
  if (clip->SampleRate() != kSampleRate || clip->Channels() != 2) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->Channels()), clip->SampleRate(), AUDIO_S16SYS, 2,
                          kSampleRate) < 0) {
      LogWarning("audio: cannot convert clip '" + clip->Name() + "': " + SDL_GetError());
      return nullptr;
    }
    entry.converted.resize(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(entry.converted.data(), pcm, bytes);
    cvt.buf = entry.converted.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
      LogWarning("audio: cannot convert clip '" + clip->Name() + "': " + SDL_GetError());
      return nullptr;
    }
    entry.converted.resize(static_cast<std::size_t>(cvt.len_cvt));
    pcm = entry.converted.data();
    bytes = static_cast<Uint32>(entry.converted.size());
  }
  // QuickLoad_RAW does not copy: the entry keeps the clip (or its converted copy) alive.
  entry.chunk = Mix_QuickLoad_RAW(pcm, bytes);
  if (!entry.chunk) {
    LogWarning("audio: cannot load clip '" + clip->Name() + "': " + Mix_GetError());
    return nullptr;
  }
  Mix_Chunk* chunk = entry.chunk;
  chunks_.emplace(clip.get(), std::move(entry));
  return chunk;
}

void SdlAudioBackend::FreeUnusedChunks() {
  // A chunk goes when nobody but this cache holds its clip and no channel still plays it.
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    bool inUse = it->second.clip.use_count() > 1;
    for (int ch = 0; ch < kChannels && !inUse; ++ch) inUse = Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk;
    if (inUse) {
      ++it;
    } else {
      Mix_FreeChunk(it->second.chunk);
      it = chunks_.erase(it);
    }
  }
}

void SdlAudioBackend::FreeStream() {
  if (!stream_) return;
  Mix_HaltMusic();
  Mix_FreeMusic(stream_);
  stream_ = nullptr;
  streamClip_.reset();
  streamVoice_ = kNoVoice;
  streamHeld_ = false;
}

VoiceId SdlAudioBackend::StartStream(const AudioClipPtr& clip, const VoiceStart& start) {
  if (clip != streamClip_) {
    FreeStream();
    stream_ = Mix_LoadMUS(clip->StreamFile().c_str());
    if (!stream_) {
      LogWarning("audio: cannot stream clip '" + clip->Name() + "' from " + clip->StreamFile() + ": " + Mix_GetError());
      return kNoVoice;
    }
    streamClip_ = clip;
  }
  // As for a channel: under the output hold the stream starts paused, at volume 0 until then.
  Mix_VolumeMusic(outputHeld_ ? 0 : ToMixVolume(start.volume));
  if (Mix_PlayMusic(stream_, start.loop ? -1 : 1) != 0) {
    LogWarning("audio: cannot play clip '" + clip->Name() + "': " + Mix_GetError());
    return kNoVoice;
  }
  streamHeld_ = outputHeld_;
  if (outputHeld_) {
    Mix_PauseMusic();
    Mix_VolumeMusic(ToMixVolume(start.volume));
  }
  streamVoice_ = nextVoice_++;
  return streamVoice_;
}

bool SdlAudioBackend::IsStreamLive(VoiceId voice) const {
  return voice != kNoVoice && voice == streamVoice_ && stream_ && Mix_PlayingMusic();
}

VoiceId SdlAudioBackend::StartVoice(const AudioClipPtr& clip, const VoiceStart& start) {
  if (!open_) return silent_->StartVoice(clip, start);
  if (!clip || !clip->Ready()) return kNoVoice;
  if (clip->Streamed()) return StartStream(clip, start);
  FreeUnusedChunks();
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return kNoVoice;

  // Pick the free channel ourselves so its volume is set before the first sample is mixed.
  int channel = -1;
  for (int ch = 0; ch < kChannels; ++ch) {
    if (!Mix_Playing(ch)) {
      channel = ch;
      break;
    }
  }
  if (channel < 0) {
    if (!warnedFull_) {
      LogWarning("audio: all " + std::to_string(kChannels) + " channels are busy; plays are dropped until one frees");
      warnedFull_ = true;
    }
    return kNoVoice;
  }
  // While the output is held a new play waits, paused, for it to be released; it starts at
  // volume 0 so a buffer mixed before the pause is silent.
  Mix_Volume(channel, outputHeld_ ? 0 : ToMixVolume(start.volume));
  const bool started = Mix_PlayChannel(channel, chunk, start.loop ? -1 : 0) >= 0;
  held_[static_cast<std::size_t>(channel)] = started && outputHeld_;
  if (started && outputHeld_) {
    Mix_Pause(channel);
    Mix_Volume(channel, ToMixVolume(start.volume));
  }
  if (!started) {
    LogWarning("audio: cannot play clip '" + clip->Name() + "': " + Mix_GetError());
    return kNoVoice;
  }
  const VoiceId id = nextVoice_++;
  voiceChannel_.erase(channelOwner_[static_cast<std::size_t>(channel)]);
  channelOwner_[static_cast<std::size_t>(channel)] = id;
  voiceChannel_[id] = channel;
  return id;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
  auto it = voiceChannel_.find(voice);
  if (it == voiceChannel_.end()) return -1;
  // The channel still belongs to the voice until a later voice takes it over; it is free for
  // that only once it stopped playing, so "playing" here means this voice plays (or is paused).
  return Mix_Playing(it->second) ? it->second : -1;
}

void SdlAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
  if (!open_) return silent_->SetVoiceVolume(voice, volume);
  if (IsStreamLive(voice)) {
    Mix_VolumeMusic(ToMixVolume(volume));
    return;
  }
  if (const int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, ToMixVolume(volume));
}

void SdlAudioBackend::PauseVoice(VoiceId voice) {
  if (!open_) return silent_->PauseVoice(voice);
  if (IsStreamLive(voice)) {
    if (streamHeld_)
      streamHeld_ = false;
    else
      Mix_PauseMusic();
    return;
  }
  const int ch = ChannelOf(voice);
  if (ch < 0) return;
  // A voice the hold paused stays paused when the hold ends.
  if (held_[static_cast<std::size_t>(ch)])
    held_[static_cast<std::size_t>(ch)] = false;
  else
    Mix_Pause(ch);
}

void SdlAudioBackend::ResumeVoice(VoiceId voice) {
  if (!open_) return silent_->ResumeVoice(voice);
  if (IsStreamLive(voice)) {
    if (!Mix_PausedMusic() || streamHeld_) return;
    if (outputHeld_)
      streamHeld_ = true;
    else
      Mix_ResumeMusic();
    return;
  }
  const int ch = ChannelOf(voice);
  if (ch < 0 || !Mix_Paused(ch) || held_[static_cast<std::size_t>(ch)]) return;
  // Under a hold the voice resumes only when the hold ends.
  if (outputHeld_)
    held_[static_cast<std::size_t>(ch)] = true;
  else
    Mix_Resume(ch);
}

void SdlAudioBackend::StopVoice(VoiceId voice) {
  if (!open_) return silent_->StopVoice(voice);
  if (IsStreamLive(voice)) {
    Mix_HaltMusic();
    streamHeld_ = false;
    return;
  }
  if (const int ch = ChannelOf(voice); ch >= 0) {
    Mix_HaltChannel(ch);
    held_[static_cast<std::size_t>(ch)] = false;
  }
}

bool SdlAudioBackend::IsVoiceActive(VoiceId voice) const {
  if (!open_) return silent_->IsVoiceActive(voice);
  return IsStreamLive(voice) || ChannelOf(voice) >= 0;
}

void SdlAudioBackend::Update(double seconds) {
  if (!open_) silent_->Update(seconds);
}

void SdlAudioBackend::SetOutputPaused(bool paused) {
  if (!open_) return silent_->SetOutputPaused(paused);
  if (paused == outputHeld_) return;
  outputHeld_ = paused;
  // SDL_mixer 2.6 cannot pause its device, so the hold pauses every channel that sounds (and
  // the stream) and remembers which, leaving the ones the game paused itself paused afterwards.
  if (paused && stream_ && Mix_PlayingMusic() && !Mix_PausedMusic()) {
    Mix_PauseMusic();
    streamHeld_ = true;
  } else if (!paused && streamHeld_) {
    Mix_ResumeMusic();
    streamHeld_ = false;
  }
  for (int ch = 0; ch < kChannels; ++ch) {
    const auto i = static_cast<std::size_t>(ch);
    if (paused && Mix_Playing(ch) && !Mix_Paused(ch)) {
      Mix_Pause(ch);
      held_[i] = true;
    } else if (!paused && held_[i]) {
      Mix_Resume(ch);
      held_[i] = false;
    }
  }
}

int SdlAudioBackend::ChannelVolumeOf(VoiceId voice) const {
  if (!open_) return -1;
  if (IsStreamLive(voice)) return Mix_VolumeMusic(-1);
  const int ch = ChannelOf(voice);
  return ch >= 0 ? Mix_Volume(ch, -1) : -1;
}

}  // namespace engine
