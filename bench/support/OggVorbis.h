#pragma once
// Writes interleaved 16-bit PCM as an Ogg Vorbis file with libvorbisenc, for the memory floor's
// music: what a program that streams its music would keep on disk and play with Mix_LoadMUS.

#include <cstdint>
#include <span>
#include <string>

namespace bench {

// Quality as vorbisenc's VBR setting (-0.1 .. 1.0). False, with `error` set, on failure.
bool WriteOggVorbis(const std::string& path, std::span<const std::int16_t> samples, int sampleRate, int channels,
                    float quality, std::string& error);

}  // namespace bench
