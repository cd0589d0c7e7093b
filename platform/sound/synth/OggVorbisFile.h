// DEPENDENCIES: libvorbisenc (writing) and libvorbisfile (reading a file's length), desktop builds only (ZUZOD_STREAM_MUSIC).
// LIMITATIONS: writes one logical stream, no comments; reads only the length and format back, never the samples.
#pragma once
//
// Ogg Vorbis files for the sound cache: the music loop is rendered once, written here and then
// streamed from the file by the backend, so minutes of music are never held as PCM.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine::synth {

// Writes interleaved 16-bit PCM as Ogg Vorbis at vorbisenc's VBR `quality` (-0.1 .. 1.0).
// False, with `error` naming the file, on failure (a partial file may be left for the caller).
bool WriteOggVorbis(const std::string& path, std::span<const std::int16_t> samples, int sampleRate, int channels,
                    float quality, std::string& error);

struct OggVorbisInfo {
  bool ok = false;
  int sampleRate = 0;
  int channels = 0;
  std::size_t frames = 0;
};
// The format and length of an Ogg Vorbis file; ok false when it cannot be read as one.
OggVorbisInfo ReadOggVorbisInfo(const std::string& path);

}  // namespace engine::synth
